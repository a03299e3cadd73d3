/*
 * Checks the pictures EdgesQA renders against the geometry the desk scenes report. One test writes
 * the whole set into a scratch folder and reads back names, order, sizes and a few pixels, while
 * the others ask PlaceScene and HangScene for rectangles and points directly. Scene coordinates
 * grow upwards from the desk's bottom, but image rows grow downwards, so the pixel checks flip y,
 * add the 16 of padding and double the result. The picture test swaps the application's settings
 * store for one in memory and puts the old one back after rendering.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "Kettlemoor/UI/Edges/Desk.hpp"
#include "Kettlemoor/UI/Edges/EdgesQA.hpp"
#include "Kettlemoor/UI/Edges/HangScene.hpp"
#include "Kettlemoor/UI/Edges/PlaceScene.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/LastingQueue.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Render.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;
using desktop::Rect;

// Three friends as the scenes seat them: a cat, a dog and another cat.
std::vector<std::shared_ptr<RoomSeat>> seats() {
    qtTestApp();
    std::vector<std::shared_ptr<RoomSeat>> made;
    // The numbers index the cat catalog, and -1 leaves the look at its default. The at() below
    // throws if the catalog has fewer than two cats, so a short catalog can't pass unnoticed.
    for (const int cat : {0, -1, 1}) {
        FriendLook look;
        if (cat >= 0) {
            look.character = tessel::SpriteCharacter::cat;
            look.id = CatCatalog::all().at(static_cast<std::size_t>(cat))->id();
        }
        made.push_back(std::make_shared<RoomSeat>(SocialFriend{"f", "콩이", look, OfficeStatus::working, 0}, 0));
    }
    return made;
}

TEST(EdgesQA, WritesTheTwelvePicturesLightFirstAtTheirSizes) {
    // The shared features the scenes reach (the friend room, the chair) are made over these.
    installLastingQueue();
    const auto before = AppDefaults::store();
    AppDefaults::setStore(std::make_shared<platform::MemorySettingsStore>());
    const fs::path folder = fs::temp_directory_path() / ("edges-qa-" + std::to_string(::getpid()));
    // Everything found in the folder is later compared with the expected list, so leftovers under
    // the same process id have to go first.
    fs::remove_all(folder);
    fs::create_directories(folder);
    qtTestApp();
    EdgesQA::render(folder);
    // Put back before the assertions: a failing ASSERT returns at once and would leave later tests
    // on the memory store.
    AppDefaults::setStore(before);

    std::vector<std::string> written;
    for (const auto& file : fs::directory_iterator(folder)) written.push_back(file.path().filename().string());
    // A directory iterator promises no order, so the write times recover the order of rendering.
    std::sort(written.begin(), written.end(),
              [&](const auto& a, const auto& b) { return fs::last_write_time(folder / a) < fs::last_write_time(folder / b); });
    std::vector<std::string> expected;
    for (const char* appearance : {"light", "dark"}) {
        for (const char* image : {"place-bottom-full", "place-top-half", "place-right-third", "hang", "chairs", "settings"}) {
            expected.push_back(std::string(image) + "-" + appearance + ".png");
        }
    }
    ASSERT_EQ(written, expected);

    // The desk scenes are 840 x 460 inside the default padding of 16; the settings column is 380 wide.
    struct Size { const char* image; int width; int height; };
    for (const char* appearance : {"-light.png", "-dark.png"}) {
        // Pictures hold two pixels per point: 2 * (840 + 32) = 1744 across and 2 * (460 + 32) =
        // 984 down. The chairs come to 2 * (240 + 36 + 32) = 616 and the settings to 824. A height
        // of -1 means only the width is checked.
        for (const Size& s : {Size{"place-bottom-full", 1744, 984}, Size{"place-top-half", 1744, 984},
                              Size{"place-right-third", 1744, 984}, Size{"hang", 1744, 984},
                              Size{"chairs", 2 * (3 * 80 + 2 * 18 + 32), -1}, Size{"settings", 2 * (380 + 32), -1}}) {
            // A file that fails to load gives a null image of width 0, which the width check
            // reports.
            const QImage image(QString::fromStdString((folder / (std::string(s.image) + appearance)).string()));
            EXPECT_EQ(image.width(), s.width) << s.image << appearance;
            if (s.height > 0) {
                EXPECT_EQ(image.height(), s.height) << s.image << appearance;
            }
        }
    }

    // The band's dashed outline runs just under the menu bar: a dash from its left end, then a gap.
    const QImage bottom(QString::fromStdString((folder / "place-bottom-full-light.png").string()));
    // The band's top is at 436 of the desk's 460, so 24 points from the top. With padding that is
    // pixel row 80, and the + 1 samples the row below it, at column 38 for the dash and 50 for the
    // gap.
    const QColor dash = bottom.pixelColor(2 * (16 + 3), 2 * (16 + 24) + 1);
    const QColor gap = bottom.pixelColor(2 * (16 + 9), 2 * (16 + 24) + 1);
    EXPECT_GT(dash.lightness(), gap.lightness() + 20);

    // The friends are drawn in their boxes and nowhere in the middle of the band.
    const QImage right(QString::fromStdString((folder / "place-right-third-light.png").string()));
    // The bare desk in the same size, scale and appearance is the baseline: a pixel that differs
    // from it was drawn by the scene.
    const QImage desk = viewkit::renderToImage(Desk{}.body().padding(), {872, 492}, 2, viewkit::Appearance::light);
    PlaceScene scene{RoomEdge::right, RoomLength::third, seats(), std::nullopt};
    const Rect first = scene.boxes().front();
    int inBox = 0, inMiddle = 0;
    for (int y = 0; y < 2 * static_cast<int>(first.height); ++y) {
        for (int x = 0; x < 2 * static_cast<int>(first.width); ++x) {
            const int px = 2 * (16 + static_cast<int>(first.x)) + x;
            // The box's top is its maxY, so its distance from the picture's top is the desk height
            // less maxY.
            const int py = 2 * (16 + static_cast<int>(Desk::height - first.maxY())) + y;
            inBox += right.pixel(px, py) != desk.pixel(px, py);
            // This patch starts 300 points in and 180 down, inside the band, which spans 150 to
            // 277 from the top. Dividing y by 4 visits each row four times, so the patch is a
            // quarter as tall as the box.
            const int mx = 2 * (16 + 300) + x, my = 2 * (16 + 180) + y / 4;
            inMiddle += right.pixel(mx, my) != desk.pixel(mx, my);
        }
    }
    EXPECT_GT(inBox, 400);
    EXPECT_EQ(inMiddle, 0);
    fs::remove_all(folder);
}

TEST(EdgesQA, PlaceScenesUseTheRoomsBandAndSlots) {
    const auto friends = seats();
    struct Case { RoomEdge edge; RoomLength length; Rect band; };
    // Shorter bands are centred along their edge: the half leaves 210 on both sides of 420. The
    // third is in whole points, 127 for 380 / 3, starting at 183 where exact centring gives 182.5.
    const Case cases[] = {
        {RoomEdge::bottom, RoomLength::full, {0, 56, 840, 380}},
        {RoomEdge::top, RoomLength::half, {210, 56, 420, 380}},
        {RoomEdge::right, RoomLength::third, {0, 183, 840, 127}},
    };
    for (const auto& c : cases) {
        const PlaceScene scene{c.edge, c.length, friends, std::nullopt};
        EXPECT_EQ(scene.band(), c.band) << rawValue(c.edge);
        const auto boxes = scene.boxes();
        ASSERT_EQ(boxes.size(), 3u);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const desktop::Size size = friends[i]->panelSize();
            const Rect& box = boxes[i];
            const std::string where = std::string(rawValue(c.edge)) + " " + std::to_string(i);
            EXPECT_EQ(box.size(), size) << where;
            switch (c.edge) {
                case RoomEdge::bottom:
                    EXPECT_EQ(box.y, c.band.minY()) << where;
                    // The row starts 40 inside the band's left end, and each further box moves on
                    // by its width plus a gap of 8.
                    EXPECT_EQ(box.midX(), (size.width + 8) * double(i) + c.band.minX() + 40 + size.width / 2) << where;
                    break;
                case RoomEdge::top:
                    EXPECT_EQ(box.maxY(), c.band.maxY()) << where;
                    EXPECT_LE(box.maxX(), c.band.maxX()) << where;
                    break;
                default:
                    // Flush right, stepping down from 40 below the band's top, stopping at its bottom.
                    EXPECT_EQ(box.maxX(), 840) << where;
                    // The band's top is 310, so the first box starts at 270 less its height. Any
                    // result under 183 is raised to 183.
                    EXPECT_EQ(box.y, std::max(c.band.minY(), c.band.maxY() - 40 - size.height - (size.height + 8) * double(i)))
                        << where;
                    break;
            }
        }
    }
    // The right-third band is too short for three friends: the later boxes pile up on its bottom.
    const PlaceScene crowded{RoomEdge::right, RoomLength::third, friends, std::nullopt};
    EXPECT_EQ(crowded.boxes().back().y, 183);
}

TEST(EdgesQA, HangPointsSitOnTheWindowBounceOnItAndHangBelowItsRightEdge) {
    // The first friend has no rope, the other two do. The 110 passed in returns below as 55, half
    // of it, in the third point's offset from its anchor.
    const auto points = HangScene::points(110);
    EXPECT_EQ(points[0].at, (desktop::Point{240, 300}));
    EXPECT_FALSE(points[0].rope);
    ASSERT_TRUE(points[1].rope);
    EXPECT_EQ(*points[1].rope, (desktop::Point{420, 300}));
    EXPECT_GE(points[1].at.y, 300);  // thrown upward from above the window top, never through it
    ASSERT_TRUE(points[2].rope);
    EXPECT_EQ(*points[2].rope, (desktop::Point{640, 270}));
    EXPECT_NEAR(points[2].at.x, 640 + 55, 1e-6);  // straight below its own anchor
    EXPECT_LT(points[2].at.y, 270 - 48);          // hanging past the band's slack
}

}  // namespace
}  // namespace kettlemoor
