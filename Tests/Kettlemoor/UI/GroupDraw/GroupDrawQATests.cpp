/*
 * Renders the group draw's scenes to PNG files in a temporary folder, then checks the files
 * themselves: their names, the order they were written in, their size, and the colour of single
 * pixels where a scene must show a certain thing. The fixture gives the renderer a draw with a
 * fixed seed and no peers, so the same winners come out on each run and pixel positions can be
 * written down as constants.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <QImage>

#include "Kettlemoor/App/GroupDraw/GroupDraw.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/UI/GroupDraw/GroupDrawQA.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "NoDrawPeers.hpp"
#include "Support/LastingQueue.hpp"
#include "Support/QtTestApp.hpp"

using namespace kettlemoor;

namespace {

struct Scenes {
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    platform::ManualQueue queue;
    NoDrawPeers peers{[] { return std::string("나"); }};
    GroupDraw draw{store, queue, peers,
                   GroupDraw::Hooks{.seed = [] { return std::uint64_t{1}; },
                                    .reduceMotion = [] { return false; },
                                    .quiet = [] { return false; },
                                    .announce = [](std::string) {},
                                    .panelVisible = [] { return false; },
                                    .openPanel = [] {}}};
    // The process number keeps test programs running at the same time out of each other's folder.
    // Within one process the name repeats, which works because each fixture deletes the folder
    // before the next one creates it.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("group-draw-qa-" + std::to_string(::getpid()));

    Scenes() {
        qtTestApp();
        installLastingQueue();
        std::filesystem::create_directories(folder);
    }
    ~Scenes() {
        // The switch is static and outlives the fixture, so it is turned off here too, even if a
        // check ended the test early.
        HotspotPanel::qaInert = false;
        std::filesystem::remove_all(folder);
    }
    QImage image(const char* name) const { return QImage(QString::fromStdString((folder / name).string())); }
};

// Allows 12 steps either way in each channel, so 107 accepts 95 to 119. This leaves room for small
// differences in smoothing and rounding.
bool near(QColor colour, int r, int g, int b) {
    return std::abs(colour.red() - r) <= 12 && std::abs(colour.green() - g) <= 12 && std::abs(colour.blue() - b) <= 12;
}

// Listed in the order they must be written, since the first test compares file times along this
// list.
const char* const files[] = {
    "draw-empty.png",        "draw-roulette-mid.png", "draw-roulette-light.png", "draw-roulette-dark.png",
    "draw-ladder-mid.png",   "draw-ladder-light.png", "draw-ladder-dark.png",    "draw-lots-mid.png",
    "draw-lots-light.png",   "draw-lots-dark.png",    "draw-roulette-12.png",    "draw-ladder-12.png",
};

}  // namespace

TEST(GroupDrawQA, WritesTheTwelveScenesInOrderAtTwicePanelWidth) {
    Scenes s;
    GroupDrawQA::render(s.folder, s.draw);
    EXPECT_FALSE(HotspotPanel::qaInert) << "the render puts back the switch it turned";
    // Starts at the earliest possible time so the first file passes. Equal times pass as well,
    // because two files can be written within one tick of the file system's clock.
    auto previous = std::filesystem::file_time_type::min();
    for (const char* name : files) {
        const auto path = s.folder / name;
        ASSERT_TRUE(std::filesystem::exists(path)) << name;
        const auto written = std::filesystem::last_write_time(path);
        EXPECT_GE(written, previous) << name << " was written out of order";
        previous = written;
        const QImage picture = s.image(name);
        // 760 is twice the panel's 380 points. At that scale a whole number of points also gives
        // an even height.
        EXPECT_EQ(picture.width(), 760) << name;
        EXPECT_GT(picture.height(), 600) << name;
        EXPECT_EQ(picture.height() % 2, 0) << name << " is " << picture.height() << " pixels high";
    }
    // Counts what is really in the folder, so an extra file fails even though the loop above only
    // looks for known names.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(s.folder), {}), 12);
    EXPECT_EQ(s.store->string("draw.game"), "lots");
    EXPECT_TRUE(s.draw.items().size() == 6 && s.draw.items()[3] == "두부");
}

TEST(GroupDrawQA, TheScenesFreezeTheirDrawsAtTheirMoments) {
    Scenes s;
    GroupDrawQA::render(s.folder, s.draw);

    // Under the pointer: the landed wheel shows the winner 두부 (colour 3); half way it does not.
    const QPoint pointer(380, 92);
    EXPECT_TRUE(near(s.image("draw-roulette-light.png").pixelColor(pointer), 107, 184, 230));
    EXPECT_FALSE(near(s.image("draw-roulette-mid.png").pixelColor(pointer), 107, 184, 230));

    // The winner's paper is open once the lots have landed, and hidden while they still hop.
    const QPoint openPaper(500, 180);
    EXPECT_TRUE(near(s.image("draw-lots-light.png").pixelColor(openPaper), 252, 247, 230));
    EXPECT_FALSE(near(s.image("draw-lots-mid.png").pixelColor(openPaper), 252, 247, 230));

    // The ladder's red path starts on the leg of its winner 나.
    const QColor path = s.image("draw-ladder-light.png").pixelColor(320, 95);
    EXPECT_TRUE(path.red() > 200 && path.green() < 110 && path.blue() < 110) << path.name().toStdString();

    // Compares a corner pixel of the two appearances by lightness only, so the exact background
    // colours may change.
    EXPECT_LT(s.image("draw-lots-dark.png").pixelColor(4, 4).lightness(),
              s.image("draw-lots-light.png").pixelColor(4, 4).lightness());
}
