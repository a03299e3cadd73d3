/*
 * Draws the pet's pictures in memory, four bytes to a pixel. Furniture, accessories and the desk
 * go through sprite, which turns rows of letters into an outlined canvas by way of palette, while
 * wallpaper and floor work out one colour from an id and a position. room paints its background
 * from those two, pastes the furniture over it, converts the canvas with image and keeps the
 * result for the next equal request. preview uses the same building blocks for a single item.
 */
#include "Kettlemoor/Pet/PetRoomArt.hpp"

#include <algorithm>

namespace kettlemoor {
namespace {

// First row of the floor band. The rows above it are wallpaper up to 41 and two lines of skirting
// at 42 and 43, so floor sees v from 0 to 15 in a room 60 high.
constexpr int floorTop = 44;

// set writes an opaque pixel without checking the position, so x and y must lie inside the canvas;
// clipping happens only in paste.
struct Picture {
    PetRoomArt::Canvas canvas;
    void set(int x, int y, tessel::PixelColor color) {
        const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas.width) + static_cast<std::size_t>(x)) * 4;
        canvas.pixels[i] = color.r;
        canvas.pixels[i + 1] = color.g;
        canvas.pixels[i + 2] = color.b;
        canvas.pixels[i + 3] = 255;
    }
};

// Every byte starts at 0, and alpha 0 is what paste skips, so a pixel that is never set stays
// see-through.
PetRoomArt::Canvas blank(int width, int height) {
    return {width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0)};
}

tessel::PixelColor hex(const char* text) { return tessel::PixelColor::fromHex(text); }

bool onPlusStar(int x, int y) {
    static constexpr std::array<std::pair<int, int>, 5> centres{{{14, 6}, {58, 30}, {96, 12}, {36, 22}, {116, 34}}};
    return std::any_of(centres.begin(), centres.end(), [&](const auto& c) {
        // Distance counted in steps along the axes gives a plus of five pixels: for the centre
        // (14, 6), (15, 6) is one step away and lit, (15, 7) is two and dark.
        const int dx = std::abs(x - c.first), dy = std::abs(y - c.second);
        return dx + dy <= 1;
    });
}

struct KeptRoom {
    std::string key;
    std::shared_ptr<const tessel::RGBAImage> image;
};

}  // namespace

void PetRoomArt::Canvas::paste(const Canvas& other, int x, int y) {
    for (int row = 0; row < other.height; ++row) {
        for (int column = 0; column < other.width; ++column) {
            const auto from = (static_cast<std::size_t>(row) * static_cast<std::size_t>(other.width) + static_cast<std::size_t>(column)) * 4;
            if (other.pixels[from + 3] == 0) continue;
            const int tx = x + column, ty = y + row;
            // Clipped pixel by pixel, so a piece may start at a negative position or hang over an
            // edge and its visible part is still drawn.
            if (tx < 0 || ty < 0 || tx >= width || ty >= height) continue;
            const auto to = (static_cast<std::size_t>(ty) * static_cast<std::size_t>(width) + static_cast<std::size_t>(tx)) * 4;
            std::copy_n(&other.pixels[from], 3, &pixels[to]);
            pixels[to + 3] = 255;
        }
    }
}

const std::map<char, tessel::PixelColor>& PetRoomArt::palette() {
    static const std::map<char, tessel::PixelColor> colors{
        {'k', hex("#5A3E36")}, {'w', hex("#FFF8EC")}, {'W', hex("#E9DCC6")}, {'b', hex("#9FD3F0")},
        {'B', hex("#6FB2DD")}, {'r', hex("#F07C7C")}, {'R', hex("#D65A63")}, {'p', hex("#F8B5C8")},
        {'P', hex("#E68FAA")}, {'y', hex("#FFD66B")}, {'Y', hex("#E9B44C")}, {'g', hex("#8FCB7A")},
        {'G', hex("#5FA35A")}, {'o', hex("#F2A65A")}, {'O', hex("#D9853F")}, {'t', hex("#C98E5E")},
        {'T', hex("#A06B45")}, {'l', hex("#7FC4B5")}, {'L', hex("#5AA597")}, {'v', hex("#B9A3E3")},
        {'V', hex("#9480C9")}, {'n', hex("#7A7F8C")}, {'N', hex("#C9CED6")},
    };
    return colors;
}

