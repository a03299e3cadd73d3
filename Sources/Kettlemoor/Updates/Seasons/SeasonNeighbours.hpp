#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/App/Chairs/ChairCatalog.hpp"

// The least of the throw items that the season catalogue reads: their ids, names and season
// flags. Their drawings belong to their own catalogue. The chairs come from the chair catalogue.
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

}  // namespace kettlemoor
