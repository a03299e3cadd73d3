/*
 * Checks the drift guard's card, ring, timeline, settings section and application names, partly
 * through pure functions with tables of cases and partly through built views. Guard supplies a
 * DriftCenter over a memory store, a manual clock and a fake desktop; the view tests change the
 * center or the section and then read the accessible texts or the controls' enabled state back
 * through a ViewHost. A host shows a change only after a rebuild, which labels does by itself and
 * a bare find does not. Guard also replaces the program-wide store and drift folder, and restores
 * the store when it ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <QImage>

#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Cleaner/Clean/CleanerRules.hpp"
#include "Kettlemoor/Drift/DriftCenter.hpp"
#include "Kettlemoor/Drift/DriftFiles.hpp"
#include "Kettlemoor/Drift/DriftTestSupport.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/UI/Drift/AppDisplayName.hpp"
#include "Kettlemoor/UI/Drift/DriftCard.hpp"
#include "Kettlemoor/UI/Drift/DriftCardView.hpp"
#include "Kettlemoor/UI/Drift/DriftRing.hpp"
#include "Kettlemoor/UI/Drift/DriftSection.hpp"
#include "Kettlemoor/UI/Drift/DriftTimeline.hpp"
#include "Kettlemoor/UI/Drift/FlowRow.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/QtTestApp.hpp"
#include "Support/ScopedVariable.hpp"
#include "ViewKit/Render.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;

// A guard over a memory store and a fake desktop, its files in a folder of its own.
struct Guard {
    fs::path folder = fs::temp_directory_path() / ("drift-views-" + std::to_string(::getpid()));
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    platform::ManualQueue queue;
    drifttest::FakeDesk desk;
    std::unique_ptr<DriftCenter> center;
    CustomCharacterStore customs;
    std::unique_ptr<AppSettings> settings;
    // Read while the members are initialised, which is before the constructor body installs the
    // memory store, so it still holds the store to go back to.
    std::shared_ptr<platform::SettingsStore> before = AppDefaults::store();

    Guard() {
        qtTestApp();
        AppDefaults::setStore(store);
        DriftFile::setFolder(folder);
        // The store, the folder and the clock are set before the center is made, so whatever it
        // reads at construction comes from this test and from the fixed afternoon of 18 December
        // 2026.
        queue.clock().setNow(drifttest::seoul(2026, 12, 18, 14, 20));
        center = std::make_unique<DriftCenter>(store, queue, desk);
        center->setCalendar(drifttest::seoulCalendar());
        settings = std::make_unique<AppSettings>(store, customs, std::nullopt);
    }
    ~Guard() {
        // The center goes first, while its store and folder are still in place; after that the
        // folder can be switched back and deleted.
        center.reset();
        AppDefaults::setStore(before);
        DriftFile::setFolder({});
        fs::remove_all(folder);
    }
};

// Label and value are joined with a space, so one search such as "시작 09" can cover a control's
// name together with what it shows.
std::vector<std::string> labels(viewkit::ViewHost& host) {
    host.rebuild();
    std::vector<std::string> all;
    for (const auto& item : host.accessibleItems()) all.push_back(item.info.label + " " + item.info.value);
    return all;
}

// Matches part of an entry, so a text expected to be absent must not occur inside a longer label
// either.
bool has(const std::vector<std::string>& all, const std::string& text) {
    return std::any_of(all.begin(), all.end(), [&](const std::string& t) { return t.find(text) != std::string::npos; });
}

TEST(DriftCardView, LineFollowsTheKindAndTheSpeechLevel) {
    struct Case {
        DriftCardKind kind;
        bool polite;
        const char* line;
    };
    const Case cases[] = {
        {DriftCardKind::nudge("Xcode"), false, "아까 Xcode 하던 중이었지. 돌아갈까?"},
        {DriftCardKind::nudge("Xcode"), true, "아까 Xcode 하던 중이었죠. 돌아갈까요?"},
        {DriftCardKind::nudge(std::nullopt), false, "한눈팔고 있는 것 같아. 하던 일로 돌아갈까?"},
        {DriftCardKind::nudge(std::nullopt), true, "한눈팔고 있는 것 같아요. 하던 일로 돌아갈까요?"},
        {DriftCardKind::closed("youtube.com", "Xcode"), false, "youtube.com 창은 냥펀치로 닫았어. Xcode 화면으로 돌아왔어."},
        {DriftCardKind::closed("youtube.com", "Xcode"), true, "youtube.com 창은 냥펀치로 닫았어요. Xcode 화면으로 돌아왔어요."},
        {DriftCardKind::closed("youtube.com", std::nullopt), false, "youtube.com 창은 냥펀치로 닫았어."},
        {DriftCardKind::closed("youtube.com", std::nullopt), true, "youtube.com 창은 냥펀치로 닫았어요."},
        {DriftCardKind::still(), false, "잡혔다! 그대로 둘게. 아직 딴짓 중이야?"},
        {DriftCardKind::still(), true, "잡혔다! 그대로 둘게요. 아직 딴짓 중이에요?"},
    };
    // Without an application name the nudge falls back to a general sentence, and the closed card
    // drops its second sentence about returning.
    for (const auto& c : cases) EXPECT_EQ(DriftCardView::line(c.kind, c.polite), c.line) << c.line;
}

TEST(DriftCardView, ShowsTheButtonsOfItsKindAndThePawHintOnlyOnANudge) {
    Guard guard;
    struct Case {
        const char* name;
        DriftCardKind kind;
        bool snooze, paw;
        std::vector<std::string> shown, absent;
    };
    const std::string hint = "고양이가 앞발을 들었어";
    // The closed and still cases pass the paw as up and yet list the hint as absent, which pins
    // the hint to the nudge. The snoozing case likewise expects the back button to be gone, since
    // the break choices take the place of the usual buttons.
    const Case cases[] = {
        {"nudge", DriftCardKind::nudge("Xcode"), false, false, {"돌아가기", "쉬는 중", "딴짓 아님"}, {"10분 쉬기", hint}},
        {"nudge with the paw up", DriftCardKind::nudge("Xcode"), false, true, {"돌아가기", hint}, {}},
        {"snoozing", DriftCardKind::nudge("Xcode"), true, false, {"10분 쉬기", "20분 쉬기", "취소"}, {"돌아가기"}},
        {"closed", DriftCardKind::closed("youtube.com", "Xcode"), false, true, {"알겠어요"}, {"돌아가기", hint}},
        {"still", DriftCardKind::still(), false, true, {"네, 계속 봐 줘요", "아니요, 일하는 중"}, {hint}},
    };
    for (const auto& c : cases) {
        DriftCardView card(*guard.center, *guard.settings, AssistantSettings::shared(), c.kind, c.snooze, c.paw);
        // The closure refers to card, which is declared first and so outlives the host within each
        // pass.
        viewkit::ViewHost host([&] { return card.body(); });
        host.setSize({320, 300});
        const auto all = labels(host);
        for (const auto& text : c.shown) EXPECT_TRUE(has(all, text)) << c.name << ": " << text;
        for (const auto& text : c.absent) EXPECT_FALSE(has(all, text)) << c.name << ": " << text;
    }
}

TEST(DriftCardView, SnoozeChoicesComeAndGoWithoutClosingTheCard) {
    Guard guard;
    DriftCardView card(*guard.center, *guard.settings, AssistantSettings::shared(), DriftCardKind::nudge("Xcode"));
    viewkit::ViewHost host([&] { return card.body(); });
    host.setSize({320, 300});
    card.setSnoozing(true);
    EXPECT_TRUE(has(labels(host), "20분 쉬기"));
    card.setSnoozing(false);
    EXPECT_TRUE(has(labels(host), "쉬는 중"));
    // A fresh card over the same center shows that the snoozing state belongs to the card and is
    // not carried over.
    DriftCardView next(*guard.center, *guard.settings, AssistantSettings::shared(), DriftCardKind::nudge("Xcode"));
    EXPECT_FALSE(next.snoozing()) << "every card starts with the nudge buttons";
}

TEST(DriftCardView, GoingBackAndKeepingWatchSetTheWatch) {
    struct Case {
        int needed;
        int streakAfterKeep;
    };
    for (const Case c : {Case{2, 1}, Case{1, 0}, Case{4, 3}}) {
        Guard guard;
        // Counts the signal over both calls below, so the single departure expected at the end is
        // the total for keepWatching and goBack together.
        int left = 0;
        const auto subscription = guard.center->catLeave.connect([&] { ++left; });
        DriftCardView card(*guard.center, *guard.settings, AssistantSettings::shared());
        guard.center->watch().needed = c.needed;
        // Seven is above every expected result, so the check shows that the streak is set to
        // needed - 1 and not merely lowered by one: needed 4 gives 3, and needed 1 gives 0.
        guard.center->watch().streak = 7;
        guard.center->watch().lastNudge = 100.0;
        card.keepWatching();
        EXPECT_EQ(guard.center->watch().streak, c.streakAfterKeep) << c.needed;
        EXPECT_FALSE(guard.center->watch().lastNudge) << "the next drift step nudges at once";

        // Raised again because keepWatching has just changed it; for needed 1 it would already be
        // 0 and goBack would prove nothing.
        guard.center->watch().streak = 5;
        card.goBack();
        EXPECT_EQ(guard.center->watch().streak, 0);
        EXPECT_EQ(left, 1) << "the cat is sent away";
        EXPECT_FALSE(guard.center->card());
    }
}

// The card stands 4 above the character's head, on top of a focus bubble there; without a
// character beside the pointer; and it steps off what it must leave in view.
TEST(DriftCard, StandsAboveTheCharacterAndKeepsTheBubbleAndTheQuestionInView) {
    // Here y grows upwards and a card's origin is its lower left corner. The card is centred on
    // the head, 640 - 298 / 2 = 491, and its y is the head's plus the lift minus 4.
    const std::vector<desktop::Screen> screens{{{0, 0, 1280, 800}, {0, 0, 1280, 800}, 1}};
    const desktop::Size size{298, 150};
    const desktop::Point head{640, 300}, pointer{100, 600};
    // This bubble reaches from 296 to 356. With a lift of 60 the card starts at 300 + 60 - 4 =
    // 356, so the two share an edge, and that does not count as covering it.
    const desktop::Rect bubble{560, 296, 160, 60};  // where the focus bubble stands over the head
    struct Case {
        const char* name;
        std::optional<desktop::Point> speaker;
        double lift;
        std::vector<desktop::Rect> keepClear;
        desktop::Point origin;
    };
    const Case cases[] = {
        {"above the head", head, 0, {}, {640 - 149, 296}},
        {"on top of the focus bubble over the head", head, 60, {bubble}, {640 - 149, 356}},
        {"a focus bubble elsewhere is stepped off", head, 0, {{600, 380, 160, 60}}, {640 - 149, 380 - 4 - 150}},
        {"an application's question is stepped off", head, 0, {{560, 280, 300, 200}}, {640 - 149, 280 - 4 - 150}},
        {"no character: beside the pointer", std::nullopt, 0, {}, {100 + 16, 600 + 10}},
    };
    for (const auto& c : cases) {
        // Stepping off puts the card below the rectangle with a gap of 4. For the bubble at y 380
        // the origin is 380 - 4 - 150 = 226, which leaves the card's top at 376.
        const desktop::Point at = DriftCard::origin(c.speaker, c.lift, size, pointer, c.keepClear, screens);
        EXPECT_EQ(at, c.origin) << c.name << ": " << at.x << "," << at.y;
    }
}

TEST(FlowRow, WrapsAtTheWidthAndGivesEachLineItsTallestItem) {
    // The 4 is the gap between items and also between lines: two items of 30 make 30 + 4 + 30 =
    // 64.
    const FlowRow flow{4};
    struct Case {
        const char* name;
        std::optional<double> width;
        std::vector<QSizeF> items;
        QSizeF size;
    };
    const Case cases[] = {
        {"no items take no space", 100, {}, {0, 0}},
        {"one line", 100, {{30, 10}, {30, 12}}, {64, 12}},
        {"wraps before the item that passes the width", 100, {{40, 10}, {40, 10}, {40, 14}}, {84, 10 + 4 + 14}},
        {"an item wider than the width stands alone at its own width", 50, {{80, 10}, {20, 10}}, {50, 24}},
        {"without a proposal it wraps at 300 points", std::nullopt, {{200, 10}, {150, 10}}, {200, 24}},
    };
    // A third item of 40 would need 128 of the 100 points, so it wraps and the width stays 84. The
    // 80-point item reports the proposed 50, not its own width. Without a proposal 200 + 4 + 150 =
    // 354 passes 300, which gives two lines and a height of 10 + 4 + 10 = 24.
    for (const auto& c : cases) EXPECT_EQ(flow.size(c.width, c.items), c.size) << c.name;

    // The first line is as tall as its 16-point item, so the next starts at 20 + 16 + 4 = 40 and
    // the last at 40 + 10 + 4 = 54. The 120-point item passes the width of 100 and gets a line to
    // itself.
    const auto placed = flow.positions({10, 20, 100, 50}, {{40, 10}, {40, 16}, {40, 10}, {120, 10}});
    const std::vector<QPointF> expected = {{10, 20}, {54, 20}, {10, 40}, {10, 54}};
    EXPECT_EQ(placed, expected);
    // Centred, a shorter item sits in the middle of its line's height.
    const auto centred = FlowRow{4, true}.positions({10, 20, 100, 50}, {{40, 10}, {40, 16}, {40, 10}, {120, 10}});
    const std::vector<QPointF> inTheMiddle = {{10, 23}, {54, 20}, {10, 40}, {10, 54}};
    EXPECT_EQ(centred, inTheMiddle);
}

// Each share is its minutes over the sum, so 45 and 15 give 45 / 60 = 0.75 and 0.25. With both at
// zero the shares must be zero as well, where a plain division would yield no number.
TEST(DriftRing, SharesCloseTheRingAndAnEmptyRingHasNoArcs) {
    struct Case {
        int focus, drift;
        double focusShare, driftShare;
    };
    const Case cases[] = {{0, 0, 0, 0}, {30, 0, 1, 0}, {45, 15, 0.75, 0.25}, {1, 0, 1, 0}, {0, 3, 0, 1}};
    for (const auto& c : cases) {
        const auto shares = DriftRing::shares(c.focus, c.drift);
        EXPECT_DOUBLE_EQ(shares.focus, c.focusShare) << c.focus << "/" << c.drift;
        EXPECT_DOUBLE_EQ(shares.drift, c.driftShare) << c.focus << "/" << c.drift;
    }
}

TEST(DriftRing, DrawsTheFocusArcFromTheTopClockwise) {
    qtTestApp();
    // 45 focus and 15 drift: green over the right half, orange at nine o'clock.
    const QImage ring = viewkit::renderToImage(DriftRing{45, 15, 34}.body(), {34, 34}, 2, viewkit::Appearance::light);
    // Takes points and doubles them, because the ring is rendered at two pixels per point.
    auto colour = [&](double x, double y) { return ring.pixelColor(int(x * 2), int(y * 2)); };
    // Focus covers three quarters clockwise from the top and so ends at nine o'clock, 17 points
    // down. The orange sample lies 4 points above that, just inside the drift quarter.
    const QColor green = colour(34 - 1, 17), orange = colour(1, 17 - 4);
    EXPECT_GT(green.green(), green.red()) << "three o'clock is focus";
    EXPECT_GT(orange.red(), orange.blue() + 80) << "just above nine o'clock is drift";
    // Four points right of the centre line, so the sample falls clearly inside the start of the
    // arc and not on the seam where drift ends.
    const QColor top = colour(17 + 4, 1);
    EXPECT_GT(top.green(), top.red()) << "the focus arc starts at the top";
}

TEST(DriftTimeline, SpansFromTheFirstBlockOrAnHourBackUpToNow) {
    auto calendar = drifttest::seoulCalendar();
    const double day = drifttest::seoul(2026, 12, 18, 0, 0);
    // Turns a clock time of that day into seconds, so the cases can be written as hours and
    // minutes.
    auto at = [&](int h, int m) { return day + h * 3600 + m * 60; };
    struct Case {
        const char* name;
        std::vector<DriftLog::Block> blocks;
        double now;
        double start, seconds;
    };
    const Case cases[] = {
        {"no blocks: the last hour", {}, at(9, 40), at(8, 40), 3600},
        {"a block within the hour: still an hour", {{at(9, 0), DriftLabel::focus, "a"}}, at(9, 40), at(8, 40), 3600},
        {"a long day starts at its first block", {{at(9, 0), DriftLabel::focus, "a"}, {at(12, 0), DriftLabel::drift, "b"}},
         at(17, 0), at(9, 0), 8 * 3600},
    };
    for (const auto& c : cases) {
        // The start is the earlier of the first block and one hour before now. At 9:40 a block
        // from 9:00 still gives 8:40, while at 17:00 it gives 9:00 and a span of 8 hours.
        const auto span = DriftTimeline::span(c.blocks, c.now);
        EXPECT_DOUBLE_EQ(span.start, c.start) << c.name;
        EXPECT_DOUBLE_EQ(span.seconds, c.seconds) << c.name;
    }
}

TEST(DriftTimeline, DrawsBlocksWhereTheyFallAndAtLeastOnePointWide) {
    qtTestApp();
    auto calendar = drifttest::seoulCalendar();
    const double day = drifttest::seoul(2026, 12, 18, 0, 0);
    const double now = day + 17 * 3600;
    // Eight hours over 160 points: a three-minute block would be exactly 1 point; at 320 points 2.
    const std::vector<DriftLog::Block> blocks = {{day + 9 * 3600, DriftLabel::focus, "a"},
                                                 {day + 13 * 3600, DriftLabel::drift, "b"}};
    const QImage strip = viewkit::renderToImage(DriftTimeline{blocks, now, 12, *calendar}.body(), {160, 30}, 2,
                                                viewkit::Appearance::light);
    // Samples 6 points down, at a given distance from the left, with two pixels to the point. At
    // 80.5 that is pixel 161, the second of the two that a one-point block at 80 covers.
    auto colour = [&](double x) { return strip.pixelColor(int(x * 2), 6 * 2); };
    EXPECT_EQ(colour(0.5), QColor(0x3F, 0xAE, 0x6A)) << "the first block at the left edge";
    EXPECT_EQ(colour(80.5), QColor(0xF0, 0x8A, 0x3C)) << "the drift block half way along";
    // Eight hours over 160 points make 20 points an hour, so 13:00 falls at 80 and 11:00 at 40,
    // between the two short blocks.
    EXPECT_NE(colour(40.5), QColor(0x3F, 0xAE, 0x6A)) << "nothing recorded at 11:00";
}

TEST(DriftSection, AddingAndRemovingMoveEntriesBetweenTheLists) {
    Guard guard;
    DriftSection section(*guard.center, *guard.settings, guard.queue.clock().now());
    section.site = "https://www.Example.com/page";
    section.addSite(DriftLabel::drift);
    EXPECT_EQ(guard.center->settings().lists.drift, std::vector<std::string>{"example.com"});
    EXPECT_TRUE(section.site.empty()) << "the field is emptied";

    section.site = "example.com";
    // A site stands in one list at a time, so adding it to focus also takes it out of drift.
    section.addSite(DriftLabel::focus);
    EXPECT_EQ(guard.center->settings().lists.focus, std::vector<std::string>{"example.com"}) << "moved to focus";
    EXPECT_TRUE(guard.center->settings().lists.drift.empty());

    section.site = "   ";
    section.addSite(DriftLabel::drift);
    EXPECT_EQ(guard.center->settings().lists.focus, std::vector<std::string>{"example.com"}) << "spaces add nothing";
    EXPECT_TRUE(section.site.empty());

    // An application id keeps its capitals, unlike the site address above.
    section.addApp("org.gnome.Solitaire");
    section.addApp("Example.com");
    EXPECT_EQ(guard.center->settings().lists.drift.front(), "org.gnome.Solitaire");
    section.remove("example.com");
    EXPECT_TRUE(guard.center->settings().lists.focus.empty()) << "removed from both lists";
}

TEST(DriftSection, TheSettingsBlockIsDisabledWhileTheGuardCannotWatch) {
    struct Case {
        bool on, withTimer, enabled;
    };
    // The guard can watch when it is on by itself or runs with the timer; either one is enough to
    // enable the profile control.
    for (const Case c : {Case{false, false, false}, Case{false, true, true}, Case{true, false, true}}) {
        Guard guard;
        guard.center->setOn(c.on);
        guard.center->setWithTimer(c.withTimer);
        DriftSection section(*guard.center, *guard.settings, guard.queue.clock().now());
        viewkit::ViewHost host([&] { return section.body(); });
        host.setSize({380, 1400});
        host.rebuild();
        // A missing control would give a null pointer, so the test stops here before the lines
        // below dereference the results.
        ASSERT_TRUE(host.find("drift.profile") && host.find("drift.on") && host.find("drift.clearLog"));
        EXPECT_EQ(host.find("drift.profile")->environment.enabled, c.enabled) << c.on << c.withTimer;
        EXPECT_TRUE(host.find("drift.on")->environment.enabled) << "the guard switch stays usable";
        EXPECT_TRUE(host.find("drift.clearLog")->environment.enabled) << "clearing the log stays usable";
    }
}

TEST(DriftSection, HourPickersShowWholeHoursAndFollowTheSwitch) {
    Guard guard;
    guard.center->setOn(true);
    // Times are minutes after midnight: 570 / 60 gives hour 9 with 30 minutes over, and 1380 / 60
    // is exactly 23.
    guard.center->setHours({570, 1380, true});
    DriftSection section(*guard.center, *guard.settings, guard.queue.clock().now());
    viewkit::ViewHost host([&] { return section.body(); });
    host.setSize({380, 1400});
    const auto all = labels(host);
    EXPECT_TRUE(has(all, "시작 09")) << "570 minutes is 09:30, shown as its hour";
    EXPECT_TRUE(has(all, "끝 23"));

    guard.center->setHoursOn(false);
    // The control is looked up after this rebuild, so its enabled state reflects the switch just
    // turned off.
    host.rebuild();
    const auto* start = host.find("drift.hours.start");
    ASSERT_TRUE(start);
    EXPECT_FALSE(start->environment.enabled) << "the pickers wait for the work-hours switch";
}

TEST(DriftSection, CatRowsFollowTheCatAndThePaw) {
    Guard guard;
    guard.center->setOn(true);
    DriftSection section(*guard.center, *guard.settings, guard.queue.clock().now());
    viewkit::ViewHost host([&] { return section.body(); });
    host.setSize({380, 1400});
    host.rebuild();
    // The cat is not yet on, so the coat choices are disabled even though the guard itself runs.
    EXPECT_FALSE(host.find("drift.coat.calico")->environment.enabled) << "no cat: no coat";
    const auto empty = labels(host);
    EXPECT_TRUE(has(empty, "딴짓 확정 6분")) << "two blocks of three minutes";
    EXPECT_TRUE(has(empty, "집중 0분 · 중립 0분 · 딴짓 0분")) << "a day without blocks";
    EXPECT_TRUE(has(empty, "없음")) << "empty lists";

    guard.center->setCat(true);
    guard.center->protect("org.gnome.Nautilus");
    // The repeated call is deliberate: the label read below must still count one entry of the
    // user's own.
    guard.center->protect("org.gnome.Nautilus");
    host.rebuild();
    EXPECT_TRUE(host.find("drift.coat.calico")->environment.enabled);
    EXPECT_FALSE(host.find("drift.pawSeconds")->environment.enabled) << "the catch time waits for the paw";
    const auto all = labels(host);
    EXPECT_TRUE(has(all, "3.0초"));
    // The built-in number is taken from the rules, so the test keeps holding when that list grows
    // or shrinks.
    const std::string count = "기본 보호 " + std::to_string(CleanerRules::defaultProtected().size()) + "개 + 직접 1개";
    EXPECT_TRUE(has(all, count)) << "the same application twice is one entry";
    EXPECT_TRUE(has(all, "고등어")) << "the chosen coat's name";

    // Each needed block stands for three minutes, so four of them change the label from 6 to 12
    // minutes.
    guard.center->setNeeded(4);
    EXPECT_TRUE(has(labels(host), "딴짓 확정 12분"));
    guard.center->setCoat(DriftCoat::black);
    // Giving the cat the paw is what enables the catch time, which was disabled above with the cat
    // alone.
    guard.center->assignPaw(true);
    guard.center->setPawSeconds(3.5);
    host.rebuild();
    EXPECT_TRUE(host.find("drift.pawSeconds")->environment.enabled);
    EXPECT_TRUE(has(labels(host), "3.5초"));
    EXPECT_TRUE(has(labels(host), "까망이"));
}

TEST(AppDisplayName, NamesAnInstalledApplicationAndLeavesEverythingElseAsStored) {
    const fs::path root = fs::temp_directory_path() / ("drift-names-" + std::to_string(::getpid()));
    fs::create_directories(root / "home/applications");
    fs::create_directories(root / "system/applications");
    // The action group comes first with a Name of its own, so a reader that took the first Name in
    // the file would answer "Play now". The stream is a temporary and closes at the end of the
    // statement, which puts the text on disk before the lookups.
    std::ofstream(root / "home/applications/org.example.Game.desktop")
        << "[Desktop Action Play]\nName=Play now\n[Desktop Entry]\nType=Application\nName=Game.app Deluxe\n";
    std::ofstream(root / "system/applications/org.example.Game.desktop") << "[Desktop Entry]\nName=System copy\n";
    std::ofstream(root / "system/applications/secret") << "[Desktop Entry]\nName=Not a desktop entry\n";
    // Both variables point into the test's folder, so names come from the files written above and
    // not from the applications of the machine running the test.
    const testsupport::ScopedVariable dataHome("XDG_DATA_HOME", (root / "home").c_str());
    const testsupport::ScopedVariable dataDirs("XDG_DATA_DIRS", (root / "system").c_str());
    struct Case {
        const char* entry;
        const char* shown;
    };
    const Case cases[] = {
        {"org.example.Game", "Game Deluxe"},          // the user's own entry first, ".app" dropped
        {"org.example.Game.desktop", "Game Deluxe"},
        {"example.com", "example.com"},               // a site
        {"org.example.Missing", "org.example.Missing"},
        {"../system/applications/secret", "../system/applications/secret"},  // never a path
        {"", ""},
    };
    // An entry that matches no application comes back exactly as it was given, and the empty one
    // stays empty.
    for (const auto& c : cases) EXPECT_EQ(appDisplayName(c.entry), c.shown) << c.entry;
    fs::remove_all(root);
}

}  // namespace
}  // namespace kettlemoor
