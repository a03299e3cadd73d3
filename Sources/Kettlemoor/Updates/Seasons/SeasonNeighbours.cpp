/*
 * Lists the throw items and answers lookups over them. The list is built on first use and never
 * changes, so the pointers item returns stay valid.
 */
#include "Kettlemoor/Updates/Seasons/SeasonNeighbours.hpp"

#include <algorithm>

#include "TesselCore/Localization.hpp"

namespace kettlemoor {

const std::vector<ThrowItem>& Throwables::all() {
    static const std::vector<ThrowItem> items{
        {"t-snowball", tessel::L("눈뭉치"), true},
        {"t-pinecone", tessel::L("솔방울"), true},
    };
    return items;
}

std::vector<std::string> Throwables::seasonIDs() {
    std::vector<std::string> ids;
    for (const auto& item : all()) {
        if (item.season) ids.push_back(item.id);
    }
    return ids;
}

const ThrowItem* Throwables::item(std::string_view id) {
    const auto& items = all();
    const auto found = std::find_if(items.begin(), items.end(), [&](const ThrowItem& item) { return item.id == id; });
    // Null when no id matches, which lets SeasonCatalog::name go on to the chairs.
    return found == items.end() ? nullptr : &*found;
}

}  // namespace kettlemoor
