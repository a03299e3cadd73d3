#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "TesselCore/Models.hpp"
#include "TesselCore/RawEnum.hpp"

namespace tessel {

enum class CatEars : std::uint8_t { pointy, folded };
enum class CatTail : std::uint8_t { long_, short_, fluffy };
enum class CatCoat : std::uint8_t { solid, tabby, calico, tuxedo, pointed, bicolor };
enum class CatBuild : std::uint8_t { small, medium, large };
enum class CatTrait : std::uint8_t { flatFace, chubby, silverBack, lynxTufts };

template <>
struct EnumCases<CatEars> {
    static constexpr std::array values{CatEars::pointy, CatEars::folded};
};
template <>
struct EnumCases<CatTail> {
    static constexpr std::array values{CatTail::long_, CatTail::short_, CatTail::fluffy};
};
template <>
struct EnumCases<CatCoat> {
    static constexpr std::array values{CatCoat::solid,   CatCoat::tabby,   CatCoat::calico,
                                       CatCoat::tuxedo,  CatCoat::pointed, CatCoat::bicolor};
};
template <>
struct EnumCases<CatBuild> {
    static constexpr std::array values{CatBuild::small, CatBuild::medium, CatBuild::large};
};
// Traits are read and written by their raw text but offer no picker list.
template <>
struct EnumCases<CatTrait> {
    static constexpr std::array values{CatTrait::flatFace, CatTrait::chubby, CatTrait::silverBack,
                                       CatTrait::lynxTufts};
};

// Raw texts are the case names ("long", "short": the trailing underscore only dodges keywords).
std::string_view rawValue(CatEars ears);
std::string_view rawValue(CatTail tail);
std::string_view rawValue(CatCoat coat);
std::string_view rawValue(CatBuild build);
std::string_view rawValue(CatTrait trait);

struct CatPreset;

// The procedural description of a cat. Reading the JSON form needs every key but "traits" and
// fails as a whole (nlohmann::json::exception) on a missing key, a null or wrongly typed value or
// an unknown enumeration text; "traits" missing or null is an absent list, distinct from [].
struct CatProfile {
    std::string name;
    CatEars ears = CatEars::pointy;
    CatTail tail = CatTail::long_;
    CatCoat coat = CatCoat::solid;
    CatBuild build = CatBuild::medium;
    bool fluffy = false;
    bool shortLegs = false;
    RGBColor baseColor;
    RGBColor secondaryColor;
    RGBColor accentColor;
    RGBColor eyeColor;
    RGBColor noseColor;
    std::optional<std::vector<CatTrait>> traits;

    friend bool operator==(const CatProfile&, const CatProfile&) = default;

    bool has(CatTrait trait) const;

    // The twelve built-in cats, localised once on first use; the default cat is the first.
    static const std::vector<CatPreset>& presets();
    static const CatProfile& defaultCat();
};

struct CatPreset {
    std::string id;
    std::string name;
    CatProfile profile;
};

template <class BasicJson>
void to_json(BasicJson& json, const CatProfile& profile);
template <class BasicJson>
void from_json(const BasicJson& json, CatProfile& profile);

extern template void to_json(nlohmann::json&, const CatProfile&);
extern template void to_json(nlohmann::ordered_json&, const CatProfile&);
extern template void from_json(const nlohmann::json&, CatProfile&);
extern template void from_json(const nlohmann::ordered_json&, CatProfile&);

}  // namespace tessel
