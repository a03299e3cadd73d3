// Sprite/PetRoom holds the pet room's catalogue.
#include "Kettlemoor/Sprite/PetRoom/PetCatalog.hpp"

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

const std::vector<PetItem>& PetCatalog::all() {
    using Kind = PetItem::Kind;
    // The lambda runs once, on the first call, and C++ makes other threads wait until it is done.
    // The names are looked up during that run, so a later change of language does not alter them.
    static const std::vector<PetItem> items = [] {
        // rows may be left out, which is how the wallpapers and floor tiles below end up without
        // pixel art.
        const auto make = [](std::string id, std::string_view name, Kind kind, std::int64_t price,
                             std::vector<std::string> rows = {}) {
            return PetItem{std::move(id), tessel::L(name), kind, price, std::move(rows)};
        };
        // The order here is the order that all() and items() give. Each string in rows is one line
        // of pixels and each character one pixel, so the garland, with 3 strings of 22 characters,
        // is 22 wide and 3 high. When editing a picture, keep its strings equally long. Ids are
        // looked up elsewhere by their exact text, and a repeated id would leave the later item
        // out of reach of item().
        return std::vector<PetItem>{
            make("window", "창문", Kind::wall, 40, {"WWWWWWWWWWWWWWWW", "WbbbbbbWWbbbbbbW", "WbwwbbbWWbbbbbbW", "WbwbbbbWWbbbbwbW", "WbbbbbbWWbbbwwbW", "WbbbbbbWWbbbbbbW", "WWWWWWWWWWWWWWWW", "WbbbbbbWWbbbbbbW", "WbbbbbbWWbbbbbbW", "WBBBBBBWWBBBBBBW", "WWWWWWWWWWWWWWWW", "tttttttttttttttt"}),
            make("frame", "꽃 액자", Kind::wall, 30, {"TTTTTTTTTTTTTT", "TttttttttttttT", "TtwwwwwwwwwwtT", "TtwwwpwpwwwwtT", "TtwwppyppwwwtT", "TtwwwpppwwwwtT", "TtwwwwGwwwwwtT", "TtwwwgGwwwwwtT", "TtwwwwGgwwwwtT", "TtggggGgggggtT", "TttttttttttttT", "TTTTTTTTTTTTTT"}),
            make("clock", "벽시계", Kind::wall, 35, {"...rrrrrr...", "..rwwwywwr..", ".rwwwwkwwwr.", "rwwwwwkwwwwr", "rywwwwkwwwyr", "rwwwwwkkkwwr", "rwwwwwwwwwwr", "rwwwwwwwwwwr", ".rwwwwywwwr.", "..rwwwwwwr..", "...rrrrrr..."}),
            make("shelf", "화분 선반", Kind::wall, 45, {".g.g........p.p...", "gGgGg......pyp....", ".gGg........G.....", ".ooo.......ooo....", ".ooo.......ooo....", "tttttttttttttttttt", "TTTTTTTTTTTTTTTTTT", ".T..............T.", ".TT............TT."}),
            make("garland", "깃발 가랜드", Kind::wall, 25, {"TTTTTTTTTTTTTTTTTTTTTT", ".rrr..yyy..lll..ppp...", "..r....y....l....p...."}),
            make("bed", "폭신 침대", Kind::floor, 60, {"ttt.....................", "tTt.....................", "tTtwww..................", "tTtwwwwppppppppppppppp..", "tTtwwwWpppPpppPppppppptt", "tTtWWWWpppppppppppppPPtt", "tTtWWWWPPPPPPPPPPPPPPPtt", "tTttttttttttttttttttttTt", "tTTTTTTTTTTTTTTTTTTTTTTt", "tT....................Tt"}),
            make("plant", "큰 화분", Kind::floor, 35, {"......g.......", "....g.gG.g....", "...gGg.GgGg...", "..gGgGgGgGgg..", ".gGgggGgggGgg.", "gGgGgGgGgGgGgG", ".ggGgggGgggGg.", "..gGgg.GggGg..", "...g..GG..g...", "......GG......", "...oooooooo...", "...oyyyyyyo...", "....oooooo....", "....oooooo....", ".....oooo....."}),
            make("desk", "책상과 스탠드", Kind::floor, 70, {"..................yyyy..", ".................yyyyyy.", "....................n...", "....................n...", "..rr................n...", "..rrbb..............n...", "..rrbbll...........nnn..", "tttttttttttttttttttttttt", "TTTTTTTTTTTTTTTTTTTTTTTT", ".TT..............tttttT.", ".TT..............tyyytT.", ".TT..............tttttT.", ".TT..............tyyytT.", ".TT..............tttttT.", ".TT..................TT."}),
            make("sofa", "라벤더 소파", Kind::floor, 90, {"...vvvvvvvvvvvvvvvvvvvv...", "..vvvvvvvvvvVvvvvvvvvvvv..", "..vvvvvvvvvvVvvvvvvvvvvv..", "vvvvvvvvvvvvVvvvvvvvvvvvvv", "vVvvvvvvvvvvVvvvvvvvvvvvVv", "vVwwwwwwwwwwwwwwwwwwwwwwVv", "vVwwwwwwwwwwWwwwwwwwwwwwVv", "vVVVVVVVVVVVVVVVVVVVVVVVVv", "vVVVVVVVVVVVVVVVVVVVVVVVVv", ".T......................T."}),
            make("bookshelf", "책장", Kind::floor, 80, {"tttttttttttttttttt", "tTTTTTTTTTTTTTTTTt", "tTrrbbTyyTllvvTpTt", "tTrrbbTyyTllvvTpTt", "tTrRbBTyYTlLvVTpTt", "tTrrbbTyyTllvvTpTt", "tttttttttttttttttt", "tTggoTrrrrTbbTyyTt", "tTggoTrrrrTbbTyyTt", "tTGgoTRRRRTBbTYyTt", "tTggoTrrrrTbbTyyTt", "tttttttttttttttttt", "tTTlllTTvvvvTToTTt", "tTTlllTTvvvvTToTTt", "tTTLLLTTVVVVTToTTt", "tttttttttttttttttt", "TT..............TT"}),
            make("toybox", "장난감 상자", Kind::floor, 40, {"...yy.........rr..", "..yyyy.......rwrr.", "...yy...ll...rrrr.", "...Y...llll...rr..", "oooooooooooooooooo", "oyyyyyyyyyyyyyyyyo", "oooooooooooooooooo", "ooooooowwwwooooooo", "ooooooowrrwooooooo", "ooooooowwwwooooooo", "oooooooooooooooooo", "OOOOOOOOOOOOOOOOOO"}),
            make("lamp", "스탠드 조명", Kind::floor, 45, {"...yyyyyy...", "..yyyyyyyy..", ".yyyyyyyyyy.", ".YYYYYYYYYY.", ".....nn.....", ".....nn.....", ".....nn.....", ".....nn.....", ".....nn.....", ".....nn.....", ".....nn.....", ".....nn.....", ".....nn.....", ".....nn.....", ".....nn.....", ".....nn.....", ".....nn.....", ".....nn.....", "....nnnn....", "...nnnnnn..."}),
            make("fishbowl", "어항", Kind::floor, 75, {"...NNNNNNNN...", "..bwbbbbbbbb..", ".bwbbbbbbbbbb.", ".bbbbbbbbbbbb.", ".bbbboooobobb.", ".bbbbooooobbb.", ".bbbboooobobb.", ".BbbbbbbbbbbB.", "..BBgbbbbgBB..", "...BBBBBBBB...", "..tttttttttt..", "...T......T...", "...T......T...", "...T......T...", "..TT......TT.."}),
            make("paper-cream", "크림 줄무늬", Kind::wallpaper, 0),
            make("paper-mint", "민트 물방울", Kind::wallpaper, 30),
            make("paper-berry", "딸기 체크", Kind::wallpaper, 30),
            make("paper-night", "밤하늘 별", Kind::wallpaper, 50),
            make("floor-wood", "원목 마루", Kind::floorTile, 0),
            make("floor-tile", "체크 타일", Kind::floorTile, 30),
            make("floor-carpet", "하늘 카펫", Kind::floorTile, 40),
        };
    }();
    // A reference to the one shared list; callers that need to change an item must copy it first.
    return items;
}