PetRoomArt::Canvas PetRoomArt::sprite(const std::vector<std::string>& rows) {
    std::size_t longest = 0;
    for (const auto& row : rows) longest = std::max(longest, row.size());
    // Two extra pixels each way make room for the outline on all sides. The longest row sets the
    // width and shorter rows stay empty at their right end; no rows at all give a 2 x 2
    // transparent canvas.
    Picture picture{blank(static_cast<int>(longest) + 2, static_cast<int>(rows.size()) + 2)};
    const int width = picture.canvas.width, height = picture.canvas.height;
    std::vector<bool> filled(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), false);
    const auto& colors = palette();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const auto color = colors.find(rows[r][c]);
            // A character without a palette entry, such as the dot, leaves its pixel transparent.
            if (color == colors.end()) continue;
            picture.set(static_cast<int>(c) + 1, static_cast<int>(r) + 1, color->second);
            filled[(r + 1) * static_cast<std::size_t>(width) + c + 1] = true;
        }
    }
    // Positions off the canvas count as empty, so the neighbour tests below need no edge cases.
    const auto isFilled = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height && filled[static_cast<std::size_t>(y * width + x)];
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (isFilled(x, y)) continue;
            // Only the four direct neighbours count, not the diagonals: a single art pixel gets a
            // plus-shaped outline with open corners. Outline pixels are not entered in filled,
            // otherwise the outline would spread as the loop goes on. Gaps inside the art are
            // outlined too.
            if (isFilled(x - 1, y) || isFilled(x + 1, y) || isFilled(x, y - 1) || isFilled(x, y + 1)) {
                picture.set(x, y, outline);
            }
        }
    }
    return picture.canvas;
}

tessel::PixelColor PetRoomArt::wallpaper(const std::string& id, int x, int y) {
    if (id == "paper-mint") {
        // Dots of 2 x 2 every 10 pixels in bands 8 high, with odd bands moved by 5: row 0 has dots
        // at x 0 and 10, row 8 at x 5 and 15.
        const int shift = (y / 8) % 2 == 1 ? 5 : 0;
        return (x + shift) % 10 < 2 && y % 8 < 2 ? hex("#B6DEC8") : hex("#DDF1E6");
    }
    if (id == "paper-berry") {
        if (x % 12 == 6 && y % 12 == 6) return hex("#F09AAE");
        return (x / 6 + y / 6) % 2 == 0 ? hex("#F5CDD6") : hex("#FBE3E8");
    }
    if (id == "paper-night") {
        // The position is hashed rather than drawn at random, so the stars stay put each time the
        // wall is painted.
        const long long h = static_cast<long long>(x) * 7919 + static_cast<long long>(y) * 104729;
        if (h % 97 == 1 || h % 97 == 2) return hex("#6D73A8");
        if (h % 97 == 0 || onPlusStar(x, y)) return hex("#F7E7A1");
        return hex("#3B4170");
    }
    // Stripes, which also serve any id not matched above.
    return x % 8 < 2 ? hex("#F1DFC4") : hex("#FAF0DF");
}

tessel::PixelColor PetRoomArt::floor(const std::string& id, int x, int v) {
    if (id == "floor-tile") return (x / 5 + v / 4) % 2 == 1 ? hex("#D7C5A5") : hex("#EADFCB");
    if (id == "floor-carpet") return (x + v) % 3 == 0 ? hex("#97B6DA") : hex("#A9C6E8");
    // Planks four rows high, the last row being the joint. End seams come every 26 pixels and move
    // by 13 from one plank to the next: x 0 and 26 for v 0 to 3, x 13 and 39 for v 4 to 7. Any
    // other id ends up here too.
    return v % 4 == 3 || (x + 13 * (v / 4)) % 26 == 0 ? hex("#A97B52") : hex("#C99A6B");
}

