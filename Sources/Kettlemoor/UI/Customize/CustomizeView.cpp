/*
 * Builds the customize page for the active character and carries out its removal and photo actions
 * on the settings. The active original is asked for first, then the active cat, and the dog is
 * what remains; body, removableID and remove keep this same order, so the section shown, the id
 * asked about and the character hidden agree. What the page was made with, and whether the removal
 * question is open, live in one shared Inputs. Callbacks that need a page build a new one from it.
 * The settings and sprites are held there by reference and have to outlive the page and its
 * callbacks.
 */
#include "Kettlemoor/UI/Customize/CustomizeView.hpp"

#include <algorithm>

#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/UI/Components/PageScaffold.hpp"
#include "Kettlemoor/UI/Customize/CustomizeInputs.hpp"
#include "Kettlemoor/UI/Customize/OptionGrid.hpp"
#include "Kettlemoor/UI/Pictures/DogPhoto.hpp"
#include "Kettlemoor/UI/FriendRoom/AnimatedDog.hpp"
#include "Kettlemoor/UI/Components/Panel.hpp"
#include "Kettlemoor/UI/Components/SpriteHolder.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using tessel::L;

namespace {

viewkit::View previewCard(viewkit::View content) {
    using namespace viewkit;
    return content.frame(FrameLimits().maxWidth(infinity))
        .padding(Edges::vertical, 10)
        .background(RoundedRectangle(12, Corners::continuous).fill(Color::primary.opacity(0.06)));
}

viewkit::View smallButton(const std::string& title, std::function<void()> action) {
    return viewkit::Button(title, std::move(action)).controlSize(viewkit::ControlSize::small);
}

}  // namespace

CustomizeView::CustomizeView(AppSettings& settings, SpriteHolder& sprites, double load, std::function<void()> onBack)
    : CustomizeView(settings, sprites, load, std::move(onBack), CustomizeDialogs::standard(),
                    AppSettings::bundledPhotoPath()) {}

// The braces fill Inputs by position, so they have to follow the order of its fields.
// confirmRemove is left out and takes its default of false.
CustomizeView::CustomizeView(AppSettings& settings, SpriteHolder& sprites, double load, std::function<void()> onBack,
                             CustomizeDialogs dialogs, std::optional<std::string> bundledPhoto)
    : in_(std::make_shared<Inputs>(
          Inputs{settings, sprites, load, std::move(onBack), std::move(dialogs), std::move(bundledPhoto)})) {}

viewkit::View CustomizeView::body() const {
    using namespace viewkit;
    View section;
    if (const auto original = in_->settings.activeOriginal()) {
        section = originalOptions(*original);
    } else if (const auto cat = in_->settings.activeCat()) {
        section = catOptions(*cat);
    } else {
        section = dogOptions();
    }
    const auto removable = removableID();
    // removeRow is made inside the lambda because for the dog removable has no value to
    // dereference.
    return PageScaffold(L("꾸미기"), in_->onBack,
                        VStack(8, {section, when(removable.has_value(), [&] { return removeRow(*removable); })}));
}

std::optional<std::string> CustomizeView::removableID() const {
    if (const auto original = in_->settings.activeOriginal()) return original->id();
    if (const auto cat = in_->settings.activeCat()) return cat->id();
    return std::nullopt;
}

// Removal only adds the id to the hidden list; colours stored for the character stay in the
// settings. With the dog already shown there is nothing to hide, and the page is not left either.
void CustomizeView::remove() const {
    AppSettings& settings = in_->settings;
    auto shown = settings.activeOriginal();
    if (!shown) shown = settings.activeCat();
    if (!shown) return;
    const std::string id = shown->id();
    auto hidden = settings.hiddenCharacters.get();
    // An id that is already hidden is not added twice, but the switch to the dog and the way back
    // still follow.
    if (std::find(hidden.begin(), hidden.end(), id) == hidden.end()) {
        hidden.push_back(id);
        settings.hiddenCharacters.set(std::move(hidden));
    }
    settings.character.set(tessel::SpriteCharacter::dog);
    // Called last, once the hidden list and the character are both stored. It may be empty, and
    // calling an empty std::function would throw.
    if (in_->onBack) in_->onBack();
}

