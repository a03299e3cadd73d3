/*
 * Builds the creator page's picture boxes and its grid of animated previews from the model's
 * current state. slotView puts a title and a hint under slotBox, whose clicks go through choose,
 * drops through drop, and corner buttons to the model or openTrim. An empty slot can borrow
 * another slot's picture, so slotHint and poseCaption both ask sourceSlot, over the set that
 * filled gathers, whose look is in use. poses matches frames to enum cases by index, so both must
 * keep the same order.
 */
#include <algorithm>
#include <set>
#include <span>
#include <utility>
#include <variant>

#include <QMimeData>
#include <QPainterPathStroker>

#include "Kettlemoor/UI/Creator/CharacterCreatorView.hpp"
#include "Kettlemoor/UI/Creator/FramePlayer.hpp"
#include "Kettlemoor/UI/Components/FlexibleGrid.hpp"
#include "Kettlemoor/Services/Pictures/DroppedFile.hpp"
#include "TesselCore/CharacterArt.hpp"
#include "TesselCore/Dog/DogRenderer.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/Font.hpp"
#include "ViewKit/Image.hpp"
#include "ViewKit/Controls/ProgressView.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::DogPose;
using tessel::ExtraMotion;
using tessel::L;

namespace {

// The processor load at which the grid plays each pose.
double gridLoad(DogPose pose) {
    // The previews run at fixed loads, not a measured one; poses() turns each into seconds per
    // frame through FrameTiming::pose. A pose without a case falls through to the figure of walk.
    switch (pose) {
        case DogPose::lying: return 0.02;
        case DogPose::slowWalk: return 0.1;
        case DogPose::walk: return 0.22;
        case DogPose::fastWalk: return 0.37;
        case DogPose::run: return 0.55;
        case DogPose::sprint: return 0.75;
        case DogPose::exhausted: return 0.92;
    }
    return 0.22;
}

// name is the Korean text that poses() passes through L before showing it; every is the seconds
// per frame handed to FramePlayer.
struct ExtraCell {
    const char* name;
    double every;
};

ExtraCell extraCell(ExtraMotion motion) {
    switch (motion) {
        case ExtraMotion::hungry: return {"배고플 때", 0.22};
        case ExtraMotion::eat: return {"밥 먹을 때", 0.22};
        // 0.12 s per frame plays almost twice as fast as 0.22. Both lie on FramePlayer's 0.02 s
        // grid, so neither is rounded.
        case ExtraMotion::special: return {"신날 때", 0.12};
    }
    return {"", 0.22};
}

// Only the keys count: a slot is filled as soon as the map has an entry for it.
std::set<CustomSlot> filled(const CreatorModel::Pictures& inputs) {
    std::set<CustomSlot> slots;
    for (const auto& [slot, picture] : inputs) slots.insert(slot);
    return slots;
}

// The empty slot's outline: dashes of 4 on and 3 off, 1 point wide, inside the edge.
View dashedOutline() {
    return Shape([](const QRectF& rect) {
               QPainterPathStroker dashes;
               dashes.setWidth(1);
               // Qt measures dashes in stroke widths, so 4 and 3 equal points only while the width
               // is 1.
               dashes.setDashPattern(QVector<qreal>{4, 3});
               // A stroke is centred on its path; moving the path in by 0.5 keeps the whole 1
               // point line within the box.
               return dashes.createStroke(roundedRectPath(rect.adjusted(0.5, 0.5, -0.5, -0.5), 10, Corners::continuous));
           })
        .fill(Color::secondary);
}

View picture(const CreatorModel::Picture& image) {
    // A picture that exceeds the canvas is scaled smoothly; a smaller one keeps hard pixel edges.
    const auto smooth = CustomCharacter::exceedsCanvas(image) ? viewkit::Interpolation::smooth : viewkit::Interpolation::none;
    return Image(image.width, image.height, std::span<const std::uint8_t>(image.bytes))
        .interpolation(smooth)
        .scaledTo(ContentMode::fit)
        .padding(6);
}

}  // namespace

