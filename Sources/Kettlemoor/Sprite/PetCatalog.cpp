/*
 * Keeps a fixed list of room items, each with an id, a localised name, a kind and a price, and
 * answers lookups by id from it. The list is built on the first call of all() and shared from then
 * on, and item() searches that same list.
 */
#include "Kettlemoor/Sprite/PetCatalog.hpp"

#include "TesselCore/Localization.hpp"

namespace kettlemoor {

const std::vector<PetItem>& PetCatalog::all() {
    using Kind = PetItem::Kind;
    static const std::vector<PetItem> items = [] {
        // The last field, given as {}, stays empty for each item made here.
        const auto make = [](std::string id, std::string_view name, Kind kind, std::int64_t price) {
            return PetItem{std::move(id), tessel::L(name), kind, price, {}};
        };
        return std::vector<PetItem>{
            make("window", "창문", Kind::wall, 40),
            make("frame", "꽃 액자", Kind::wall, 30),
            make("clock", "벽시계", Kind::wall, 35),
            make("shelf", "화분 선반", Kind::wall, 45),
            make("garland", "깃발 가랜드", Kind::wall, 25),
            make("bed", "폭신 침대", Kind::floor, 60),
            make("plant", "큰 화분", Kind::floor, 35),
            make("desk", "책상과 스탠드", Kind::floor, 70),
            make("sofa", "라벤더 소파", Kind::floor, 90),
            make("bookshelf", "책장", Kind::floor, 80),
            make("toybox", "장난감 상자", Kind::floor, 40),
            make("lamp", "스탠드 조명", Kind::floor, 45),
            make("fishbowl", "어항", Kind::floor, 75),
            make("paper-cream", "크림 줄무늬", Kind::wallpaper, 0),
            make("paper-mint", "민트 물방울", Kind::wallpaper, 30),
            make("paper-berry", "딸기 체크", Kind::wallpaper, 30),
            make("paper-night", "밤하늘 별", Kind::wallpaper, 50),
            make("floor-wood", "원목 마루", Kind::floorTile, 0),
            make("floor-tile", "체크 타일", Kind::floorTile, 30),
            make("floor-carpet", "하늘 카펫", Kind::floorTile, 40),
        };
    }();
    return items;
}

const std::set<std::string>& PetCatalog::starterItems() {
    // These ids repeat ids from the list in all(), so renaming one there means renaming it here
    // too.
    static const std::set<std::string> starters{"paper-cream", "floor-wood", "bed"};
    return starters;
}

const PetItem* PetCatalog::item(std::string_view id) {
    for (const auto& item : all()) {
        // The pointer leads into the shared static list, so it stays valid after the call and must
        // not be freed.
        if (item.id == id) return &item;
    }
    return nullptr;
}

}  // namespace kettlemoor