viewkit::View CustomizeView::removeRow(const std::string& id) const {
    using namespace viewkit;
    return Panel({HStack(0, {Text(L("기본 캐릭터라 완전히 지워지지는 않고, 캐릭터 목록에서만 빠져요."))
                                 .font(Font::system(11))
                                 .foregroundColor(Color::secondary)
                                 .fixedSize(false, true),
                             Spacer(8),
                             // The button keeps its one line; the note beside it wraps.
                             Button(Text(L("목록에서 지우기…")).foregroundColor(Color::red),
                                    [in = in_] { CustomizeView(in).askRemove(); })
                                 .controlSize(ControlSize::small)
                                 .fixedSize()})})
        .id("remove-" + id);
}

void CustomizeView::askRemove() const {
    if (in_->confirmRemove) return;
    const auto asked = removableID();
    if (!asked || !in_->dialogs.confirmRemoval) return;
    // Set before the dialog opens, since the answer may arrive within the call itself; set
    // afterwards, the flag would then stay true and askRemove would never ask again.
    in_->confirmRemove = true;
    const std::string title = in_->settings.characterName() + L(" 캐릭터를 목록에서 지울까요?");
    const std::string message =
        L("트레이는 강아지 캐릭터로 돌아가요. 캐릭터 선택 맨 아래 '지운 캐릭터 다시 보기'로 언제든 되돌릴 수 있어요.");
    in_->dialogs.confirmRemoval(title, message, [in = in_, asked](bool confirmed) {
        // Cleared for a yes and a no alike, so the question can be asked again. Until the dialog
        // answers, askRemove returns at once.
        in->confirmRemove = false;
        const CustomizeView page(in);
        // The answer removes the character the question named, not one chosen meanwhile.
        if (confirmed && page.removableID() == asked) page.remove();
    });
}

bool CustomizeView::confirmRemove() const { return in_->confirmRemove; }

// Pose and speed follow the load the page was made with, so the animation takes up a new load only
// when the host makes a new page.
viewkit::View CustomizeView::animated() const {
    using namespace viewkit;
    const auto cache = in_->sprites.cache(in_->settings);
    return AnimatedDog{*cache, tessel::forCPU(in_->load), in_->load}.body();
}

viewkit::View CustomizeView::livePreview() const { return previewCard(animated()); }

viewkit::View CustomizeView::preview() const {
    using namespace viewkit;
    return previewCard(VStack(8, {HStack(14, Alignment::center,
                                         {DogPhoto{in_->settings.shownPhoto(), 56}.body(), animated()}),
                                  photoButtons()}));
}

viewkit::View CustomizeView::photoButtons() const {
    using namespace viewkit;
    AppSettings& settings = in_->settings;
    if (settings.shownPhoto()) {
        return HStack(8, {smallButton(L("사진 바꾸기…"), [in = in_] { CustomizeView(in).choosePhoto(); }),
                          smallButton(L("사진 빼기"), [&settings] { settings.photoPath.set(std::nullopt); })});
    }
    // The sample pictures the first dog: offered only while the dog wears that look.
    const auto& bundled = in_->bundledPhoto;
    return HStack(8, {smallButton(L("사진 넣기…"), [in = in_] { CustomizeView(in).choosePhoto(); }),
                      when(bundled.has_value() && settings.wearsSampleLook(), [&] {
                          // bundled refers into the inputs, but capturing it by value copies the
                          // optional, so the button keeps the path itself.
                          return smallButton(L("기본 사진"), [&settings, bundled] { settings.photoPath.set(bundled); });
                      })});
}

void CustomizeView::choosePhoto() const {
    if (!in_->dialogs.choosePhoto) return;
    // A cancelled choice gives none and leaves the present photo alone; storing that none would
    // take the photo away, as the removal button does.
    if (auto path = in_->dialogs.choosePhoto(L("캐릭터 사진을 골라 주세요"))) in_->settings.photoPath.set(std::move(path));
}

viewkit::View CustomizeView::row(const std::string& title, viewkit::View content) {
    using namespace viewkit;
    // The title is localised here, so callers pass the plain Korean text. An empty title skips the
    // lookup and gives an empty cell.
    return OptionGridRow(Text(title.empty() ? title : L(title)).font(Font::system(11)).foregroundColor(Color::secondary),
                         std::move(content));
}

// The chooser comes from the page's dialogs, so one put in by a test is used here too.
viewkit::View CustomizeView::well(const std::string& label, viewkit::Binding<viewkit::Color> binding) const {
    return ColorWell(label, std::move(binding), in_->dialogs.chooseColor);
}

}  // namespace kettlemoor
