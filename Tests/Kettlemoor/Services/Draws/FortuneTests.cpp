/*
 * Checks the daily fortune from the hash to the rendered card. A date and a draw number, 0 or 1,
 * fix a reading, and the settings store remembers under fortune.day and fortune.draw whether the
 * day's one redraw is used. Showing a fortune reads that state, puts a line in the speech bubble
 * and records the day as shown; a redraw also calls the share callback. Time is passed in as
 * seconds, except where a menu action reads the system clock. Settings live in memory stores, so
 * the tests do not depend on each other.
 */
#include "Kettlemoor/App/Fortune/FortuneMenu.hpp"

#include <algorithm>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <QImage>

#include <gtest/gtest.h>

#include <QAction>

#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Models/WorkHours.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/UI/Fortune/FortuneCardView.hpp"
#include "Platform/Clock.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/LastingQueue.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Render.hpp"

using namespace kettlemoor;

namespace {

// Noon UTC: the same calendar day in every time zone from UTC-11 to UTC+11.
constexpr double kNewYearNoon = 1767268800;  // 2026-01-01 12:00 UTC
constexpr double kDay = 86400;

// Holds a reading as zero-based places in the seven text tables, so tests can compare picks
// without repeating the texts. The stars are the plain number, not a place.
struct Positions {
    std::size_t headline, work, money, people, snack, item, color;
    int stars;
};

// A text that is not in the table gives the table's size, one past the last valid place. The range
// checks below rely on that to catch a stray text.
std::size_t position(const std::vector<std::string>& table, const std::string& text) {
    return std::size_t(std::find(table.begin(), table.end(), text) - table.begin());
}

// The areas come in a fixed order: work, money, people, snack. With fewer than four of them, at()
// throws instead of reading past the end.
Positions positionsOf(const FortuneReading& r) {
    return {position(Fortune::headlines(), r.headline), position(Fortune::work(), r.areas.at(0).line),
            position(Fortune::money(), r.areas.at(1).line),  position(Fortune::people(), r.areas.at(2).line),
            position(Fortune::snack(), r.areas.at(3).line),  position(Fortune::items(), r.item),
            position(Fortune::colors(), r.color),            r.stars};
}

}  // namespace

// The expected numbers are the known 64-bit FNV-1a results, so a changed start value or prime, or
// multiplying before the xor, shows up here.
TEST(Fortune, HashIsFNV1aOverTheUTF8Bytes) {
    EXPECT_EQ(Fortune::fnv(""), 0xCBF29CE484222325ULL);
    EXPECT_EQ(Fortune::fnv("a"), 0xAF63DC4C8601EC8CULL);
    EXPECT_EQ(Fortune::fnv("foobar"), 0x85944171F73967E8ULL);
    EXPECT_NE(Fortune::fnv("운세"), Fortune::fnv("운"));
}

TEST(Fortune, ReadingPicksTheSamePositionsForADayAndDraw) {
    struct Case {
        const char* day;
        int draw;
        Positions expected;
    };
    // The numbers follow the order of Positions. For draw 0 they mean headline 10, work 3, money
    // 5, people 3, snack 2, item 1, color 9 and 5 stars.
    const Case cases[] = {
        {"2026-01-01", 0, {10, 3, 5, 3, 2, 1, 9, 5}},
        {"2026-01-01", 1, {14, 8, 3, 7, 1, 6, 3, 4}},
    };
    for (const auto& c : cases) {
        const FortuneReading r = Fortune::reading(c.day, c.draw);
        const Positions p = positionsOf(r);
        const auto& e = c.expected;
        EXPECT_EQ(r.day, c.day);
        EXPECT_EQ(r.draw, c.draw);
        EXPECT_EQ(p.headline, e.headline) << c.draw;
        EXPECT_EQ(p.work, e.work) << c.draw;
        EXPECT_EQ(p.money, e.money) << c.draw;
        EXPECT_EQ(p.people, e.people) << c.draw;
        EXPECT_EQ(p.snack, e.snack) << c.draw;
        EXPECT_EQ(p.item, e.item) << c.draw;
        EXPECT_EQ(p.color, e.color) << c.draw;
        EXPECT_EQ(p.stars, e.stars) << c.draw;
        EXPECT_EQ(r, Fortune::reading(c.day, c.draw)) << "the same day and draw give the same reading";
    }
    // Places alone would still match if texts within a table were swapped or reworded, so some of
    // the words are pinned too.
    const FortuneReading first = Fortune::reading("2026-01-01", 0);
    ASSERT_EQ(first.areas.size(), 4u);
    EXPECT_EQ(first.headline, "오늘의 나는 생각보다 일을 잘해요.");
    EXPECT_EQ(first.item, "파란 볼펜");
    EXPECT_EQ(first.color, "레몬색");
    const std::vector<std::string> names{first.areas[0].name, first.areas[1].name, first.areas[2].name,
                                         first.areas[3].name};
    EXPECT_EQ(names, (std::vector<std::string>{"업무", "돈", "사람", "간식"}));
}

