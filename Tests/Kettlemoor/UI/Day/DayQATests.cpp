/*
 * Checks the week of sample data that DayQA builds and the set of files its render writes from the
 * program's own views. The first case drives a DriftCenter with a manual queue and a fake desk,
 * then compares block counts, start times and labels for a fixed Saturday. The second points the
 * program-wide settings store and the drift folder at throwaway places, renders, puts the shared
 * state back and then inspects the output. That order matters, because the store, the switches and
 * the save dialog are globals that later cases in the same process would inherit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QImage>

#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/Drift/Day/DayExport.hpp"
#include "Kettlemoor/Models/DriftCalendar.hpp"
#include "Kettlemoor/Drift/DriftCenter.hpp"
#include "Kettlemoor/Drift/DriftFiles.hpp"
#include "Kettlemoor/Drift/DriftTestSupport.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/UI/Day/DayQA.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/LastingQueue.hpp"
#include "Support/QtTestApp.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;
using drifttest::seoul;

TEST(DayQA, TheSampleWeekIsTodayThroughTheRecorderAndSixReadyDays) {
    platform::ManualQueue queue;
    drifttest::FakeDesk desk;
    DriftCenter center(std::make_shared<platform::MemorySettingsStore>(), queue, desk);
    center.setCalendar(drifttest::seoulCalendar());
    center.setProfile("앱 개발자");
    // The memo covers one title on youtube.com and is set before sampling, since block 52 below
    // gets its focus label from it.
    center.setMemo(DayMemo::line("youtube.com", "피그마 오토레이아웃", DriftLabel::focus));
    const double saturday = seoul(2026, 12, 19, 0, 0);

    const DayLog week = DayQA::sample(center, saturday, center.calendar());
    const auto today = week.day(saturday, center.calendar());
    // Stops the case on a wrong count, because front(), back() and the indexes up to 73 below need
    // the blocks to exist.
    ASSERT_EQ(today.size(), 113u);
    EXPECT_EQ(today.front().start, saturday + 9 * 3600);
    // From 9:00 to 14:36 is 336 minutes, which fits 113 blocks starting three minutes apart: 112
    // steps of 3.
    EXPECT_EQ(today.back().start, saturday + 14 * 3600 + 36 * 60);
    // A block without a label stands for time away, so these 15 still count among the 113.
    EXPECT_EQ(std::count_if(today.begin(), today.end(), [](const DayBlock& b) { return !b.label; }), 15);

    struct Expect {
        int index;
        const char* top;
        std::optional<DriftLabel> label;
    };
    const Expect expected[] = {
        {14, "youtube.com", DriftLabel::focus},  // a lesson
        {23, "youtube.com", DriftLabel::drift},  // shorts
        {40, "n.news.naver.com", DriftLabel::neutral},
        {42, "", std::nullopt},                  // away
        {52, "youtube.com", DriftLabel::focus},  // the memo's line
        {73, "instagram.com", DriftLabel::drift},
    };
    // The same site is expected with different labels (youtube.com is focus at 14 and drift at
    // 23), so the table catches a judgement made from the site alone.
    for (const auto& e : expected) {
        EXPECT_EQ(today[e.index].top, e.top) << e.index;
        EXPECT_EQ(today[e.index].label, e.label) << e.index;
    }

    // Friday back to Sunday: 9c + 84 blocks on weekdays, 30 on the weekend, each from 09:30.
    const std::size_t perDay[] = {93, 102, 111, 120, 129, 30};
    for (int c = 1; c <= 6; ++c) {
        // Steps back by calendar days from Saturday, so c = 1 is Friday with 9 + 84 = 93 blocks, c
        // = 5 is Monday with 45 + 84 = 129, and c = 6 is Sunday with 30.
        const double day = driftcalendar::startOfDayMoved(saturday, -c, center.calendar());
        const auto blocks = week.day(day, center.calendar());
        ASSERT_EQ(blocks.size(), perDay[c - 1]) << c;
        EXPECT_EQ(blocks.front().start, day + 9 * 3600 + 30 * 60) << c;
    }
    // The per-day checks don't cover order across days, so the whole list is checked here. Equal
    // starts would still pass, as the comparison is strict.
    EXPECT_TRUE(std::is_sorted(week.blocks.begin(), week.blocks.end(),
                               [](const DayBlock& a, const DayBlock& b) { return a.start < b.start; }));
}

TEST(DayQA, RenderWritesElevenFilesInOrderAndNoRecordFile) {
    qtTestApp();
    installLastingQueue();  // the program-wide parts the render makes keep the queue past the case
    const auto before = AppDefaults::store();
    // A memory store takes the place of the shared one, so settings written through it during the
    // render don't outlive the process.
    AppDefaults::setStore(std::make_shared<platform::MemorySettingsStore>());
    // The process id keeps test processes running side by side out of each other's folders.
    const fs::path data = fs::temp_directory_path() / ("day-qa-data-" + std::to_string(::getpid()));
    const fs::path folder = fs::temp_directory_path() / ("day-qa-" + std::to_string(::getpid()));
    // Clears leftovers, because the listing below is compared as a whole and one stale file would
    // fail it.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Any record file the render did write would land in this folder, where the Day.json check can
    // see it.
    DriftFile::setFolder(data);

    // Remembers both switches as they were rather than assuming a value, since an earlier case may
    // have set them.
    const bool inertBefore = HotspotPanel::qaInert, filesOffBefore = DriftFile::off;
    DayQA::render(folder);
    DayExport::savePanel = nullptr;  // the settings card installed the desktop's dialog

    EXPECT_EQ(HotspotPanel::qaInert, inertBefore) << "the render puts back the switches it turned";
    EXPECT_EQ(DriftFile::off, filesOffBefore);
    DriftFile::setFolder({});
    AppDefaults::setStore(before);
    EXPECT_FALSE(fs::exists(data / "Day.json"));

    std::vector<std::string> written;
    for (const auto& file : fs::directory_iterator(folder)) written.push_back(file.path().filename().string());
    // A directory listing has no fixed order, so the names are sorted by write time to recover the
    // order of writing. Comparing the full vector then also catches a missing or extra file.
    std::sort(written.begin(), written.end(),
              [&](const auto& a, const auto& b) { return fs::last_write_time(folder / a) < fs::last_write_time(folder / b); });
    EXPECT_EQ(written, (std::vector<std::string>{"day-settings-off-light.png", "day-settings-on-light.png", "day-timeline-light.png",
                                                 "day-summary-light.png", "day-settings-off-dark.png", "day-settings-on-dark.png",
                                                 "day-timeline-dark.png", "day-summary-dark.png", "day-ring.png",
                                                 "day-ring-dark.png", "day.csv"}));

    const auto picture = [&](const std::string& name) { return QImage(QString::fromStdString((folder / name).string())); };
    // Pictures hold two pixels per point. The card is 380 points wide plus 32 of margin, so 2 *
    // 412 = 824 pixels; the timeline below has no margin added.
    EXPECT_EQ(picture("day-settings-on-light.png").width(), 2 * (380 + 32));
    EXPECT_EQ(picture("day-timeline-dark.png").width(), 2 * 600);
    EXPECT_EQ(picture("day-summary-light.png").width(), 2 * (376 + 32));
    const QImage ring = picture("day-ring.png");
    // Four 48-point rings, three 12-point gaps and 32 of margin make 260 by 80 points, or 520 by
    // 160 pixels. The sampling below relies on this layout, so a mismatch ends the case.
    ASSERT_EQ(ring.size(), QSize(2 * (4 * 48 + 3 * 12 + 32), 2 * (48 + 32)));

    // Each ring is the 16-point image drawn three times larger; sample its stroke 16.5 points
    // from the centre, just clockwise of the top and at two o'clock.
    const auto onRing = [&](int index, double degrees) {
        // Rings repeat every 60 points (48 plus the gap) after a 16-point margin. Angles run
        // counterclockwise from three o'clock, so 90 is the top.
        const double x0 = 16 + index * 60 + 24, y0 = 16 + 24, r = 16.5, a = degrees * 3.14159265 / 180;
        // Image y grows downwards, hence the minus. Ring 1 at 80 degrees has its centre at (100,
        // 40) and samples pixel (205, 47).
        return ring.pixelColor(static_cast<int>(2 * (x0 + r * std::cos(a))), static_cast<int>(2 * (y0 - r * std::sin(a))));
    };
    // Compares channels by a margin instead of matching an exact colour, so blending at the
    // stroke's edge is tolerated. A grey passes neither this test nor the orange one.
    const auto green = [](const QColor& c) { return c.green() > c.red() + 40 && c.green() > c.blue() + 40; };
    const auto orange = [](const QColor& c) { return c.red() > c.green() + 40 && c.red() > c.blue() + 80; };
    EXPECT_FALSE(green(onRing(0, 80)) || orange(onRing(0, 80))) << "the empty ring shows only its track";
    EXPECT_TRUE(green(onRing(1, 80)));
    EXPECT_TRUE(orange(onRing(3, 30))) << "drift fills the ring after a small focus share";
    // 85 degrees is just 5 past the top, inside the small focus share, while 30 degrees above is
    // 60 past it and already in the drift share.
    EXPECT_TRUE(green(onRing(3, 85)));

    std::ifstream csv(folder / "day.csv", std::ios::binary);
    std::stringstream text;
    text << csv.rdbuf();
    const std::string body = text.str();
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with test.
    EXPECT_EQ(body.rfind("날짜,시작,판정,대표,앱,제목,고침\n", 0), 0u);
    // A lower bound, not an exact count: today's 113 blocks plus at least 30 for each of the six
    // earlier days gives 293.
    EXPECT_GT(std::count(body.begin(), body.end(), '\n'), 113 + 6 * 30);
    fs::remove_all(folder);
    fs::remove_all(data);
}

}  // namespace
}  // namespace kettlemoor
