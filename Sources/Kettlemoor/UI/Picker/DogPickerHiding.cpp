/*
 * Takes cats and originals off the picker's lists and brings them back. The ids live in the
 * settings' hiddenCharacters: hide() adds one, catSection() and listedOriginals() skip those found
 * there, and restoreRow() clears the list.
 */
#include <algorithm>

#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/UI/Picker/DogPickerView.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;
using tessel::SpriteCharacter;

std::vector<MenuItem> DogPickerView::removable(const std::string& id) {
    return {{L("목록에서 지우기"), false, [this, id] { hide(id); }}};
}

void DogPickerView::hide(const std::string& id) {
    auto hidden = settings_.hiddenCharacters.get();
    if (std::find(hidden.begin(), hidden.end(), id) == hidden.end()) {
        hidden.push_back(id);
        settings_.hiddenCharacters.set(std::move(hidden));
    }
    // The menu passes a listed id, but the stored original may be its "-hd" twin, so it is reduced
    // to the base first. Hiding "fox" while "fox-hd" is shown switches to the dog.
    const auto shownOriginal = settings_.originalID.get();
    const std::optional<std::string> original = shownOriginal ? std::optional(baseID(*shownOriginal)) : std::nullopt;
    const SpriteCharacter character = settings_.character.get();
    if ((character == SpriteCharacter::cat && settings_.catID.get() == id) ||
        (character == SpriteCharacter::original && original == id)) {
        settings_.character.set(SpriteCharacter::dog);
    }
}

View DogPickerView::restoreRow() {
    const auto count = static_cast<long long>(settings_.restorableHidden().size());
    if (count == 0) return View();
    // Restoring empties the list but does not bring back a character that hide() replaced with the
    // dog.
    return Button(Text(L("지운 캐릭터 %lld개 다시 보기", count)).font(Font::system(11)).foregroundColor(Color::accent),
                  [this] { settings_.hiddenCharacters.set({}); }, ButtonStyles::plain)
        .frame(FrameLimits().maxWidth(infinity).alignment(Alignment::leading));
}

}  // namespace kettlemoor
