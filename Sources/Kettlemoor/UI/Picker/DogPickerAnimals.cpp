/*
 * Builds the animals tab: a dog cell and a cat cell on top, and below them the grid of the open
 * species. Those two cells change which grid is open and leave the settings alone. A click in the
 * lower grids stores the chosen look or cat, then the character kind, and ends with done(). The
 * thumbnails are drawn in the current render style.
 */
#include <algorithm>

#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "Kettlemoor/UI/Picker/DogPickerView.hpp"
#include "Kettlemoor/UI/Picker/PresetThumbs.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;
using tessel::SpriteCharacter;

View DogPickerView::animalsTab() {
    const RenderStyle style = settings_.renderStyle.get();
    const auto& cats = CatCatalog::all();
    const auto& placeholders = CatCatalog::placeholders();
    SpriteImagePtr catThumb;
    // The first cat of the catalogue stands for the species, even if the user has hidden it. With
    // neither cats nor placeholders the picture stays null and the cell draws a blank of the same
    // height.
    if (!cats.empty()) {
        catThumb = PresetThumbs::ready(cats.front(), std::nullopt, std::nullopt, style);
    } else if (!placeholders.empty()) {
        catThumb = PresetThumbs::ready(AnimatedCharacterPtr(AnimatedCharacterPtr(), &placeholders.front()),
                                       std::nullopt, std::nullopt, style);
    }
    // The two cells switch the section below, and mark the kind of the character shown: an
    // original or a custom character is neither, whichever section is open.
    const SpriteCharacter shown = settings_.shownCharacter();
    const View species = FlexibleGrid(
        columns_, 8,
        {
            cell(PresetThumbs::dog(settings_.profile.get(), style), L("강아지"), std::nullopt,
                 shown == SpriteCharacter::dog, [this] { setSpecies(PickerSpecies::dog); }),
            cell(catThumb, L("고양이"), std::nullopt, shown == SpriteCharacter::cat,
                 [this] { setSpecies(PickerSpecies::cat); }),
        });
    return VStack(8, {species, species_ == PickerSpecies::dog ? dogSection() : catSection()});
}

View DogPickerView::dogSection() {
    const RenderStyle style = settings_.renderStyle.get();
    const bool dogShown = settings_.shownCharacter() == SpriteCharacter::dog;
    const auto selected = selectedID();
    std::vector<View> cells;
    // A look that matches no preset gets a cell of its own in front, so the user can return to it
    // from a cat or another character. Its click switches the kind and leaves the profile
    // untouched.
    if (!selected) {
        cells.push_back(cell(PresetThumbs::dog(settings_.profile.get(), style), settings_.dogName(), std::nullopt,
                             dogShown, [this] {
                                 settings_.character.set(SpriteCharacter::dog);
                                 done();
                             }));
    }
    // With no matching preset, selected is empty and equals no id, so none of these cells is
    // marked. The action keeps its own copy of the preset.
    for (const tessel::DogPreset& preset : tessel::DogProfile::presets()) {
        cells.push_back(cell(PresetThumbs::image(preset, style), preset.name, std::nullopt,
                             dogShown && selected == preset.id, [this, preset] { apply(preset); }));
    }
    return VStack(8, {section(L("견종")), FlexibleGrid(columns_, 8, std::move(cells))});
}

View DogPickerView::catSection() {
    const RenderStyle style = settings_.renderStyle.get();
    std::vector<View> cells;
    // The test looks at the whole catalogue, so hiding the last visible cat leaves an empty grid
    // and does not bring up the placeholders.
    if (!CatCatalog::all().empty()) {
        const bool catShown = settings_.shownCharacter() == SpriteCharacter::cat;
        const auto& hidden = settings_.hiddenCharacters.get();
        const auto& looks = settings_.catLooks.get();
        for (const AnimatedCharacterPtr& cat : CatCatalog::all()) {
            const std::string id = cat->id();
            if (std::find(hidden.begin(), hidden.end(), id) != hidden.end()) continue;
            const auto look = looks.find(id);
            const auto image = PresetThumbs::ready(
                cat, std::nullopt, look == looks.end() ? std::nullopt : std::optional(look->second), style);
            cells.push_back(cell(image, cat->displayName(), std::nullopt, catShown && settings_.catID.get() == id,
                                 [this, id] { chooseCat(id); })
                                .contextMenu(removable(id)));
        }
    } else {
        for (const PlaceholderCharacter& character : CatCatalog::placeholders()) cells.push_back(placeholder(character));
    }
    return VStack(8, {section(L("묘종")), FlexibleGrid(columns_, 8, std::move(cells))});
}

// The preset's profile carries a name too, so the current one is copied over it before the profile
// is stored. The look is written before the kind, so it is in place when the dog is shown.
void DogPickerView::apply(const tessel::DogPreset& preset) {
    tessel::DogProfile profile = preset.profile;
    profile.name = settings_.profile.get().name;
    settings_.profile.set(std::move(profile));
    settings_.character.set(SpriteCharacter::dog);
    done();
}

void DogPickerView::chooseCat(const std::string& id) {
    settings_.catID.set(id);
    settings_.character.set(SpriteCharacter::cat);
    done();
}

}  // namespace kettlemoor