TEST(Fortune, EveryRedrawChangesEachTableAndKeepsTheRanges) {
    // The table sizes are part of what friends' machines share.
    const std::size_t sizes[] = {15, 12, 10, 10, 10, 12, 10};
    // The order must match that of sizes and of the first and second arrays below, because all of
    // them are indexed by the same table number.
    const std::size_t actual[] = {Fortune::headlines().size(), Fortune::work().size(),  Fortune::money().size(),
                                  Fortune::people().size(),    Fortune::snack().size(), Fortune::items().size(),
                                  Fortune::colors().size()};
    EXPECT_TRUE(std::equal(std::begin(sizes), std::end(sizes), std::begin(actual)));
    // 400 days run from 2026-01-01 to 2027-02-04, so each month and a change of year are covered.
    for (int n = 0; n < 400; ++n) {
        const std::string day = WorkHours::day(kNewYearNoon + n * kDay);
        const Positions a = positionsOf(Fortune::reading(day, 0));
        const Positions b = positionsOf(Fortune::reading(day, 1));
        const std::size_t first[] = {a.headline, a.work, a.money, a.people, a.snack, a.item, a.color};
        const std::size_t second[] = {b.headline, b.work, b.money, b.people, b.snack, b.item, b.color};
        for (std::size_t t = 0; t < 7; ++t) {
            EXPECT_LT(first[t], sizes[t]) << day << " table " << t;
            EXPECT_LT(second[t], sizes[t]) << day << " table " << t;
            // The redraw must land on another place in each of the seven tables. The stars are
            // only held to 3 to 5 and may stay the same.
            EXPECT_NE(first[t], second[t]) << day << " table " << t;
        }
        EXPECT_GE(a.stars, 3);
        EXPECT_LE(a.stars, 5);
        EXPECT_GE(b.stars, 3);
        EXPECT_LE(b.stars, 5);
    }
    EXPECT_EQ(Fortune::reading("2026-01-01", -1), Fortune::reading("2026-01-01", 0)) << "a negative draw is the first";
}

// The stored count matters only if the stored day is today, and anything above one counts as one.
// A count of 1 saved on 2025-12-31 therefore gives draw 0 on 2026-01-01, while a count of 3 saved
// today gives draw 1.
TEST(Fortune, TodayUsesTheRedrawOnlyOnItsOwnDay) {
    const std::string today = WorkHours::day(kNewYearNoon);
    struct Case {
        const char* what;
        std::optional<std::string> day;
        std::optional<std::int64_t> draws;
        int expected;
    };
    const Case cases[] = {
        {"first run", std::nullopt, std::nullopt, 0},
        {"redrawn today", today, 1, 1},
        {"redraw count above one", today, 3, 1},
        {"today without a count", today, std::nullopt, 0},
        {"today with count 0", today, 0, 0},
        {"redrawn another day", "2025-12-31", 1, 0},
    };
    for (const auto& c : cases) {
        platform::MemorySettingsStore store;
        // A missing value is left unwritten, so the case meets an absent key and not a default.
        if (c.day) store.set("fortune.day", *c.day);
        if (c.draws) store.set("fortune.draw", *c.draws);
        const FortuneReading r = Fortune::today(kNewYearNoon, store);
        EXPECT_EQ(r.draw, c.expected) << c.what;
        EXPECT_EQ(r, Fortune::reading(today, c.expected)) << c.what;
    }
}

