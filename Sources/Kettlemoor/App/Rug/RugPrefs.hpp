#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/App/Focus/FocusTheme.hpp"
#include "Kettlemoor/App/Sponsor/GiftChoice.hpp"
#include "Platform/Settings/SettingsValue.hpp"
#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// What is printed on the rug. pattern is the diamond pattern; photo is the user's saved picture.
enum class RugFace : std::uint8_t { character, pattern, stripes, check, dots, hearts, stars, rainbow, photo };
// The cloth's point spacing; the flat rug is 15 by 10 spacings.
enum class RugSize : std::uint8_t { small, normal, large, huge };
// The cloth's bend stiffness.
enum class RugSoftness : std::uint8_t { stiff, normal, floppy };
// A rectangle, or the outline of the rug's character.
enum class RugShape : std::uint8_t { rect, character };
// The flat printed look, or the tufted real-cloth look.
enum class RugFinish : std::uint8_t { plain, real };

std::string_view rawValue(RugFace face);
std::string label(RugFace face);
// hearts, stars and rainbow are sponsor gifts.
std::optional<SponsorGift> gift(RugFace face);
// The faces a menu offers: those GiftChoice offers, without photo unless a rug photo is saved or
// photo is the current face.
std::vector<RugFace> offeredFaces(std::optional<RugFace> current, bool hasPhoto, const SponsorGifts& gifts);

std::string_view rawValue(RugSize size);
std::string label(RugSize size);
// Points between neighbouring cloth points: 12, 17, 25, 34.
double spacing(RugSize size);

std::string_view rawValue(RugSoftness softness);
std::string label(RugSoftness softness);
// 0.9, 0.4, 0.08.
double bendStiffness(RugSoftness softness);

std::string_view rawValue(RugShape shape);
std::string_view rawValue(RugFinish finish);

// Everything the user chooses about the desktop rug, stored as JSON under "desktopRug".
struct RugPrefs {
    static constexpr std::string_view settingsKey = "desktopRug";
    // Where a stored value that is rejected as a whole is kept, once, before it is overwritten.
    static constexpr std::string_view corruptKey = "desktopRug.corrupt";

    bool on = false;
    RugSoftness softness = RugSoftness::normal;
    RugFace face = RugFace::character;
    FocusTheme color = FocusTheme::strawberry;
    RugSize size = RugSize::normal;
    RugShape shape = RugShape::rect;
    std::optional<RugFinish> finish;       // none: follow the shape (see look)
    std::optional<std::string> character;  // catalogue id; none: the character shown now
    // The flat rug's centre as fractions of the rug panel's width and height.
    desktop::Point home{0.24, 0.3};

    friend bool operator==(const RugPrefs&, const RugPrefs&) = default;

    // The finish the rug is painted with: the stored one, else real for a character-shaped rug.
    RugFinish look() const;
    void setLook(RugFinish finish);

    // The stored form: compact UTF-8 JSON, keys on, softness, face, color, size, shape, [finish],
    // [character], home.
    std::string encoded() const;
    // Field by field: a missing, null or unreadable field takes its default. Throws
    // nlohmann::json::exception when the text is no JSON object or "on" is present, not null and
    // not a Boolean.
    static RugPrefs decoded(std::string_view json);
    // The decoded UTF-8 text; none when it is rejected as a whole.
    static std::optional<RugPrefs> fromData(const platform::SettingsValue::Data& data);
    // The prefs a stored settings value holds: decoded data, else (nothing stored, not data, or
    // rejected) the defaults.
    static RugPrefs stored(const std::optional<platform::SettingsValue>& value);
};

void to_json(nlohmann::json& json, const RugPrefs& prefs);
void from_json(const nlohmann::json& json, RugPrefs& prefs);

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::RugFace> {
    static constexpr std::array values{kettlemoor::RugFace::character, kettlemoor::RugFace::pattern,
                                       kettlemoor::RugFace::stripes,   kettlemoor::RugFace::check,
                                       kettlemoor::RugFace::dots,      kettlemoor::RugFace::hearts,
                                       kettlemoor::RugFace::stars,     kettlemoor::RugFace::rainbow,
                                       kettlemoor::RugFace::photo};
};
template <>
struct tessel::EnumCases<kettlemoor::RugSize> {
    static constexpr std::array values{kettlemoor::RugSize::small, kettlemoor::RugSize::normal,
                                       kettlemoor::RugSize::large, kettlemoor::RugSize::huge};
};
template <>
struct tessel::EnumCases<kettlemoor::RugSoftness> {
    static constexpr std::array values{kettlemoor::RugSoftness::stiff, kettlemoor::RugSoftness::normal,
                                       kettlemoor::RugSoftness::floppy};
};
template <>
struct tessel::EnumCases<kettlemoor::RugShape> {
    static constexpr std::array values{kettlemoor::RugShape::rect, kettlemoor::RugShape::character};
};
template <>
struct tessel::EnumCases<kettlemoor::RugFinish> {
    static constexpr std::array values{kettlemoor::RugFinish::plain, kettlemoor::RugFinish::real};
};
