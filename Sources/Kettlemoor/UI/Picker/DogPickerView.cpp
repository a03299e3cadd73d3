/*
 * Holds the frame of the picker page and the parts its tabs share. body() stacks the header, the
 * tab switch, the open tab and the restore row, reading the settings afresh on each call. A change
 * of tab or species is kept in the page and announced through changed, on which the host is
 * expected to rebuild; changes of the custom character store and of the pet row are passed on the
 * same way. The grids of both tabs draw their entries with cell().
 */
#include "Kettlemoor/UI/Picker/DogPickerView.hpp"

#include <utility>

#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "Kettlemoor/App/Shell/PageMemory.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Packs/CharacterPack.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/UI/Components/PageScaffold.hpp"
#include "Kettlemoor/UI/FriendRoom/AnimatedDog.hpp"
#include "Kettlemoor/UI/Picker/GPTPetRow.hpp"
#include "Kettlemoor/UI/Picker/PresetThumbs.hpp"
#include "Kettlemoor/UI/Components/SpriteHolder.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Image.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;
using tessel::SpriteCharacter;

// The raw value doubles as the key for the localized text.
std::string title(PickerTab tab) { return L(rawValue(tab)); }

namespace {

bool showsCharactersTab(SpriteCharacter shown) {
    return shown == SpriteCharacter::custom || shown == SpriteCharacter::original;
}

// The still picture at a height of 40 points, pixels kept sharp.
View thumbnail(const SpriteImagePtr& image) {
    constexpr double height = 40;
    // A missing or empty picture leaves a blank at the usual height, so the titles in a row stay
    // level; the test also prevents a division by zero below.
    if (!image || image->height() <= 0 || image->width() <= 0) return Spacer(0).frame(68, height);
    // The width follows the aspect ratio: a picture of 32 by 20 is shown at 64 by 40 points and
    // rendered at 128 by 80 pixels.
    const double width = height * image->width() / image->height();
    const auto pixels = image->render(int(width * 2), int(height * 2), kettlemoor::Appearance::light,
                                      kettlemoor::Interpolation::none);
    if (pixels.width <= 0) return Spacer(0).frame(width, height);
    return Image(pixels.width, pixels.height, pixels.bytes)
        .interpolation(viewkit::Interpolation::none)
        .resizable()
        .frame(width, height);
}

}  // namespace

// Fills in the shared opener, the user's packs folder and a default pet flow, and leaves the rest
// to the constructor below.
DogPickerView::DogPickerView(AppSettings& settings, SpriteHolder& sprites, CustomCharacterStore& store,
                             GridColumns columns, std::function<void()> onCreate, IDAction onEdit,
                             IDAction onPreview, std::function<void()> onBack, std::optional<PickerTab> tab,
                             std::optional<PickerSpecies> species)
    : DogPickerView(settings, sprites, store, columns, std::move(onCreate), std::move(onEdit), std::move(onPreview),
                    std::move(onBack), tab, species, Desk{AppOpener::shared(), CharacterPack::userPacks()},
                    GPTPetFlow()) {}

// The shown character picks the tab and species just once, here; a later change of character does
// not move the open page. The pet row's callback reads onPreview_ through this when it fires, so
// the page has to stay at its address, and an empty callback is tolerated.
DogPickerView::DogPickerView(AppSettings& settings, SpriteHolder& sprites, CustomCharacterStore& store,
                             GridColumns columns, std::function<void()> onCreate, IDAction onEdit,
                             IDAction onPreview, std::function<void()> onBack, std::optional<PickerTab> tab,
                             std::optional<PickerSpecies> species, Desk desk, GPTPetFlow petFlow)
    : settings_(settings), sprites_(sprites), store_(store), columns_(columns), onCreate_(std::move(onCreate)),
      onEdit_(std::move(onEdit)), onPreview_(std::move(onPreview)), onBack_(std::move(onBack)),
      tab_(tab.value_or(showsCharactersTab(settings.shownCharacter()) ? PickerTab::characters : PickerTab::animals)),
      species_(species.value_or(settings.shownCharacter() == SpriteCharacter::cat ? PickerSpecies::cat
                                                                                  : PickerSpecies::dog)),
      desk_(std::move(desk)),
      petRow_(std::make_unique<GPTPetRow>(
          store, [this](const std::string& id) { if (onPreview_) onPreview_(id); }, std::move(petFlow))) {
    // Both sources are relayed as changes of the page. watch_ is declared last, so its
    // subscriptions are destroyed before the row they listen to.
    watch_.push_back(store_.changed.connect([this] { changed.emit(); }));
    watch_.push_back(petRow_->changed.connect([this] { changed.emit(); }));
}

// Defaulted here because unique_ptr needs the full GPTPetRow to destroy it, and the header only
// declares that class.
DogPickerView::~DogPickerView() = default;

void DogPickerView::setTab(PickerTab tab) {
    tab_ = tab;
    changed.emit();
}

void DogPickerView::setSpecies(PickerSpecies species) {
    species_ = species;
    changed.emit();
}

