/*
 * Binds each choice of the user to its key in one settings store and works out what those choices
 * amount to at the moment. A stored kind and id are only wishes: activeCustom, activeCat and
 * activeOriginal turn them into a character or nothing, and shownCharacter falls back to the dog
 * when nothing comes back. The name, photo and voice all start from shownCharacter, so they agree
 * with what is drawn. No answer is kept here, so a changed setting shows in the next call.
 */
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"

#include <algorithm>
#include <filesystem>

#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "Kettlemoor/Sprite/Looks/CharacterColors.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Files/ResourcePath.hpp"

namespace kettlemoor {
namespace {

// Whether a stored path is the sample photo where an earlier copy of the program lay: gone now,
// with the sample's name, in a resources folder.
bool movedSample(const std::string& stored, const std::filesystem::path& bundled) {
    const std::filesystem::path path(stored);
    const std::string folder = path.parent_path().filename().string();
    std::error_code error;
    // The file name alone would also match a user's own photo, so the folder has to match too, and
    // a file that still exists stays the user's choice. When the look at the disk itself fails,
    // error is set and the answer is false, so a path that cannot be examined is left as it is.
    return path.filename() == bundled.filename() && (folder == "kettlemoor" || folder == "Resources") &&
           !std::filesystem::exists(path, error) && !error;
}

// The empty text stands for no photo; a missing key gives the sample photo, and so does the
// sample's path from before the program moved.
Setting<std::optional<std::string>>::Codec photoPathCodec(std::optional<std::string> bundled) {
    return {
        [bundled = std::move(bundled)](const platform::SettingsStore& store, std::string_view key) {
            const auto text = store.string(key);
            if (!text) return bundled;
            if (text->empty()) return std::optional<std::string>();
            // The text comparison comes first, so the disk is asked only about a path that differs
            // from the present sample's.
            if (bundled && *text != *bundled && movedSample(*text, *bundled)) return bundled;
            return text;
        },
        [](platform::SettingsStore& store, std::string_view key, const std::optional<std::string>& value) {
            // No photo is written as the empty text instead of dropping the key, because a missing
            // key would read back as the sample photo and undo the user's choice.
            store.set(key, value.value_or(""));
        },
    };
}

}  // namespace

// Members are made in the order the header declares them: willChange and defaults_ come before the
// settings, which need both. bundledPhoto is copied into the photo codec and moved only into
// bundledPhoto_, which is declared last, so the codec gets the full value. customs is kept by
// reference and must outlive this object.
AppSettings::AppSettings(std::shared_ptr<platform::SettingsStore> defaults, const CustomCharacterStore& customs,
                         std::optional<std::string> bundledPhoto)
    : defaults_(std::move(defaults)),
      customs_(customs),
      profile(*defaults_, "profile", codec::json(tessel::DogProfile::defaultDog()), willChange),
      character(*defaults_, "character", codec::enumeration<tessel::SpriteCharacter>(), willChange),
      customCharacterID(*defaults_, "customCharacterID", codec::optionalText(), willChange),
      catID(*defaults_, "catID", codec::optionalText(), willChange),
      originalID(*defaults_, "originalID", codec::optionalText(), willChange),
      showCPUPercent(*defaults_, "showCPUPercent", codec::strictSwitch(true), willChange),
      claudeUseCLILogin(*defaults_, "claudeUseCLILogin", codec::strictSwitch(false), willChange),
      claudeRefine(*defaults_, "claudeRefine", codec::strictSwitch(true), willChange),
      aiAutoRefine(*defaults_, "aiAutoRefine", codec::strictSwitch(false), willChange),
      characterColors(*defaults_, "characterColors", codec::json(std::map<std::string, PartColors>{}), willChange),
      catLooks(*defaults_, "catLooks", codec::json(std::map<std::string, tessel::CatProfile>{}), willChange),
      outfits(*defaults_, "outfits", codec::json(std::map<std::string, Outfit>{}), willChange),
      hiddenCharacters(*defaults_, "hiddenCharacters", codec::json(std::vector<std::string>{}), willChange),
      renderStyle(*defaults_, "renderStyle", codec::enumeration<RenderStyle>(), willChange),
      photoPath(*defaults_, "photoPath", photoPathCodec(bundledPhoto), willChange),
      palette(*defaults_, "palette", codec::enumeration<AppPalette>(), willChange),
      motionLevel(*defaults_, "motionLevel", codec::enumeration<MotionLevel>(), willChange),
      friendSounds(*defaults_, "friendSounds", codec::strictSwitch(true), willChange),
      settingsTextLarge(*defaults_, "settingsTextLarge", codec::lenientSwitch(), willChange),
      expandDetails(*defaults_, "expandDetails", codec::lenientSwitch(), willChange),
      bundledPhoto_(std::move(bundledPhoto)) {
    // Written back at every start, so a first start stores the sample photo's path.
    photoPath.set(photoPath.get());
}

AppSettings& AppSettings::shared() {
    static AppSettings settings(AppDefaults::store(), CustomCharacterStore::shared(), bundledPhotoPath());
    return settings;
}

std::optional<std::string> AppSettings::bundledPhotoPath() {
    const auto path = tessel::resourcePath("marlo.jpg");
    std::error_code error;
    // With the error_code overload a failed check does not throw. A missing file or a folder under
    // that name gives no sample, and then a missing photoPath key reads as no photo.
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    return path.string();
}

std::string AppSettings::dogName() const {
    const auto& name = profile.get().name;
    // The replacement is made for the answer only; the stored profile keeps its empty name.
    return name.empty() ? tessel::L("내 캐릭터") : name;
}

// The id counts only while the chosen kind is custom, so an id left over from an earlier choice
// does nothing under another kind. The result is empty when the store knows no such character.
std::optional<CustomCharacter> AppSettings::activeCustom() const {
    if (character.get() != tessel::SpriteCharacter::custom) return std::nullopt;
    return customs_.character(customCharacterID.get());
}

bool AppSettings::isHidden(const std::string& id) const {
    const auto& hidden = hiddenCharacters.get();
    return std::find(hidden.begin(), hidden.end(), id) != hidden.end();
}

// Null means there is no cat to draw: another kind is chosen, the id names no cat in the
// catalogue, or the cat is hidden. Edited looks are stored by cat id, so each cat keeps its own,
// and a cat without one comes back as the catalogue's object.
AnimatedCharacterPtr AppSettings::activeCat() const {
    if (character.get() != tessel::SpriteCharacter::cat) return nullptr;
    auto cat = CatCatalog::character(catID.get());
    if (!cat || isHidden(cat->id())) return nullptr;
    const auto& looks = catLooks.get();
    const auto look = looks.find(cat->id());
    return CharacterColors::cat(std::move(cat),
                                look == looks.end() ? std::nullopt : std::optional<tessel::CatProfile>(look->second));
}

AnimatedCharacterPtr AppSettings::activeOriginal() const {
    if (character.get() != tessel::SpriteCharacter::original) return nullptr;
    auto original = OriginalCatalog::character(originalID.get());
    if (!original || isHidden(original->id())) return nullptr;
    const auto& colors = characterColors.get();
    // Looked up in a statement of its own because the call below moves original away, and the
    // order in which a call's arguments are evaluated is not fixed.
    const auto found = colors.find(original->id());
    return CharacterColors::apply(found == colors.end() ? std::nullopt : std::optional<PartColors>(found->second),
                                  std::move(original));
}

// Each kind is confirmed by its active method. With the kind set to cat and that cat's id in
// hiddenCharacters, activeCat gives null, the case breaks and the dog is drawn. The stored kind is
// still cat, so unhiding brings the cat back. A kind added without a case here would be drawn as
// the dog.
tessel::SpriteCharacter AppSettings::shownCharacter() const {
    using tessel::SpriteCharacter;
    switch (character.get()) {
        case SpriteCharacter::custom:
            if (activeCustom()) return SpriteCharacter::custom;
            break;
        case SpriteCharacter::cat:
            if (activeCat()) return SpriteCharacter::cat;
            break;
        case SpriteCharacter::original:
            if (activeOriginal()) return SpriteCharacter::original;
            break;
        case SpriteCharacter::dog: break;
    }
    return SpriteCharacter::dog;
}

std::string AppSettings::characterName() const {
    using tessel::SpriteCharacter;
    switch (shownCharacter()) {
        case SpriteCharacter::custom:
            // shownCharacter gives only the kind, so the character itself is asked for again.
            // Should that come back empty, the break leads to the dog's name.
            if (const auto custom = activeCustom()) {
                return customs_.shownName(*custom);
            }
            break;
        case SpriteCharacter::cat:
            if (const auto cat = activeCat()) return cat->displayName();
            break;
        case SpriteCharacter::original:
            if (const auto original = activeOriginal()) return original->displayName();
            break;
        case SpriteCharacter::dog: break;
    }
    return dogName();
}

bool AppSettings::wearsSampleLook() const {
    tessel::DogProfile look = profile.get();
    const tessel::DogProfile& sample = tessel::DogProfile::defaultDog();
    // The sample's name goes into a copy, so the stored profile is untouched and a difference in
    // name alone cannot decide the comparison.
    look.name = sample.name;
    return look == sample;
}

std::optional<std::string> AppSettings::shownPhoto() const {
    if (shownCharacter() != tessel::SpriteCharacter::dog) return std::nullopt;
    const auto& photo = photoPath.get();
    // The sample is recognised by its path text. Only the answer is withheld: photoPath keeps its
    // value, so returning to the sample look shows the photo again.
    if (photo && photo == bundledPhoto_ && !wearsSampleLook()) return std::nullopt;
    return photo;
}

AppSettings::Voice AppSettings::shownVoice() const {
    using tessel::SpriteCharacter;
    switch (shownCharacter()) {
        case SpriteCharacter::original:
            if (const auto original = activeOriginal()) return {original->voice(), original->cries()};
            break;
        case SpriteCharacter::custom:
            if (const auto custom = activeCustom()) return {custom->voice, custom->cries};
            break;
        case SpriteCharacter::dog:
        // The dog and the cats bring no voice of their own, so the answer has no style and no
        // cries.
        case SpriteCharacter::cat: break;
    }
    return {};
}

std::vector<std::string> AppSettings::restorableHidden() const {
    std::vector<std::string> restorable;
    for (const auto& id : hiddenCharacters.get()) {
        // Ids that neither catalogue knows are left out of the answer but stay in the stored list.
        if (CatCatalog::character(id) || OriginalCatalog::character(id)) restorable.push_back(id);
    }
    return restorable;
}

}  // namespace kettlemoor
