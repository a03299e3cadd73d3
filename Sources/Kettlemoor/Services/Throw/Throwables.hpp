#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kettlemoor {

// The noise a throwable makes where it lands.
enum class ThrowNoise : std::uint8_t { thump, boing, rustle, squeak, splat, puff };

// A thing the throwing game throws at a friend's character. The wire number names its kind in
// the hit messages between friends and in a meet's hit events, so it never changes; 0, 90 and
// 91 are the hits that are no thrown item (a bump, the scare and the kiss).
struct ThrowItem {
    std::int64_t wire = 0;
    std::string id;
    std::string name;               // localised
    std::vector<std::string> art;   // rows, top first, in the wardrobe's ink letters
    ThrowNoise sound = ThrowNoise::thump;
    bool season = false;            // usable only once won on the season board
};

namespace Throwables {

// The catalogue, built once, in its order.
const std::vector<ThrowItem>& all();
// The item with that id, or with that wire number; none when there is no such item.
const ThrowItem* item(std::string_view id);
const ThrowItem* item(std::int64_t wire);
// The ids of the season items, in catalogue order.
std::vector<std::string> seasonIDs();
// Every item that belongs to no season, then in catalogue order also the season items whose id
// is owned; never empty.
std::vector<ThrowItem> usable(const std::set<std::string>& owned);
// The usable item whose wire is the chosen one, else the first usable item.
ThrowItem chosen(const std::set<std::string>& owned, std::int64_t wire);

}  // namespace Throwables

}  // namespace kettlemoor
