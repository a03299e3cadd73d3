#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// The kinds of food the user can choose from, and the user's own menus. Raw texts are the case names.
enum class LunchCategory : std::uint8_t { korean, chinese, japanese, western, snack, mine };

std::string_view rawValue(LunchCategory category);
// The Korean name of the kind, localised.
std::string label(LunchCategory category);

// One thing to eat: its name as shown and the kind it belongs to.
struct LunchMenu {
    std::string name;
    LunchCategory category = LunchCategory::mine;

    friend bool operator==(const LunchMenu&, const LunchMenu&) = default;

    // The built-in menus of a kind, in a fixed order; none for the user's own.
    static std::span<const std::string_view> catalogue(LunchCategory category);
    // A menu's name as the user reads it: a built-in menu's (kept in Korean, also by friends'
    // copies) in the user's language, anything else as it was written.
    static std::string shownName(std::string_view name);
};

void to_json(nlohmann::json& json, const LunchMenu& menu);
void from_json(const nlohmann::json& json, LunchMenu& menu);

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::LunchCategory> {
    static constexpr std::array values{kettlemoor::LunchCategory::korean,  kettlemoor::LunchCategory::chinese,
                                       kettlemoor::LunchCategory::japanese, kettlemoor::LunchCategory::western,
                                       kettlemoor::LunchCategory::snack,   kettlemoor::LunchCategory::mine};
};
