#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The items a season may hide on its board, and the season speech-bubble colours.
namespace kettlemoor::SeasonCatalog {

struct Bubble {
    std::string id;
    std::string name;  // localised
    std::string hex;
    friend bool operator==(const Bubble&, const Bubble&) = default;
};

// Built once: snow, pine, berry.
const std::vector<Bubble>& bubbles();

// Read afresh from the wardrobe, the bubbles, the throw items and the chairs on every call, so a
// catalogue that stops marking an item as seasonal takes it out of every season at once.
std::set<std::string, std::less<>> known();

const Bubble* bubble(const std::optional<std::string>& id);

// The wardrobe's, the bubble's, the throw item's or the chair's name, else the id itself.
std::string name(std::string_view id);

}  // namespace kettlemoor::SeasonCatalog