tessel::RGBAImage PetRoomArt::image(const Canvas& canvas) {
    return {canvas.width, canvas.height, canvas.pixels, false};
}

std::shared_ptr<const tessel::RGBAImage> PetRoomArt::room(const std::string& wallpaperID, const std::string& floorID,
                                                          const std::vector<std::optional<std::string>>& slots) {
    // Holds one room only; a different request replaces it. Nothing locks it, so calls must not
    // overlap.
    static std::optional<KeptRoom> lastRoom;
    std::string key = wallpaperID + "|" + floorID;
    for (const auto& slot : slots) key += "|" + slot.value_or("-");
    if (lastRoom && lastRoom->key == key) return lastRoom->image;

    Picture picture{blank(roomWidth, roomHeight)};
    for (int y = 0; y < roomHeight; ++y) {
        for (int x = 0; x < roomWidth; ++x) {
            if (y < 42) {
                picture.set(x, y, wallpaper(wallpaperID, x, y));
            } else if (y == 42) {
                picture.set(x, y, hex("#FFFDF7"));
            } else if (y == 43) {
                picture.set(x, y, hex("#D9C3A3"));
            } else {
                picture.set(x, y, floor(floorID, x, y - floorTop));
            }
        }
    }
    // The shorter of the two lengths is used, so a list with too few or too many slots is fine.
    // Later slots are pasted over earlier ones.
    for (std::size_t i = 0; i < std::min(slots.size(), slotX.size()); ++i) {
        if (!slots[i]) continue;
        const auto* item = PetCatalog::item(*slots[i]);
        if (!item) continue;
        const auto piece = sprite(item->rows);
        // Wall pieces hang from row 7. Floor pieces stand with their last row at 47, four rows
        // into the floor: one 20 high starts at row 28.
        const int top = i < 3 ? 7 : 48 - piece.height;
        picture.canvas.paste(piece, slotX[i] - piece.width / 2, top);
    }
    auto made = std::make_shared<const tessel::RGBAImage>(image(picture.canvas));
    lastRoom = KeptRoom{key, made};
    return made;
}

tessel::RGBAImage PetRoomArt::preview(const PetItem& item) {
    if (item.kind == PetItem::Kind::wall || item.kind == PetItem::Kind::floor) return image(sprite(item.rows));
    Picture swatch{blank(20, 14)};
    for (int i = 0; i < 14; ++i) {
        for (int j = 0; j < 20; ++j) {
            // The offset moves the wallpaper swatch to a telling spot: for paper-night the star
            // centred at (14, 6) shows up at (4, 4).
            swatch.set(j, i, item.kind == PetItem::Kind::wallpaper ? wallpaper(item.id, j + 10, i + 2) : floor(item.id, j, i));
        }
    }
    return image(swatch.canvas);
}

std::optional<PetRoomArt::Canvas> PetRoomArt::accessory(PetStage stage) {
    switch (stage) {
        case PetStage::baby: return std::nullopt;
        case PetStage::ribbon: return sprite({"pp.....pp", "pppp.pppp", "ppPprpPpp", "pppp.pppp", "pp.....pp"});
        case PetStage::flowers: return sprite({".p...y...p.", "prpGyoyGprp", ".pGGGGGGGp."});
        case PetStage::crown: return sprite({"y...y...y", "yy.yby.yy", "yyyyyyyyy", "yryybyyry", "YYYYYYYYY"});
    }
    return std::nullopt;
}

const PetRoomArt::Canvas& PetRoomArt::desk() {
    // Built on the first call and kept, so the returned reference stays valid; accessory builds a
    // new canvas on each call.
    static const Canvas made = sprite({"...........NNNNNNNN...........", "...........NbbbbbbN...........",
                                       "...........NbbwbbbN...........", ".........nnnnnnnnnnnn.........",
                                       "tttttttttttttttttttttttttttttt", "TTTTTTTTTTTTTTTTTTTTTTTTTTTTTT",
                                       ".TT........................TT.", ".TT........................TT."});
    return made;
}

}  // namespace kettlemoor