View DogPickerView::body() {
    // The picker reads and writes through the page, so a switch goes through setTab() and emits
    // changed.
    const Binding<PickerTab> tab{[this] { return tab_; }, [this](PickerTab t) { setTab(t); }};
    std::vector<std::pair<std::string, PickerTab>> tabs;
    for (PickerTab t : tessel::allCases<PickerTab>()) tabs.emplace_back(title(t), t);
    return PageScaffold(L("캐릭터 선택"), onBack_,
                        VStack(8, {
                                      header(),
                                      Picker("", tab, std::move(tabs), PickerStyle::segmented),
                                      tab_ == PickerTab::animals ? animalsTab() : charactersTab(),
                                      restoreRow(),
                                  }));
}

// The copy takes on each preset's name before the comparison, so a dog the user has named still
// matches its breed and just the look decides. The first match wins; the result points into the
// preset list and is not owned by the caller.
const tessel::DogPreset* DogPickerView::selectedPreset() const {
    tessel::DogProfile look = settings_.profile.get();
    for (const tessel::DogPreset& preset : tessel::DogProfile::presets()) {
        look.name = preset.profile.name;
        if (look == preset.profile) return &preset;
    }
    return nullptr;
}

std::optional<std::string> DogPickerView::selectedID() const {
    const tessel::DogPreset* preset = selectedPreset();
    return preset ? std::optional(preset->id) : std::nullopt;
}

std::string DogPickerView::subtitle() const {
    switch (settings_.shownCharacter()) {
        case SpriteCharacter::dog: {
            const tessel::DogPreset* preset = selectedPreset();
            if (!preset) return L("직접 꾸민 캐릭터");
            // The header already shows the character's name above this line. If that is the
            // breed's name too, the general word for a dog avoids showing it twice.
            return preset->name != settings_.characterName() ? preset->name : L("강아지");
        }
        case SpriteCharacter::custom: return L("내 그림으로 만든 캐릭터");
        case SpriteCharacter::cat: return L("고양이");
        case SpriteCharacter::original: return L("오리지널 캐릭터");
    }
    return {};
}

// Shows the character the settings currently hold, whichever tab or species is open.
View DogPickerView::header() {
    const auto cache = sprites_.cache(settings_);
    return HStack(10, {
                          AnimatedDog{*cache, tessel::DogPose::walk, 0.2}.body(),
                          VStack(2, Alignment::leading,
                                 {
                                     Text(settings_.characterName()).bold(),
                                     Text(subtitle()).font(Font::system(11)).foregroundColor(Color::secondary),
                                 }),
                          Spacer(),
                      })
        .padding(10)
        .background(RoundedRectangle(12).fill(Color::primary.opacity(0.06)));
}

// Static, so it knows nothing of the page: the caller decides what counts as selected, and
// whatever a click does comes in through the action. A null image is allowed and leaves a blank.
View DogPickerView::cell(const SpriteImagePtr& image, const std::string& title, const std::optional<std::string>& note,
                         bool selected, std::function<void()> action) {
    const View label =
        VStack(3, {
                      thumbnail(image),
                      // A long English name takes a second line rather than being cut.
                      Text(title)
                          .font(Font::system(11))
                          .multilineTextAlignment(TextAlignment::center)
                          .lineLimit(2)
                          .fixedSize(false, true),
                      when(note.has_value(), [&] {
                          return View(Text(*note).font(Font::system(9)).foregroundColor(Color::secondary));
                      }),
                  })
            .padding(6)
            .frame(FrameLimits().maxWidth(infinity))
            .background(RoundedRectangle(10).fill(selected ? Color::accent.opacity(0.18) : Color::primary.opacity(0.05)))
            .overlay(RoundedRectangle(10).strokeBorder(selected ? Color::accent : Color::clear, 1.5));
    // The colors mark the selection for the eye; this passes it to assistive technology.
    return Button(label, std::move(action), ButtonStyles::plain).accessibilitySelected(selected);
}

View DogPickerView::section(const std::string& title) {
    return Text(title)
        .font(Font::system(11, FontWeight::semibold))
        .foregroundColor(Color::secondary)
        .frame(FrameLimits().maxWidth(infinity).alignment(Alignment::leading));
}

View DogPickerView::placeholder(const PlaceholderCharacter& character) const {
    // The catalogue keeps its placeholders for the whole process, so the pointer owns nothing.
    const AnimatedCharacterPtr shared(AnimatedCharacterPtr(), &character);
    // The action is empty and the cell disabled, so a placeholder can be seen but not chosen.
    return cell(PresetThumbs::ready(shared, std::nullopt, std::nullopt, settings_.renderStyle.get()),
                character.displayName(), L("준비 중"), false, [] {})
        .disabled()
        .opacity(0.5);
}

// Stores no choice itself; callers write their settings before they call it.
void DogPickerView::done() { PopoverMemory::shared().page = DashboardPage{DashboardPage::Kind::main, {}}; }

}  // namespace kettlemoor
