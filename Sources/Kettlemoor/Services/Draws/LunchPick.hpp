#pragma once

#include <nlohmann/json.hpp>

#include "Kettlemoor/Services/Draws/LunchMenu.hpp"

namespace kettlemoor {

// One pull of the lever: what came out and when (seconds since 1970).
struct LunchPick {
    LunchMenu menu;
    double date = 0;

    friend bool operator==(const LunchPick&, const LunchPick&) = default;
};

void to_json(nlohmann::json& json, const LunchPick& pick);
void from_json(const nlohmann::json& json, LunchPick& pick);

}  // namespace kettlemoor
