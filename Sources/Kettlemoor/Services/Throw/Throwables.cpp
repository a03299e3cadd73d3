// App/Throw holds the throwing game: the throwables, their sounds, the hits that land on the
// user's own character and the stun they can bring.
#include "Kettlemoor/Services/Throw/Throwables.hpp"

#include <algorithm>

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

// The list is built on the first call and never altered afterwards, so pointers into it stay good
// for the rest of the run. The names are localised at that moment and kept as they came out.
const std::vector<ThrowItem>& Throwables::all() {
    using N = ThrowNoise;
    // Each row reads wire, id, name, art, sound, season. The art rows of one item share one width,
    // though sizes differ between items: the slipper is 4 wide and 6 high, the others 5 by 5.
    static const std::vector<ThrowItem> items{
        {1, "t-paper", tessel::L("종이 뭉치"), {".WWW.", "WcWWW", "WWWcW", "WcWWW", ".WWW."}, N::rustle, false},
        {2, "t-ball", tessel::L("말랑공"), {".PPP.", "PWPPP", "PPPPP", "PPPPP", ".PPP."}, N::squeak, false},
        {3, "t-slipper", tessel::L("슬리퍼"), {"..BB", ".BBB", ".BcB", "BBcB", "BBBB", ".bb."}, N::thump, false},
        {4, "t-tomato", tessel::L("토마토"), {"..G..", ".RGR.", "RWRRR", "RRRRR", ".RRR."}, N::splat, false},
        {5, "t-snowball", tessel::L("눈뭉치"), {".ccc.", "cWWWc", "cWWWc", "cWWcc", ".ccc."}, N::puff, true},
        {6, "t-pinecone", tessel::L("솔방울"), {"..g..", ".nyn.", "nynyn", ".nyn.", "..n.."}, N::rustle, true},
    };
    return items;
}

const ThrowItem* Throwables::item(std::string_view id) {
    const auto& items = all();
    const auto found = std::ranges::find(items, id, &ThrowItem::id);
    // Points into the catalogue itself, not at a copy.
    return found == items.end() ? nullptr : &*found;
}

const ThrowItem* Throwables::item(std::int64_t wire) {
    const auto& items = all();
    const auto found = std::ranges::find(items, wire, &ThrowItem::wire);
    return found == items.end() ? nullptr : &*found;
}

std::vector<std::string> Throwables::seasonIDs() {
    std::vector<std::string> ids;
    for (const auto& item : all()) {
        if (item.season) ids.push_back(item.id);
    }
    return ids;
}

std::vector<ThrowItem> Throwables::usable(const std::set<std::string>& owned) {
    std::vector<ThrowItem> items;
    for (const auto& item : all()) {
        // Owned ids that match no season item change nothing. With only "t-snowball" owned, the
        // result holds wires 1 to 5.
        if (!item.season || owned.contains(item.id)) items.push_back(item);
    }
    return items;
}

ThrowItem Throwables::chosen(const std::set<std::string>& owned, std::int64_t wire) {
    const auto items = usable(owned);
    const auto found = std::ranges::find(items, wire, &ThrowItem::wire);
    // front() needs a non-empty list, which holds while the catalogue keeps at least one item
    // outside the seasons. Wire 6 without "t-pinecone" owned gives wire 1, the paper.
    return found == items.end() ? items.front() : *found;
}

}  // namespace kettlemoor