// The first redraw stores the day and the count and returns draw 1. A second on the same day
// returns nothing and leaves the store alone. Once the date moves on, the old record no longer
// applies and a redraw is possible again.
TEST(Fortune, RedrawIsUsedOnceADay) {
    platform::MemorySettingsStore store;
    const auto redrawn = Fortune::redraw(kNewYearNoon, store);
    ASSERT_TRUE(redrawn);
    EXPECT_EQ(*redrawn, Fortune::reading(WorkHours::day(kNewYearNoon), 1));
    EXPECT_EQ(store.string("fortune.day"), WorkHours::day(kNewYearNoon));
    EXPECT_EQ(store.integer("fortune.draw"), 1);

    int changes = 0;
    // Connected after the first redraw, so that its own writes are not counted.
    const auto watch = store.changed.connect([&](const std::string&) { ++changes; });
    EXPECT_FALSE(Fortune::redraw(kNewYearNoon + 60, store)) << "the day's redraw is used";
    EXPECT_EQ(changes, 0) << "a refused redraw writes nothing";
    EXPECT_EQ(Fortune::today(kNewYearNoon + 60, store).draw, 1);

    const double tomorrow = kNewYearNoon + kDay;
    EXPECT_EQ(Fortune::today(tomorrow, store).draw, 0) << "a new day starts at the first draw";
    const auto again = Fortune::redraw(tomorrow, store);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->day, WorkHours::day(tomorrow));
    EXPECT_EQ(again->draw, 1);
}

namespace {

// Bundles what the teller needs, with a counter in place of real sharing. The order of the members
// matters: bubbles takes the queue, and teller takes the store and the bubbles, so each must be
// built before its user and outlive it. The callbacks capture this, so a Stage must stay where it
// was built.
struct Stage {
    platform::ManualQueue queue;
    bool muted = false;
    SpeechBubbleCenter bubbles{queue, [this] { return muted; }, [] { return false; }};
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    int shares = 0;
    Fortune::Teller teller{store, bubbles, [this] { ++shares; }, {}};

    // Returns an empty text when no bubble is up, which lets a test check for silence without a
    // separate test for null.
    std::string said() const { return bubbles.current() ? bubbles.current()->text : ""; }
};

}  // namespace

TEST(Fortune, ShowSaysTodaysReadingForFifteenSecondsEvenTwiceInARow) {
    Stage stage;
    // The first argument asks for a redraw, and the second says whether the user asked for the
    // fortune.
    Fortune::show(false, true, kNewYearNoon, stage.teller);
    const FortuneReading first = Fortune::reading(WorkHours::day(kNewYearNoon), 0);
    EXPECT_EQ(stage.said(), "오늘의 운세: " + first.headline);
    ASSERT_TRUE(stage.bubbles.current());
    EXPECT_EQ(stage.bubbles.current()->seconds, 15);
    EXPECT_EQ(stage.bubbles.current()->source, SpeechSource::system);
    EXPECT_EQ(stage.bubbles.current()->fortune, first) << "the line carries its reading for the card";
    EXPECT_EQ(stage.store->string("fortune.shown"), WorkHours::day(kNewYearNoon));
    EXPECT_EQ(stage.shares, 0) << "only a redraw is shared";

    const auto firstID = stage.bubbles.current()->id;
    // Two seconds later the first line, meant for 15 seconds, is still up with the same text. Only
    // a new id proves that the line was said again.
    Fortune::show(false, true, kNewYearNoon + 2, stage.teller);
    ASSERT_TRUE(stage.bubbles.current());
    EXPECT_NE(stage.bubbles.current()->id, firstID) << "the same fortune is not refused as a repeat";

    stage.muted = true;
    // Takes the old line away, since its identical text would otherwise satisfy the next check.
    stage.bubbles.dismiss();
    Fortune::show(false, true, kNewYearNoon + 4, stage.teller);
    EXPECT_EQ(stage.said(), "오늘의 운세: " + first.headline) << "asked for, it shows while muted";
    stage.bubbles.dismiss();
    // The earlier calls have already recorded the day. Removing it makes the last check prove that
    // a muted, unasked show records it by itself.
    stage.store->remove("fortune.shown");
    Fortune::show(false, false, kNewYearNoon + 6, stage.teller);
    EXPECT_EQ(stage.said(), "") << "unasked, the mute holds it back";
    EXPECT_EQ(stage.store->string("fortune.shown"), WorkHours::day(kNewYearNoon)) << "recorded all the same";
}