std::string CharacterCreatorView::hint(CustomSlot slot) {
    switch (slot) {
        case CustomSlot::rest: return L("쉬고 잘 때");
        case CustomSlot::normal: return L("걷고 달릴 때");
        case CustomSlot::busy: return L("아주 바쁠 때");
    }
    return {};
}

std::string CharacterCreatorView::slotHint(CustomSlot slot) const {
    // The order of the checks decides the text: the normal slot has a fixed one, a filled slot
    // says when its picture is used, and an empty slot names the slot it borrows from, or says
    // when it would be used if there is none.
    if (slot == CustomSlot::normal) return L("한 장이면 모든 동작을 만들어요");
    const auto& inputs = model_->inputs();
    if (inputs.contains(slot)) return hint(slot);
    if (const auto source = sourceSlot(slot, filled(inputs))) return L("비우면 %@ 모습을 써요", label(*source));
    return hint(slot);
}

View CharacterCreatorView::slotView(CustomSlot slot, double height) {
    return VStack(3, Alignment::leading,
                  {
                      slotBox(slot, height),
                      Text(slot == CustomSlot::normal ? L("캐릭터 그림") : label(slot))
                          .font(Font::system(11, FontWeight::semibold)),
                      Text(slotHint(slot)).font(Font::system(10)).foregroundColor(Color::secondary).lineLimit(1),
                  });
}

View CharacterCreatorView::slotBox(CustomSlot slot, double height) {
    const auto& m = *model_;
    // Work in progress wins over a picture already there, so the spinner replaces the old image
    // until the slot leaves the working set.
    const bool working = m.working().contains(slot);
    const auto found = m.inputs().find(slot);
    const bool hasPicture = found != m.inputs().end();

    View inside;
    if (working) {
        inside = ProgressView().controlSize(ControlSize::small);
    } else if (hasPicture) {
        inside = picture(found->second);
    } else {
        inside = ZStack({dashedOutline(),
                         VStack(3, Alignment::center,
                                {Symbol("plus").font(Font::system(14, FontWeight::medium)),
                                 Text(L("그림 넣기")).font(Font::system(10))})
                             .foregroundColor(Color::secondary)});
    }
    const View box = ZStack({RoundedRectangle(10).fill(Color::primary.opacity(0.05)), inside})
                         .frame(FrameLimits().maxWidth(infinity).minHeight(height).maxHeight(height));

    // The overlay buttons stay elements of their own, so they are not folded into the box's label.
    View shown = Button(box, [this, slot] { choose(slot); }, ButtonStyles::plain)
                     .accessibilityLabel(label(slot) + L(" 그림"))
                     .onDrop([this, slot](const QMimeData& dropped) { return drop(dropped, slot); });
    // While the slot is being worked on, the badge and the corner buttons are left off, so its
    // picture can be neither removed nor trimmed from here. The box itself still takes clicks and
    // drops.
    if (working) return shown;
    // Each overlay wraps the view built so far and has a corner of its own, so all three can show
    // together.
    if (m.showsAI(slot)) {
        shown = shown.overlay(Text("AI")
                                  .font(Font::system(9, FontWeight::bold))
                                  .foregroundColor(Color::white)
                                  .accessibilityLabel(L("AI가 그린 그림"))
                                  .padding(Insets{1, 4, 1, 4})
                                  .background(Capsule().fill(Color::accent))
                                  .padding(5),
                              Alignment::topLeading);
    }
    if (hasPicture) {
        shown = shown.overlay(Button(Symbol("xmark.circle.fill")
                                         .font(Font::system(13))
                                         .foregroundColor(Color::secondary)
                                         .padding(4),
                                     [this, slot] { model_->remove(slot); }, ButtonStyles::plain)
                                  .accessibilityLabel(label(slot) + L(" 그림 빼기")),
                              Alignment::topTrailing);
    }
    if (m.editableCut(slot)) {
        shown = shown.overlay(Button(Symbol("eraser")
                                         .font(Font::system(11))
                                         .foregroundColor(Color::secondary)
                                         .padding(4)
                                         .background(Color::windowBackground.opacity(0.85)),
                                     [this, slot] { openTrim(slot); }, ButtonStyles::plain)
                                  .help(L("남은 배경 지우기"))
                                  .accessibilityLabel(label(slot) + L(" 배경 다듬기")),
                              Alignment::bottomTrailing);
    }
    return shown;
}

