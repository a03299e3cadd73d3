#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kettlemoor {

// One item of the pet's room: furniture for a place on the wall or the floor, or a cover of the
// whole wall or floor.
struct PetItem {
    enum class Kind : std::uint8_t { wall, floor, wallpaper, floorTile };

    std::string id;
    std::string name;  // localised
    Kind kind = Kind::wall;
    std::int64_t price = 0;  // coins
    std::vector<std::string> rows;  // the furniture's pixel art, top row first; empty for covers

    friend bool operator==(const PetItem&, const PetItem&) = default;
};

struct PetCatalog {
    // Every item, in catalogue order; built once, names localised then.
    static const std::vector<PetItem>& all();
    // What a new pet owns.
    static const std::set<std::string>& starterItems();
    // The items of one kind, in catalogue order.
    static std::vector<PetItem> items(PetItem::Kind kind);
    // The first item with that id, or null.
    static const PetItem* item(std::string_view id);
};

}  // namespace kettlemoor