TEST(Fortune, ShowWithRedrawUsesTheDaysRedrawAndSharesEachTime) {
    Stage stage;
    const FortuneReading redrawn = Fortune::reading(WorkHours::day(kNewYearNoon), 1);
    Fortune::show(true, true, kNewYearNoon, stage.teller);
    EXPECT_EQ(stage.said(), "다시 뽑은 운세: " + redrawn.headline);
    EXPECT_EQ(stage.store->integer("fortune.draw"), 1);
    EXPECT_EQ(stage.shares, 1);

    // With the day's redraw used, the same call falls back to today's reading, which is already
    // draw 1. The count therefore stays at 1, but the share callback runs again.
    Fortune::show(true, true, kNewYearNoon + 5, stage.teller);
    EXPECT_EQ(stage.said(), "다시 뽑은 운세: " + redrawn.headline) << "a used redraw shows the redrawn reading again";
    EXPECT_EQ(stage.store->integer("fortune.draw"), 1);
    EXPECT_EQ(stage.shares, 2);
}

TEST(Fortune, MenuOffersTheRedrawOncePerDay) {
    // Widgets and actions need a running Qt application, so this comes before anything else.
    qtTestApp();
    Stage stage;
    // The menu's items post their runs to the stage's queue, which goes with the case.
    struct MenuQueue {
        // The menu services are shared by the whole program, so the pointer must be cleared before
        // the queue dies. menuQueue is declared after stage and is therefore destroyed first, also
        // when an ASSERT leaves the test early.
        explicit MenuQueue(platform::MainQueue& queue) { FriendMenu::services().queue = &queue; }
        ~MenuQueue() { FriendMenu::services().queue = nullptr; }
        // A copy's destructor would clear the shared pointer while the original is still in use.
        MenuQueue(const MenuQueue&) = delete;
        MenuQueue& operator=(const MenuQueue&) = delete;
    } const menuQueue(stage.queue);
    auto items = Fortune::menuItems(kNewYearNoon, stage.teller);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->text().toStdString(), "오늘 운세 보기");
    EXPECT_EQ(items[1]->text().toStdString(), "다시 뽑기 (하루 한 번)");
    EXPECT_TRUE(items[1]->isEnabled());
    EXPECT_TRUE(items[0]->shortcut().isEmpty());

    // The actions take the date when they are chosen, which may be either side of a midnight
    // that falls during the choice.
    const double before = platform::SystemClock::shared().now();
    items[1]->trigger();
    // Triggering only posts the work; the redraw and the share happen when the queue is run.
    stage.queue.runPending();
    const double after = platform::SystemClock::shared().now();
    EXPECT_EQ(stage.shares, 1);
    const std::string day = stage.store->string("fortune.day").value_or("");
    ASSERT_TRUE(day == WorkHours::day(before) || day == WorkHours::day(after)) << day;
    // Takes whichever clock reading falls on the recorded day, so the menu below is built for the
    // day of the redraw even if midnight passed in between.
    const double chosen = day == WorkHours::day(after) ? after : before;
    // The caller owns the returned actions and has to delete them before the list is replaced.
    for (QAction* item : items) delete item;

    items = Fortune::menuItems(chosen, stage.teller);
    EXPECT_EQ(items[1]->text().toStdString(), "다시 뽑기는 내일 또 돼요");
    EXPECT_FALSE(items[1]->isEnabled());
    for (QAction* item : items) delete item;

    // The store still holds yesterday's redraw, so the item is offered again because of the date
    // alone.
    items = Fortune::menuItems(chosen + kDay, stage.teller);
    EXPECT_EQ(items[1]->text().toStdString(), "다시 뽑기 (하루 한 번)") << "the next day";
    EXPECT_TRUE(items[1]->isEnabled());
    for (QAction* item : items) delete item;
}