namespace {

// The dialog's request, one sentence per look: English names a look otherwise in a sentence than
// on its tab.
std::string picturePrompt(CustomSlot slot) {
    switch (slot) {
        case CustomSlot::rest: return L("쉴 때 모습이 담긴 그림을 골라 주세요");
        case CustomSlot::busy: return L("바쁠 때 모습이 담긴 그림을 골라 주세요");
        // The normal slot shares the final return with any value that has no case.
        case CustomSlot::normal: break;
    }
    return L("평소 모습이 담긴 그림을 골라 주세요");
}

}  // namespace

void CharacterCreatorView::choose(CustomSlot slot) {
    // Without a file from the dialog the model stays untouched.
    if (const auto file = dialogs_.choosePicture(picturePrompt(slot))) {
        model_->add(*file, slot);
    }
}

bool CharacterCreatorView::drop(const QMimeData& dropped, CustomSlot slot) {
    // File addresses come before image data. A drag that carries both is handled as a file, and if
    // that file is refused the image data is not tried; the user sees the reason instead.
    if (dropped.hasUrls()) {
        const auto taken = DroppedFile::first(dropped, DroppedFile::Folders::refused);
        if (const auto* file = std::get_if<std::filesystem::path>(&taken)) {
            model_->add(*file, slot);
            return true;
        }
        model_->setMessage(DroppedFile::why(std::get<DroppedFile::Refusal>(taken)));
        return false;
    }
    // The first image format in the drag's own order wins: with text/html, image/png and image/bmp
    // on offer, the PNG bytes are taken. They are copied into a vector, so the model does not
    // depend on the drag's data.
    for (const QString& format : dropped.formats()) {
        if (!format.startsWith("image/")) continue;
        const QByteArray bytes = dropped.data(format);
        model_->add(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), slot);
        return true;
    }
    model_->setMessage(DroppedFile::why(DroppedFile::Refusal::noFile));
    return false;
}

std::string CharacterCreatorView::poseCaption(DogPose pose) const {
    // Two steps: slotShown gives the slot a pose belongs to, then sourceSlot gives the slot whose
    // picture supplies it, which can be another one when the first is empty.
    const auto source = sourceSlot(slotShown(pose), filled(model_->inputs()));
    return (source ? label(*source) : std::string()) + " · " + tessel::label(pose);
}

View CharacterCreatorView::poses(const CreatorModel::Previews& preview) const {
    // The frame widens the cell before the background is added, so the tinted box fills the column
    // and not just the width of the frames.
    const auto cell = [](const SpriteFrames& frames, double every, const std::string& caption) {
        return VStack(2, Alignment::center,
                      {FramePlayer(frames, every),
                       Text(caption).font(Font::system(10)).foregroundColor(Color::secondary)})
            .padding(Edges::vertical, 6)
            .frame(FrameLimits().maxWidth(infinity))
            .background(RoundedRectangle(10).fill(Color::primary.opacity(0.05)));
    };
    std::vector<View> cells;
    const auto& poses = tessel::EnumCases<DogPose>::values;
    // The shorter length bounds the loop, so neither list is read past its end if their sizes
    // differ.
    for (std::size_t i = 0; i < std::min(poses.size(), preview.size()); ++i) {
        cells.push_back(cell(preview[i], tessel::FrameTiming::pose(poses[i], gridLoad(poses[i])), poseCaption(poses[i])));
    }
    const auto& extras = model_->extras();
    const auto& motions = tessel::EnumCases<ExtraMotion>::values;
    for (std::size_t i = 0; i < std::min(motions.size(), extras.size()); ++i) {
        const auto extra = extraCell(motions[i]);
        // The name is translated first and then set into the translated pattern. Without extras
        // the loop adds no cells.
        cells.push_back(cell(extras[i], extra.every, L("상황 · %@", L(extra.name))));
    }
    return FlexibleGrid(GridColumns{2, 10, 8}, 8, std::move(cells));
}

}  // namespace kettlemoor
