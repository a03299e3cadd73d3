#pragma once

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace kettlemoor {

// What a character wears: wardrobe item ids per place, and small offsets of items by key.
// JSON form: the optional texts "head", "eyes", "neck", "shirt" and the optional object "nudges"
// of {"dx": int, "dy": int}; absent fields stay absent. Reading fails as a whole
// (nlohmann::json::exception) on a field of the wrong type.
struct Outfit {
    struct Nudge {
        std::int64_t dx = 0;
        std::int64_t dy = 0;
        friend bool operator==(const Nudge&, const Nudge&) = default;
    };

    std::optional<std::string> head;
    std::optional<std::string> eyes;
    std::optional<std::string> neck;
    std::optional<std::string> shirt;
    std::optional<std::map<std::string, Nudge>> nudges;

    friend bool operator==(const Outfit&, const Outfit&) = default;
};

void to_json(nlohmann::json& json, const Outfit& outfit);
void from_json(const nlohmann::json& json, Outfit& outfit);

}  // namespace kettlemoor