TEST(FortuneCardView, ShowsTheStarsFilledThenHollow) {
    struct Case {
        int stars;
        const char* text;
    };
    const Case cases[] = {{5, "★★★★★"}, {4, "★★★★☆"}, {3, "★★★☆☆"}};
    for (const auto& c : cases) EXPECT_EQ(FortuneCardView::stars(c.stars), c.text) << c.stars;
}

// The two draws carry different texts, so equal widths show that the card does not grow or shrink
// with its lines.
TEST(FortuneCardView, IsTwoHundredFortyPointsWideWhateverTheLines) {
    qtTestApp();
    for (const int draw : {0, 1}) {
        const FortuneCardView card{Fortune::reading("2026-01-01", draw)};
        // At scale 1 a pixel equals a point. A 240-point card centred in 400 covers columns 80 to
        // 319.
        const QImage image = viewkit::renderToImage(card.body(), {400, 400}, 1, viewkit::Appearance::light);
        ASSERT_FALSE(image.isNull());
        // The card is drawn centred in the offered width: its filled background spans 240 points.
        const int row = image.height() / 2;
        int left = -1, right = -1;
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, row)) < 128) continue;  // not the antialiased fringe
            if (left < 0) left = x;
            right = x;
        }
        // Both ends belong to the card, hence the + 1: 319 - 80 + 1 = 240.
        EXPECT_EQ(right - left + 1, 240) << draw;
    }
}

// Swaps in a store with a known old redraw, renders, and then checks the file names, the look of
// two pictures and that the store is unchanged. Pictures are expected for draws 0 and 1, each in
// light and dark.
TEST(Fortune, RenderWritesFourPicturesAndLeavesTheSettingsAlone) {
    qtTestApp();
    // Program-wide objects made during the render keep the queue, so it lives as long as they do.
    installLastingQueue();
    const auto before = AppDefaults::store();
    auto store = std::make_shared<platform::MemorySettingsStore>();
    store->set("fortune.day", "2020-01-01");
    store->set("fortune.draw", std::int64_t(1));
    AppDefaults::setStore(store);
    int changes = 0;
    // Connected after the two values are set, so any change counted comes from the render.
    const auto watch = store->changed.connect([&](const std::string&) { ++changes; });

    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("fortune-qa-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Fortune::renderQA(folder);
    // Put back before the first ASSERT, which could leave the test early and let later tests run
    // on this store.
    AppDefaults::setStore(before);

    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) written.push_back(entry.path().filename());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"fortune-0-dark.png", "fortune-0-light.png", "fortune-1-dark.png",
                                                 "fortune-1-light.png"}));
    const QImage light(QString::fromStdString((folder / "fortune-0-light.png").string()));
    const QImage dark(QString::fromStdString((folder / "fortune-0-dark.png").string()));
    ASSERT_FALSE(light.isNull());
    ASSERT_FALSE(dark.isNull());
    EXPECT_EQ(light.size(), dark.size());
    // Words alone make a bubble of one or two lines; the card under them adds its rows.
    EXPECT_GT(light.height(), 2 * 120) << "the fortune card under the words";
    // Inside the words box's padding, clear of the text: 8 points of margin, then 10 x 6 in.
    const QPoint padding(2 * (8 + 10), 2 * (8 + 6));
    // The sampled pixel is (36, 28), from 2 * 18 and 2 * 14. Grey runs from 0 to 255, and the wide
    // gap between 80 and 200 leaves room for the exact shades to change.
    EXPECT_GT(qGray(light.pixel(padding)), 200) << "the light bubble";
    EXPECT_LT(qGray(dark.pixel(padding)), 80) << "the dark bubble";
    EXPECT_EQ(changes, 0) << "the render writes no setting";
    EXPECT_EQ(store->keys().size(), 2u);
    std::filesystem::remove_all(folder);
}
