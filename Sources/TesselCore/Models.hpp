#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "TesselCore/CharacterArt.hpp"
#include "TesselCore/RawEnum.hpp"

namespace tessel {

// The seven body poses of every character, from calm to frantic. JSON form: the integer 0 to 6.
enum class DogPose : std::uint8_t { lying, slowWalk, walk, fastWalk, run, sprint, exhausted };

template <>
struct EnumCases<DogPose> {
    static constexpr std::array values{DogPose::lying,    DogPose::slowWalk, DogPose::walk,     DogPose::fastWalk,
                                       DogPose::run,      DogPose::sprint,   DogPose::exhausted};
};

constexpr int rawValue(DogPose pose) { return static_cast<int>(pose); }
std::string label(DogPose pose);

// The pose that shows a processor load given as a fraction (1.0 is 100 per cent); a load that
// is not finite counts as 0.
DogPose forCPU(double load);

// Which kind of character the settings show.
enum class SpriteCharacter : std::uint8_t { dog, custom, cat, original };

template <>
struct EnumCases<SpriteCharacter> {
    static constexpr std::array values{SpriteCharacter::dog, SpriteCharacter::custom, SpriteCharacter::cat,
                                       SpriteCharacter::original};
};

std::string_view rawValue(SpriteCharacter character);

enum class EarStyle : std::uint8_t { pointy, floppy, folded, long_ };
enum class TailStyle : std::uint8_t { curly, straight, short_, fluffy };
enum class SnoutStyle : std::uint8_t { short_, medium, long_ };
enum class BodyBuild : std::uint8_t { small, medium, large, long_ };
enum class CoatPattern : std::uint8_t { solid, mask, saddle, whiteChest, socks, spots };

template <>
struct EnumCases<EarStyle> {
    static constexpr std::array values{EarStyle::pointy, EarStyle::floppy, EarStyle::folded, EarStyle::long_};
};
template <>
struct EnumCases<TailStyle> {
    static constexpr std::array values{TailStyle::curly, TailStyle::straight, TailStyle::short_, TailStyle::fluffy};
};
template <>
struct EnumCases<SnoutStyle> {
    static constexpr std::array values{SnoutStyle::short_, SnoutStyle::medium, SnoutStyle::long_};
};
template <>
struct EnumCases<BodyBuild> {
    static constexpr std::array values{BodyBuild::small, BodyBuild::medium, BodyBuild::large, BodyBuild::long_};
};
template <>
struct EnumCases<CoatPattern> {
    static constexpr std::array values{CoatPattern::solid,      CoatPattern::mask,  CoatPattern::saddle,
                                       CoatPattern::whiteChest, CoatPattern::socks, CoatPattern::spots};
};

// Raw texts are the case names ("long", "short": the trailing underscore only dodges keywords).
std::string_view rawValue(EarStyle ears);
std::string_view rawValue(TailStyle tail);
std::string_view rawValue(SnoutStyle snout);
std::string_view rawValue(BodyBuild build);
std::string_view rawValue(CoatPattern pattern);

// One opaque colour. JSON form: {"r": int, "g": int, "b": int}, each 0 to 255, all required.
struct RGBColor {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    constexpr RGBColor() = default;
    constexpr RGBColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) : r(red), g(green), b(blue) {}

    // "#RRGGBB" or "RRGGBB" (leading and trailing "#" and spaces trimmed); grey 128, 128, 128 for
    // anything else. Never fails.
    static RGBColor fromHex(std::string_view text);
    // Upper-case "#RRGGBB".
    std::string hex() const;

    friend bool operator==(const RGBColor&, const RGBColor&) = default;
};

template <class BasicJson>
void to_json(BasicJson& json, const RGBColor& color);
template <class BasicJson>
void from_json(const BasicJson& json, RGBColor& color);

struct DogPreset;

// Everything that decides how the procedural dog looks. Reading the JSON form needs all ten keys
// and fails as a whole (throwing nlohmann::json::exception) on a missing key, a wrong type, an
// unknown enumeration text or a bad colour; unlisted keys are ignored.
struct DogProfile {
    std::string name;
    EarStyle ears = EarStyle::pointy;
    TailStyle tail = TailStyle::curly;
    SnoutStyle snout = SnoutStyle::short_;
    BodyBuild build = BodyBuild::small;
    bool fluffy = false;
    CoatPattern pattern = CoatPattern::solid;
    RGBColor baseColor;
    RGBColor secondaryColor;
    RGBColor noseColor;

    friend bool operator==(const DogProfile&, const DogProfile&) = default;

    // The dog of a fresh installation, and the built-in breeds (entry 0 is the default dog; the
    // list needs DogPresets.hpp). Both are built once, with their names localised then.
    static const DogProfile& defaultDog();
    static const std::vector<DogPreset>& presets();
};

// Written with the keys in field order when BasicJson keeps insertion order (nlohmann::ordered_json).
template <class BasicJson>
void to_json(BasicJson& json, const DogProfile& profile);
template <class BasicJson>
void from_json(const BasicJson& json, DogProfile& profile);

extern template void to_json(nlohmann::json&, const RGBColor&);
extern template void to_json(nlohmann::ordered_json&, const RGBColor&);
extern template void from_json(const nlohmann::json&, RGBColor&);
extern template void from_json(const nlohmann::ordered_json&, RGBColor&);
extern template void to_json(nlohmann::json&, const DogProfile&);
extern template void to_json(nlohmann::ordered_json&, const DogProfile&);
extern template void from_json(const nlohmann::json&, DogProfile&);
extern template void from_json(const nlohmann::ordered_json&, DogProfile&);

}  // namespace tessel

template <>
struct std::hash<tessel::RGBColor> {
    std::size_t operator()(const tessel::RGBColor& color) const noexcept {
        return (std::size_t{color.r} << 16) | (std::size_t{color.g} << 8) | std::size_t{color.b};
    }
};
