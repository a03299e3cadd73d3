// The creator page's look panel and its previews on a light and a dark menu bar.
#include "Kettlemoor/UI/Creator/CharacterCreatorView.hpp"
#include "Kettlemoor/UI/Creator/FramePlayer.hpp"
#include "Kettlemoor/UI/Components/Panel.hpp"
#include "TesselCore/Dog/DogRenderer.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/GeometryReader.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Controls/Toggle.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::DogPose;
using tessel::L;

namespace {

// Pairs each case with its text, in the order of EnumCases. label() is unqualified and found
// through the option's own type, so a new option type needs both an EnumCases list and a label()
// in its namespace.
template <class Option>
std::vector<std::pair<std::string, Option>> labelled() {
    std::vector<std::pair<std::string, Option>> options;
    for (const Option option : tessel::EnumCases<Option>::values) options.emplace_back(label(option), option);
    return options;
}

// Joins a getter and a setter of the model into a switch. The model is held by reference and asked
// on each read, so the switch follows changes made elsewhere; it must not outlive the model.
Binding<bool> modelSwitch(bool (CreatorModel::*get)() const, void (CreatorModel::*set)(bool), CreatorModel& model) {
    return {[&model, get] { return (model.*get)(); }, [&model, set](bool on) { (model.*set)(on); }};
}

}  // namespace

// The header only declares this template. Its body stands here, so rows can be made only in this
// .cpp file unless the definition moves or is instantiated explicitly.
template <class Option>
View CharacterCreatorView::lookRow(const std::string& title, Binding<Option> selection,
                                   std::vector<std::pair<std::string, Option>> options) {
    return HStack(8, {
                         // As wide as the title needs ("Outline"), the Korean ones' 40 at least.
                         Text(title)
                             .foregroundColor(Color::secondary)
                             .fixedSize(true, false)
                             .frame(FrameLimits().minWidth(40).alignment(Alignment::leading)),
                         Picker(title, std::move(selection), std::move(options), PickerStyle::segmented)
                             .controlSize(ControlSize::small),
                     });
}

View CharacterCreatorView::lookPickers() {
    CreatorModel& model = *model_;
    // Each row writes the whole look with its one field changed.
    const auto field = [&model]<class Option>(Option PhotoLook::*member) {
        // Option is deduced from the member pointer, so one lambda serves the style, size and
        // outline rows.
        return Binding<Option>{[&model, member] { return model.look().*member; },
                               [&model, member](Option option) {
                                   // The look is read again at the time of writing, not when the
                                   // row was built. If the size changed meanwhile, choosing an
                                   // outline carries that new size along instead of undoing it.
                                   PhotoLook look = model.look();
                                   look.*member = option;
                                   model.setLook(look);
                               }};
    };
    const bool pixelArt = model.allPixelArt();
    std::string note;
    // Pixel art is checked first, so its note shows even when the look's style is real. In the
    // remaining case note stays empty and its line is left out.
    if (pixelArt) {
        note = L("AI가 그린 도트 그림은 도트로 보여요");
    } else if (model.look().style == PhotoLook::Style::real) {
        note = L("실사: 잘라낸 사진을 그대로 고해상도로 움직여요");
    }
    return VStack(6, Alignment::leading, {
                                             lookRow(L("스타일"), field(&PhotoLook::style), labelled<PhotoLook::Style>())
                                                 .disabled(pixelArt),
                                             when(!note.empty(),
                                                  [&] {
                                                      return View(Text(note).font(Font::system(10)).foregroundColor(
                                                          Color::secondary));
                                                  }),
                                             lookRow(L("크기"), field(&PhotoLook::size), labelled<PhotoLook::Size>()),
                                             lookRow(L("외곽선"), field(&PhotoLook::outline),
                                                     labelled<PhotoLook::Outline>()),
                                         });
}

// Shows the controls that apply to the source. A character with art gets only the mirror switch;
// pictures in the pixel style get everything; the real style, or all pixel art, drops the chibi
// switch.
View CharacterCreatorView::lookPanel() {
    CreatorModel& model = *model_;
    const bool fromPictures = !model.art().has_value();
    const bool chibiShown = !model.allPixelArt() && fromPictures && model.look().style == PhotoLook::Style::pixel;
    return Panel({
        when(fromPictures, [&] { return lookPickers(); }),
        when(chibiShown,
             [&] {
                 return View(Toggle(L("귀여운 비율 (머리 크게)"),
                                    modelSwitch(&CreatorModel::chibi, &CreatorModel::setChibi, model)));
             }),
        Toggle(L("좌우 뒤집기 (오른쪽을 보게)"), modelSwitch(&CreatorModel::flipped, &CreatorModel::setFlipped, model)),
        when(fromPictures,
             [&] {
                 return View(Toggle(L("어두운 트레이용 밝은 테두리"),
                                    modelSwitch(&CreatorModel::lightRim, &CreatorModel::setLightRim, model)));
             }),
    });
}

View CharacterCreatorView::menuBars(const CreatorModel::Previews& bar) {
    // The pose's enum value is the index into bar. A pose past its end gives empty frames rather
    // than a read out of bounds.
    const auto frames = [&bar](DogPose pose) {
        const auto index = std::size_t(pose);
        return index < bar.size() ? bar[index] : SpriteFrames{};
    };
    const auto preview = [&](double white, const Color& ink, const std::string& label) {
        // walk and sprint are looked up now and kept in the closure, since frames and bar are held
        // by reference and may be gone when the reader calls it with a size.
        return GeometryReader([=, walk = frames(DogPose::walk), sprint = frames(DogPose::sprint)](QSizeF size) {
                   return HStack(6, Alignment::center,
                                 {
                                     FramePlayer(walk, tessel::FrameTiming::pose(DogPose::walk, 0.2)),
                                     FramePlayer(sprint, tessel::FrameTiming::pose(DogPose::sprint, 0.75)),
                                     Text("23%").font(Font::system(11, FontWeight::medium)).monospacedDigit().foregroundColor(ink),
                                 })
                       .frame(size.width(), 24)
                       .background(RoundedRectangle(6, Corners::continuous).fill(Color::rgb(white, white, white)));
               })
            .frame(std::nullopt, 24)
            .accessibilityElement()
            .accessibilityLabel(label);
    };
    // Equal red, green and blue make the bars grey: 0.93 is nearly white and takes black ink, 0.17
    // is nearly black and takes white ink.
    return HStack(8, {
                         preview(0.93, Color::black, L("밝은 트레이 미리보기")),
                         preview(0.17, Color::white, L("어두운 트레이 미리보기")),
                     });
}

}  // namespace kettlemoor
