// Updates/Seasons holds season manifests and --check-season.
#include "Kettlemoor/Updates/Seasons/SeasonCatalog.hpp"

#include <algorithm>

#include "Kettlemoor/Sprite/Wardrobe/Wardrobe.hpp"
#include "Kettlemoor/Sprite/Chairs/ChairCatalog.hpp"
#include "Kettlemoor/Services/Throw/Throwables.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::SeasonCatalog {

// Built on the first call and kept for the life of the program, so the pointers that bubble()
// hands out stay valid. The names keep the text tessel::L gave at that moment.
const std::vector<Bubble>& bubbles() {
    static const std::vector<Bubble> list{
        {"bubble-snow", tessel::L("눈빛 말풍선"), "#CFE8FF"},
        {"bubble-pine", tessel::L("솔잎 말풍선"), "#CFEBD2"},
        {"bubble-berry", tessel::L("산딸기 말풍선"), "#F8CFDC"},
    };
    return list;
}

// Wardrobe items and chairs need their season flag to get in, while every bubble counts without
// one. An id that two catalogues share is held once.
std::set<std::string, std::less<>> known() {
    std::set<std::string, std::less<>> ids;
    for (const auto& item : Wardrobe::items()) {
        if (item.season) ids.insert(item.id);
    }
    for (const auto& entry : bubbles()) ids.insert(entry.id);
    // seasonIDs() returns a fresh vector, so moving its strings out leaves the throw catalogue
    // intact.
    for (auto& id : Throwables::seasonIDs()) ids.insert(std::move(id));
    for (const auto& chair : ChairCatalog::all()) {
        if (chair.season) ids.insert(chair.id);
    }
    return ids;
}

const Bubble* bubble(const std::optional<std::string>& id) {
    if (!id) return nullptr;
    const auto& list = bubbles();
    const auto found = std::find_if(list.begin(), list.end(), [&](const Bubble& entry) { return entry.id == *id; });
    return found == list.end() ? nullptr : &*found;
}

// The first catalogue that has the id wins: "bubble-snow" misses in the wardrobe, then gets its
// bubble's name. The owned copy is needed because a string_view does not convert implicitly to the
// optional string that bubble() takes.
std::string name(std::string_view id) {
    const std::string key(id);
    if (const auto* item = Wardrobe::item(key)) return item->name;
    if (const auto* entry = bubble(key)) return entry->name;
    if (const auto* item = Throwables::item(id)) return item->name;
    if (const auto* chair = ChairCatalog::chair(key)) return chair->name;
    return key;
}

}  // namespace kettlemoor::SeasonCatalog
