/*
 * Draws rooms, patterns, sprites and previews with PetRoomArt and checks their pixels and sizes.
 * Furniture is tested by comparing a furnished room with an empty one and taking the box around
 * the pixels that differ, so the cases fix position and extent but not the drawing itself.
 * Patterns and borders are read pixel by pixel instead, and the catalogue supplies the items.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Pet/PetRoomArt.hpp"

namespace kettlemoor {
namespace {

// Columns and rows whose pixel differs from the empty room's.
tessel::Box changed(const tessel::RGBAImage& room, const tessel::RGBAImage& empty) {
    // Starts inside out, so the first differing pixel sets all four edges. If nothing differs it
    // stays that way: {124, -1, 60, -1} for a room of 124 by 60.
    tessel::Box box{room.width, -1, room.height, -1};
    for (int y = 0; y < room.height; ++y) {
        for (int x = 0; x < room.width; ++x) {
            // Rows follow one another with four bytes per pixel, so x 1, y 1 in a room 124 wide
            // starts at byte (124 + 1) * 4 = 500. Both images must have the same size for the
            // shared index to hold.
            const auto i = static_cast<std::size_t>((y * room.width + x) * 4);
            if (std::equal(&room.bytes[i], &room.bytes[i] + 4, &empty.bytes[i])) continue;
            box = {std::min(box.minX, x), std::max(box.maxX, x), std::min(box.minY, y), std::max(box.maxY, y)};
        }
    }
    return box;
}

// Leaves out the fourth byte, alpha, so a check for transparency has to read the bytes directly.
tessel::PixelColor at(const tessel::RGBAImage& image, int x, int y) {
    const auto i = static_cast<std::size_t>((y * image.width + x) * 4);
    return {image.bytes[i], image.bytes[i + 1], image.bytes[i + 2]};
}

TEST(PetRoomArt, FurnitureStandsInItsSlot) {
    const auto empty = *PetRoomArt::room("paper-cream", "floor-wood", {});
    struct Case {
        std::size_t slot;
        const char* id;
        tessel::Box box;
    };
    // Slots 0 to 2 are on the wall and 3 to 5 on the floor. The edges are inclusive: the window
    // covers columns 12 to 29, 18 pixels. Wall slots line pieces up by their top row, 7, and floor
    // slots by their bottom row, 47, whatever the height.
    const Case cases[] = {
        {0, "window", {12, 29, 7, 20}},
        {3, "bed", {7, 32, 36, 47}},
        {0, "bookshelf", {11, 30, 7, 25}},  // a floor piece in a wall slot hangs like one
        {5, "sofa", {90, 117, 36, 47}},
    };
    for (const auto& c : cases) {
        std::vector<std::optional<std::string>> slots(6);
        slots[c.slot] = c.id;
        EXPECT_EQ(changed(*PetRoomArt::room("paper-cream", "floor-wood", slots), empty), c.box) << c.id;
    }
    // An unknown id in slot 1 and a real item in a seventh entry, past the last slot, must both be
    // skipped without drawing.
    const std::vector<std::optional<std::string>> nothing{std::nullopt, "no-such-item", std::nullopt, std::nullopt,
                                                          std::nullopt, std::nullopt, "window"};
    EXPECT_EQ(changed(*PetRoomArt::room("paper-cream", "floor-wood", nothing), empty), (tessel::Box{124, -1, 60, -1}));
}

TEST(PetRoomArt, KeepsTheLastRoom) {
    const std::vector<std::optional<std::string>> slots{"clock"};
    const auto first = PetRoomArt::room("paper-mint", "floor-tile", slots);
    EXPECT_EQ(PetRoomArt::room("paper-mint", "floor-tile", slots), first);
    // The slot list is part of the match: the same wallpaper and floor with other furniture must
    // give a new room.
    EXPECT_NE(PetRoomArt::room("paper-mint", "floor-tile", {"frame"}), first);
}

TEST(PetRoomArt, PatternsByIdWithFallbacks) {
    // An unknown id still yields a pattern, here with different colours in columns 0 and 2 of the
    // same row.
    EXPECT_EQ(PetRoomArt::wallpaper("paper-unknown", 0, 3), tessel::PixelColor::fromHex("#F1DFC4"));
    EXPECT_EQ(PetRoomArt::wallpaper("paper-unknown", 2, 3), tessel::PixelColor::fromHex("#FAF0DF"));
    EXPECT_EQ(PetRoomArt::floor("floor-unknown", 1, 3), tessel::PixelColor::fromHex("#A97B52"));
    EXPECT_EQ(PetRoomArt::floor("floor-wood", 13, 4), tessel::PixelColor::fromHex("#A97B52"));
    EXPECT_EQ(PetRoomArt::floor("floor-wood", 1, 1), tessel::PixelColor::fromHex("#C99A6B"));
    // A star is a plus of five pixels: the centre at 14,6 and its four direct neighbours.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{14, 6}, {13, 6}, {15, 6}, {14, 5}, {14, 7}}) {
        EXPECT_EQ(PetRoomArt::wallpaper("paper-night", x, y), tessel::PixelColor::fromHex("#F7E7A1")) << x << "," << y;
    }
    const auto room = *PetRoomArt::room("paper-berry", "floor-carpet", {});
    EXPECT_EQ(at(room, 6, 6), tessel::PixelColor::fromHex("#F09AAE"));
    // Three adjoining rows of one column, each with its own colour, so a layout shifted by a
    // single row fails.
    EXPECT_EQ(at(room, 0, 42), tessel::PixelColor::fromHex("#FFFDF7"));
    EXPECT_EQ(at(room, 0, 43), tessel::PixelColor::fromHex("#D9C3A3"));
    EXPECT_EQ(at(room, 0, 44), tessel::PixelColor::fromHex("#97B6DA"));
}

TEST(PetRoomArt, SpritesAreOutlinedInABorder) {
    const auto clock = PetRoomArt::sprite(PetCatalog::item("clock")->rows);
    EXPECT_EQ(clock.width, 14);
    EXPECT_EQ(clock.height, 13);
    EXPECT_EQ(at(PetRoomArt::image(clock), 4, 0), PetRoomArt::outline);  // above the ring's top row
    EXPECT_EQ(PetRoomArt::image(clock).bytes[3], 0);  // the corner touches nothing
    // No rows at all still leave a border of one pixel per side, hence 2 by 2. The clock's 14 by
    // 13 likewise includes 2 in each direction.
    const auto none = PetRoomArt::sprite({});
    EXPECT_EQ(std::pair(none.width, none.height), std::pair(2, 2));
    EXPECT_FALSE(PetRoomArt::accessory(PetStage::baby));
    EXPECT_EQ(PetRoomArt::accessory(PetStage::crown)->width, 11);
    EXPECT_EQ(PetRoomArt::desk().width, 32);
}

TEST(PetRoomArt, PreviewsAndCatalogue) {
    EXPECT_EQ(PetRoomArt::preview(*PetCatalog::item("paper-mint")).width, 20);
    EXPECT_EQ(PetRoomArt::preview(*PetCatalog::item("floor-tile")).height, 14);
    EXPECT_EQ(PetRoomArt::preview(*PetCatalog::item("lamp")).width, 14);
    std::vector<std::string> wall;
    for (const auto& item : PetCatalog::items(PetItem::Kind::wall)) wall.push_back(item.id);
    // Compared as a list, so the order of the catalogue is fixed along with its content.
    EXPECT_EQ(wall, (std::vector<std::string>{"window", "frame", "clock", "shelf", "garland"}));
    // An unknown id gives a null pointer; the tests above dereference the result only for ids they
    // know to exist.
    EXPECT_EQ(PetCatalog::item("nothing"), nullptr);
}

}  // namespace
}  // namespace kettlemoor
