/*
 * Holds the chair pictures as text and answers which of them exist and which a user may pick. Each
 * chair has a builder function, and all() runs the builders once and keeps the result for the rest
 * of the program. chair() and available() both read that one list, so its order is the order users
 * of the catalogue see. A new chair needs a builder and a place in all().
 */
#include "Kettlemoor/Sprite/Chairs/ChairCatalog.hpp"

#include <algorithm>

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::ChairCatalog {
namespace {

using tessel::PixelColor;

// The outline colour the three chairs share, parsed once on first use.
const PixelColor& ink() {
    static const PixelColor outline = PixelColor::fromHex("#3B2A20");
    return outline;
}

// Rows must keep one length, because ChairArt::width() measures only the first. Counting from 0,
// rows 15 and 16 are the light top of the seat, so seatRow 16 puts the sitter's bottom edge where
// that top ends: (16 + 1) * 2 = 34 points down the chair at 2 points a pixel. Rows from 17 on, the
// seat's front edge and the legs, are drawn over the sitter, while the back rest stays behind.
ChairArt wood() {
    return {
        .id = "chair-wood",
        .name = tessel::L("나무 의자"),
        .rows =
            {
                "....KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK....",
                "...KWWLLLLLLLLLLLLLLLLLLLLLLLLLLLLWWK...",
                "...KWWLLLLLLLLLLLLLLLLLLLLLLLLLLLLWWK...",
                "...KWWDDDDDDDDDDDDDDDDDDDDDDDDDDDDWWK...",
                "...KWWWWKKKKWWKKKKWWKKKKWWKKKKWWKKWWK...",
                "...KWWWWK..KWWK..KWWK..KWWK..KWWKKWWK...",
                "...KWWWWK..KWWK..KWWK..KWWK..KWWKKWWK...",
                "...KWWWWK..KWWK..KWWK..KWWK..KWWKKWWK...",
                "...KWWWWK..KWWK..KWWK..KWWK..KWWKKWWK...",
                "...KWWWWK..KWWK..KWWK..KWWK..KWWKKWWK...",
                "...KWWWWK..KWWK..KWWK..KWWK..KWWKKWWK...",
                "...KWWWWKKKKWWKKKKWWKKKKWWKKKKWWKKWWK...",
                "...KWWDDDDDDDDDDDDDDDDDDDDDDDDDDDDWWK...",
                "...KWWKKKKKKKKKKKKKKKKKKKKKKKKKKKKWWK...",
                "..KKWWKKKKKKKKKKKKKKKKKKKKKKKKKKKKWWKK..",
                ".KLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLK.",
                ".KLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLK.",
                ".KWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWK.",
                ".KWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWK.",
                ".KDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDK.",
                "..KKWWWKKKKKKKKKKKKKKKKKKKKKKKKKKWWWKK..",
                "...KWWWKKKKKKKKKKKKKKKKKKKKKKKKKKWWWK...",
                "...KWWWDDDDDDDDDDDDDDDDDDDDDDDDDDWWWK...",
                "...KWWWKKKKKKKKKKKKKKKKKKKKKKKKKKWWWK...",
                "....KKK..........................KKK....",
            },
        .colors =
            {
                {'K', ink()},
                {'W', PixelColor::fromHex("#B07A4A")},
                {'L', PixelColor::fromHex("#D9A774")},
                {'D', PixelColor::fromHex("#7A4E2A")},
            },
        .seatRow = 16,
        .frontFrom = 17,
        .season = false,
    };
}

// Here frontFrom equals seatRow, so row 16 is itself drawn over the sitter. The sitter's bottom
// edge lies at the end of that row, which hides the lowest chair pixel of the sprite and makes it
// sink a little into the cushion. With frontFrom at 17, as on the wooden chair, it would sit on
// top instead.
ChairArt sofa() {
    return {
        .id = "chair-sofa",
        .name = tessel::L("쿠션 소파"),
        .rows =
            {
                "......KKKKKKKKKKKKKKKKKKKKKKKKKKKK......",
                ".....KLLLLLLLLLLLLLLLLLLLLLLLLLLLLK.....",
                "....KSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSK....",
                "....KSSLLLLLLLLLLLLLLLLLLLLLLLLLLSSK....",
                "....KSSSSSSSSDSSSSSSDSSSSSSDSSSSSSSK....",
                "....KSSSSSSSSDSSSSSSDSSSSSSDSSSSSSSK....",
                "....KSSSSSSSSDSSSSSSDSSSSSSDSSSSSSSK....",
                ".KKKKSSSSSSSSDSSSSSSDSSSSSSDSSSSSSSKKKK.",
                "KSLLLLSSSSSSSDSSSSSSDSSSSSSDSSSSSSLLLLSK",
                "KSSSSSSSSSSSSDSSSSSSDSSSSSSDSSSSSSSSSSSK",
                "KSSSSSSSSSSSSDSSSSSSDSSSSSSDSSSSSSSSSSSK",
                "KSSSSSSSSSSSSDSSSSSSDSSSSSSDSSSSSSSSSSSK",
                "KSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSK",
                "KSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSK",
                "KSSSSSSLLLLLLLLLLLLLLLLLLLLLLLLLLSSSSSSK",
                "KSSSSSSLLLLLLLLLLLLLLLLLLLLLLLLLLSSSSSSK",
                "KSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSK",
                "KSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSK",
                "KSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSK",
                "KSSSSSSDDDDDDDDDDDDDDDDDDDDDDDDDDSSSSSSK",
                "KDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDK",
                "KDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDK",
                ".KKKWWKKKKKKKKKKKKKKKKKKKKKKKKKKKKWWKKK.",
                "...KWWK..........................KWWK...",
                "....KK............................KK....",
            },
        .colors =
            {
                {'K', ink()},
                {'W', PixelColor::fromHex("#B07A4A")},
                {'L', PixelColor::fromHex("#B6DCE6")},
                {'D', PixelColor::fromHex("#4E8799")},
                {'S', PixelColor::fromHex("#7FB8C9")},
            },
        .seatRow = 16,
        .frontFrom = 16,
        .season = true,
    };
}

// A lower picture of 21 rows, so its seat numbers differ from the others. The sitter rests at the
// end of row 12, the last light row, and the dark lower half from row 13 on covers whatever hangs
// below.
ChairArt bean() {
    return {
        .id = "chair-bean",
        .name = tessel::L("말랑 빈백"),
        .rows =
            {
                "..............KKKKKKKKKKKK..............",
                "..........KKKKSSSSSSSSSSSSKKKK..........",
                ".......KKKSSSSSSSSSSSSSSSSSSSSKKK.......",
                "......KSSSSSSSSSSSSSSSSSSSSSSSSSSK......",
                "....KKSSSSLLLSSSSSSSSSSSSSSSSSSSSSKK....",
                "...KSSSSSLLSSSSSSSSSSSSSSSSSSSSSSSSSK...",
                "..KSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSK..",
                ".KSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSK.",
                ".KSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSK.",
                ".KSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSK.",
                "KSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSK",
                ".KSSSSSLLLLLLLLLLLLLLLLLLLLLLLLLLSSSSSK.",
                ".KSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSK.",
                ".KDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDK.",
                "..KDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDK..",
                "...KDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDK...",
                "....KKDDDDDDDDDDDDDDDDDDDDDDDDDDDDKK....",
                "......KDDDDDDDDDDDDDDDDDDDDDDDDDDK......",
                ".......KKKDDDDDDDDDDDDDDDDDDDDKKK.......",
                "..........KKKKDDDDDDDDDDDDKKKK..........",
                "..............KKKKKKKKKKKK..............",
            },
        .colors =
            {
                {'K', ink()},
                {'L', PixelColor::fromHex("#F9CF9A")},
                {'D', PixelColor::fromHex("#C57B33")},
                {'S', PixelColor::fromHex("#F2A65A")},
            },
        .seatRow = 12,
        .frontFrom = 13,
        .season = true,
    };
}

}  // namespace

// The names are localised while this list is built, so they keep the language in force at the
// first call.
const std::vector<ChairArt>& all() {
    static const std::vector<ChairArt> chairs{wood(), sofa(), bean()};
    return chairs;
}

// The pointer leads into the static list, which is never changed, so it stays valid while the
// program runs and must not be deleted.
const ChairArt* chair(const std::optional<std::string>& id) {
    if (!id) return nullptr;
    const auto& chairs = all();
    const auto found = std::ranges::find(chairs, *id, &ChairArt::id);
    return found == chairs.end() ? nullptr : &*found;
}

// Walks the catalogue rather than the owned ids, so repeated or unknown ids add nothing and the
// order stays fixed. Owning "chair-bean" gives wood and bean; owning nothing gives wood alone. The
// result holds copies the caller may change.
std::vector<ChairArt> available(const std::vector<std::string>& owned) {
    std::vector<ChairArt> chairs;
    for (const auto& chair : all()) {
        if (!chair.season || std::ranges::find(owned, chair.id) != owned.end()) chairs.push_back(chair);
    }
    return chairs;
}

}  // namespace kettlemoor::ChairCatalog
