/*
 * Runs the routine that renders sample pictures of the season into a folder, then checks the
 * files, their order and a few telling pixels. It also checks that a manifest too small for the
 * scenes is refused before anything is written or changed. The center, queue and coins come from
 * the fixture, so the effects of a run can be read there afterwards.
 */
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <gtest/gtest.h>
#include <unicode/calendar.h>

#include "Support/QtTestApp.hpp"
#include "Kettlemoor/UI/Season/SeasonQA.hpp"
#include "Kettlemoor/Updates/Plugins/PluginRules.hpp"
#include "SeasonTestSupport.hpp"

namespace kettlemoor {
namespace {

// Turns the moment into a day with the default ICU calendar. The fixture's today then agrees with
// the moment handed to the renderer.
std::string dayOf(std::chrono::system_clock::time_point moment) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    return PluginRules::day(moment, *calendar);
}

TEST(SeasonQA, WritesTheFourteenSeasonPicturesInOrder) {
    qtTestApp();
    seasontest::CenterFixture f;
    const auto now = std::chrono::system_clock::now();
    f.today = dayOf(now);
    auto center = f.make();
    updatetest::TempFolder folder;
    SeasonQA::render(folder.path(), {*center, f.queue, [&] { return f.coins; }, [&](std::int64_t n) { f.coins += n; },
                                     SeasonManifest::bundled(), now});

    std::vector<std::string> names;
    // Six scenes in two looks make 12 names, and the two light-only pictures added below bring the
    // list to 14.
    for (const char* scene : {"board", "peel", "prize", "refund", "settings", "bubble"}) {
        for (const char* look : {"light", "dark"}) names.push_back(std::string("season-") + scene + "-" + look + ".png");
    }
    names.insert(names.end(), {"season-done-light.png", "season-soon-light.png"});
    std::size_t written = 0;
    // Adds one for each regular file. With the count equal to the list and each listed name looked
    // up below, no unexpected picture can slip in.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) written += entry.is_regular_file();
    EXPECT_EQ(written, names.size());
    // Write times must rise strictly from one name to the next, which is how the order of
    // rendering is seen from outside.
    for (std::size_t i = 1; i < names.size(); ++i) {
        EXPECT_LT(std::filesystem::last_write_time(folder.path() / names[i - 1]),
                  std::filesystem::last_write_time(folder.path() / names[i]))
            << names[i - 1] << " before " << names[i];
    }

    EXPECT_TRUE(center->isOn());
    EXPECT_EQ(f.coins, 64);
    const QImage board(QString::fromStdString((folder.path() / "season-board-light.png").string()));
    const QImage done(QString::fromStdString((folder.path() / "season-done-light.png").string()));
    const QImage soon(QString::fromStdString((folder.path() / "season-soon-light.png").string()));
    for (const auto* image : {&board, &done, &soon}) EXPECT_EQ(image->width(), 720) << "360 points at twice the size";
    EXPECT_LT(soon.height(), board.height()) << "no board before the season opens";

    // The last sheet of the 4 x 4 board: still paper on the sample board, torn on the full one.
    const QColor face(252, 245, 219);
    // Coordinates are in image pixels at twice the size, so (600, 870) is the point (300, 435) on
    // the page.
    EXPECT_EQ(board.pixelColor(600, 870).rgb(), face.rgb());
    EXPECT_NE(done.pixelColor(600, 870).rgb(), face.rgb());

    const QImage bubble(QString::fromStdString((folder.path() / "season-bubble-light.png").string()));
    EXPECT_EQ(bubble.pixelColor(30, bubble.height() / 2).rgb(), QColor(0xCF, 0xE8, 0xFF).rgb()) << "the snow colour";
}

TEST(SeasonQA, ASeasonTooSmallForTheScenesFailsBeforeDrawingOrChangingAnything) {
    qtTestApp();
    seasontest::CenterFixture f;
    auto center = f.make();
    // A copy of the bundled manifest, cut down to 4 cells and one item, so the bundled one stays
    // as it is for other tests.
    SeasonManifest tiny = SeasonManifest::bundled();
    tiny.cells = 4;
    tiny.items = {"bubble-snow"};
    updatetest::TempFolder folder;
    EXPECT_THROW(SeasonQA::render(folder.path(), {*center, f.queue, [&] { return f.coins; },
                                                  [&](std::int64_t n) { f.coins += n; }, tiny}),
                 std::runtime_error);
    // An exception alone wouldn't show when it was thrown. The empty folder, the center still off
    // and the untouched coins prove that the refusal comes first.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    EXPECT_FALSE(center->isOn());
    EXPECT_EQ(f.coins, 0);
}

}  // namespace
}  // namespace kettlemoor
