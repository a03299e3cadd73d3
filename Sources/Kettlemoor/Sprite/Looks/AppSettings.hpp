#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Services/Kit/MotionLevel.hpp"
#include "Kettlemoor/Models/Setting.hpp"
#include "Kettlemoor/Sprite/Wardrobe/Outfit.hpp"
#include "Kettlemoor/Sprite/Looks/AnimatedCharacter.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacter.hpp"
#include "Kettlemoor/Sprite/Looks/RenderStyle.hpp"
#include "Kettlemoor/Models/AppPalette.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"
#include "TesselCore/Cat/CatProfile.hpp"
#include "TesselCore/Models.hpp"
#include "TesselCore/Persona.hpp"

namespace kettlemoor {

// The user's program-wide choices: which character is shown and how, the palette, the motion
// level and a few switches. Every property reads its key once when the settings are made and
// writes it on every assignment; willChange is announced before each. Used on the main thread.
class AppSettings {
public:
    using PartColors = std::map<std::string, tessel::RGBColor>;

    // customs: where chosen custom characters are looked up; bundledPhoto: the sample photo
    // shown until the user picks one.
    AppSettings(std::shared_ptr<platform::SettingsStore> defaults, const CustomCharacterStore& customs,
                std::optional<std::string> bundledPhoto);
    AppSettings(const AppSettings&) = delete;
    AppSettings& operator=(const AppSettings&) = delete;

    // The program's settings over AppDefaults::store(), made on first use.
    static AppSettings& shared();
    // The sample photo shipped with the program, when there is one.
    static std::optional<std::string> bundledPhotoPath();

    const std::shared_ptr<platform::SettingsStore>& defaults() const { return defaults_; }

    platform::Signal<> willChange;

private:
    std::shared_ptr<platform::SettingsStore> defaults_;
    const CustomCharacterStore& customs_;

public:
    Setting<tessel::DogProfile> profile;
    Setting<tessel::SpriteCharacter> character;
    Setting<std::optional<std::string>> customCharacterID;
    Setting<std::optional<std::string>> catID;
    Setting<std::optional<std::string>> originalID;
    Setting<bool> showCPUPercent;
    Setting<bool> claudeUseCLILogin;
    Setting<bool> claudeRefine;
    Setting<bool> aiAutoRefine;
    Setting<std::map<std::string, PartColors>> characterColors;
    Setting<std::map<std::string, tessel::CatProfile>> catLooks;
    Setting<std::map<std::string, Outfit>> outfits;
    Setting<std::vector<std::string>> hiddenCharacters;
    Setting<RenderStyle> renderStyle;
    Setting<std::optional<std::string>> photoPath;
    Setting<AppPalette> palette;
    Setting<MotionLevel> motionLevel;
    Setting<bool> friendSounds;
    Setting<bool> settingsTextLarge;
    Setting<bool> expandDetails;

    // Answers worked out afresh on every call.
    std::string dogName() const;
    std::optional<CustomCharacter> activeCustom() const;
    AnimatedCharacterPtr activeCat() const;
    AnimatedCharacterPtr activeOriginal() const;
    // The kind actually drawn: the chosen kind while its character exists and is not hidden, else the dog.
    tessel::SpriteCharacter shownCharacter() const;
    std::string characterName() const;
    // The photo beside the character: the user's own photo of the dog in any look, the sample
    // photo only while the dog wears the look it pictures, and none for every other character.
    std::optional<std::string> shownPhoto() const;
    // Whether the dog wears the sample photo's look, whatever its name.
    bool wearsSampleLook() const;

    struct Voice {
        std::optional<tessel::PersonaStyle> style;
        std::vector<std::string> cries;
        friend bool operator==(const Voice&, const Voice&) = default;
    };
    Voice shownVoice() const;
    // The hidden ids that name a cat or an original, in stored order.
    std::vector<std::string> restorableHidden() const;

private:
    bool isHidden(const std::string& id) const;

    std::optional<std::string> bundledPhoto_;
};

}  // namespace kettlemoor
