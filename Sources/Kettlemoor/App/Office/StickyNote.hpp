#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// The paper colours of sticky notes, in the order new notes take them. Raw texts are the case names.
enum class StickyColor : std::uint8_t { lemon, peach, mint, sky, lilac };

std::string_view rawValue(StickyColor color);

// One note on the desktop. x and y are its top-left corner in global points (y upward), so a
// note keeps its place while it folds to its band.
struct StickyNote {
    std::string id;
    std::string text;
    StickyColor color = StickyColor::lemon;
    bool folded = false;
    double x = 0;
    double y = 0;

    friend bool operator==(const StickyNote&, const StickyNote&) = default;
};

void to_json(nlohmann::json& json, const StickyNote& note);
void from_json(const nlohmann::json& json, StickyNote& note);

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::StickyColor> {
    static constexpr std::array values{kettlemoor::StickyColor::lemon, kettlemoor::StickyColor::peach,
                                       kettlemoor::StickyColor::mint, kettlemoor::StickyColor::sky,
                                       kettlemoor::StickyColor::lilac};
};
