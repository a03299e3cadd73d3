#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The least of the throw items and the chairs that the season catalogue reads: their ids, names
// and season flags. Their drawings belong to their own catalogues.
namespace kettlemoor {

struct ThrowItem {
    std::string id;
    std::string name;  // localised
    bool season = false;
};

namespace Throwables {

// Built once, in catalogue order.
const std::vector<ThrowItem>& all();
// The ids of the items whose season flag is set, in catalogue order.
std::vector<std::string> seasonIDs();
const ThrowItem* item(std::string_view id);

}  // namespace Throwables

struct ChairArt {
    std::string id;
    std::string name;  // localised
    bool season = false;
};

namespace ChairCatalog {

const std::vector<ChairArt>& all();
const ChairArt* chair(const std::optional<std::string>& id);

}  // namespace ChairCatalog

}  // namespace kettlemoor