// The two covers in this set are the ones priced 0, one wallpaper and one floor tile, while the
// bed costs 60 in the catalogue. The ids are plain strings that nothing compares with the
// catalogue, so a changed id has to be changed in both places.
const std::set<std::string>& PetCatalog::starterItems() {
    static const std::set<std::string> starters{"paper-cream", "floor-wood", "bed"};
    return starters;
}

// Walks the whole catalogue and copies the matches, so the result belongs to the caller and can be
// sorted or changed without touching the shared list. Kind::wall, for example, gives window,
// frame, clock, shelf and garland. A kind without items would give an empty vector.
std::vector<PetItem> PetCatalog::items(PetItem::Kind kind) {
    std::vector<PetItem> ofKind;
    for (const auto& item : all()) {
        if (item.kind == kind) ofKind.push_back(item);
    }
    return ofKind;
}

// A plain search from the front, comparing case and all: "bed" finds the bed, "Bed" gives null.
// The caller has to test for null before using the result.
const PetItem* PetCatalog::item(std::string_view id) {
    for (const auto& item : all()) {
        // The address is that of the element in the static list, not of a copy, so it remains
        // valid after the return. That holds because the loop variable is a reference and the list
        // is const and does not grow.
        if (item.id == id) return &item;
    }
    return nullptr;
}

}  // namespace kettlemoor
