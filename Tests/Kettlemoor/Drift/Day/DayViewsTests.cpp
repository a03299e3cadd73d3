/*
 * Drives the day timeline and the day settings section on top of a DriftCenter with settings in
 * memory, a hand-run queue and a fake desk. The simpler tests call the view's functions directly.
 * The others put a view into a host, give it its fitting size and then read accessibility labels
 * or walk the elements. Queued work happens only when a test runs the queue, so pointer tests must
 * alternate rebuilding and running it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <unicode/locid.h>

#include "Kettlemoor/Drift/DriftCenter.hpp"
#include "Kettlemoor/Drift/DriftTestSupport.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/UI/Day/DaySection.hpp"
#include "Kettlemoor/UI/Day/DayTimelineView.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor {
namespace {

using drifttest::seoul;

DayBlock block(double start, std::optional<DriftLabel> label) {
    DayBlock b;
    b.start = start;
    b.label = label;
    return b;
}

class DayViewsTest : public ::testing::Test {
protected:
    // The test times are made for Seoul, so the center has to cut days and hours by the same
    // calendar and not by the machine's zone.
    DayViewsTest() { center_.setCalendar(drifttest::seoulCalendar()); }
    const icu::Calendar& calendar() const { return center_.calendar(); }

    // Declared ahead of center_ because members are built in this order: the queue and desk exist
    // before the center receives them and are destroyed after it.
    platform::ManualQueue queue_;
    drifttest::FakeDesk desk_;
    DriftCenter center_{std::make_shared<platform::MemorySettingsStore>(), queue_, desk_};
};

TEST_F(DayViewsTest, HoursCoverTheBlocksOrNineToFiveAndTodaysHour) {
    const double day = seoul(2026, 12, 19, 0, 0);
    struct Case {
        const char* name;
        std::vector<double> starts;
        std::optional<double> now;
        int first, last;
    };
    // The nine to five range is only for a day without blocks; otherwise the blocks set the
    // borders. The current hour stretches either range: 20:10 moves the end from 17 to 20, and
    // 07:00 moves the start from 14 to 7. Starts at 14:00 and 14:59 share one row.
    const Case cases[] = {
        {"no blocks", {}, std::nullopt, 9, 17},
        {"no blocks, today at 20:10", {}, day + 20 * 3600 + 600, 9, 20},
        {"one past hour", {day + 14 * 3600, day + 14 * 3600 + 59 * 60}, std::nullopt, 14, 14},
        {"today early", {day + 14 * 3600}, day + 7 * 3600, 7, 14},
    };
    for (const auto& c : cases) {
        std::map<double, DayBlock> index;
        for (const double start : c.starts) index[start] = block(start, DriftLabel::focus);
        const auto hours = DayTimelineView::hours(index, c.now, calendar());
        ASSERT_FALSE(hours.empty()) << c.name;
        EXPECT_EQ(hours.front(), c.first) << c.name;
        EXPECT_EQ(hours.back(), c.last) << c.name;
        // Together with the first and last hour, the size shows that hours without blocks in
        // between are not skipped.
        EXPECT_EQ(hours.size(), static_cast<std::size_t>(c.last - c.first + 1)) << c.name;
    }
}

TEST_F(DayViewsTest, WeekScaleIsTheBusiestDayAboveAnHour) {
    // Each array holds the minutes of focus, neutral, drift and away, in that order.
    const auto week = [](std::vector<std::array<int, 4>> days) {
        std::vector<DayLog::DaySummaryOf> result;
        for (const auto& d : days) {
            DayLog::DaySummaryOf entry;
            entry.summary.focus = d[0];
            entry.summary.neutral = d[1];
            entry.summary.drift = d[2];
            entry.summary.away = d[3];
            result.push_back(entry);
        }
        return result;
    };
    // The scale does not fall below 60 minutes, which keeps a few minutes of use from filling a
    // whole bar. Time away is left out of the sum: 30 + 15 + 15 stays at 60 despite 300 minutes
    // away, and one more minute of drift makes 61.
    EXPECT_EQ(DayTimelineView::weekScale({}), 60);
    EXPECT_EQ(DayTimelineView::weekScale(week({{30, 15, 15, 300}, {10, 0, 0, 0}})), 60);
    EXPECT_EQ(DayTimelineView::weekScale(week({{30, 15, 16, 0}, {10, 0, 0, 0}})), 61);
}

TEST_F(DayViewsTest, PointingAndClickingFollowTheBlocks) {
    DayTimelineView view(center_, seoul(2026, 12, 19, 12, 0), false);
    int changes = 0;
    const auto counting = view.changed.connect([&] { ++changes; });
    // The second argument tells whether the cell has a block. Without one, the click neither picks
    // nor reports a change.
    view.click(100, false);
    EXPECT_FALSE(view.picked);
    view.click(100, true);
    EXPECT_EQ(view.picked, 100);
    view.point(200, true, true);
    EXPECT_EQ(view.hover, 200);
    // A leave counts only for the cell now hovered. Otherwise a late leave from the old cell would
    // wipe out the hover of the one just entered.
    view.point(300, false, false);  // leaving another cell
    EXPECT_EQ(view.hover, 200);
    view.point(400, true, false);  // an empty cell
    EXPECT_FALSE(view.hover);
    EXPECT_EQ(view.picked, 100);
    // The argument is the number of days back, not a step, and is held between 0 and 6, the span
    // of the week shown. Changing the day drops the pick, whose block belongs to the day being
    // left.
    view.goBack(9);
    EXPECT_EQ(view.back, 6);
    EXPECT_FALSE(view.picked);
    view.goBack(-1);
    EXPECT_EQ(view.back, 0);
    // One change each for the pick, the hover, its clearing and the two day moves. The click on an
    // empty cell and the foreign leave are not counted, so they cause no needless rebuild.
    EXPECT_EQ(changes, 5);
}

// The day's header speaks the program's language even where the system's locale is another one.
TEST_F(DayViewsTest, DatesFollowTheProgramsLanguageNotTheSystemLocale) {
    qtTestApp();
    // A copy, because ICU hands out a reference to its default, which the next lines replace.
    const icu::Locale before = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    DayTimelineView view(center_, seoul(2027, 1, 1, 12, 0), false);
    viewkit::ViewHost host([&] { return view.body(); });
    host.setSize(host.fittingSize());
    std::vector<std::string> labels;
    for (const auto& item : host.accessibleItems()) labels.push_back(item.info.label);
    // The default locale is shared by the whole process, so it is put back before any check, and
    // later tests do not inherit English.
    icu::Locale::setDefault(before, status);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "오늘 · 1월 1일 금요일"), labels.end());
    for (const auto& label : labels) EXPECT_EQ(label.find("Friday"), std::string::npos) << label;
}

TEST_F(DayViewsTest, TotalsShowEightRowsAndAtLeastAMinute) {
    qtTestApp();
    const double day = seoul(2026, 12, 19, 0, 0);
    // Makes one focus block per map, three minutes apart from 09:00, and returns the totals as the
    // view shows them. The filter looks for ".example " with the space, which is where a row's
    // duration follows the name.
    const auto labels = [&](std::vector<std::map<std::string, int>> blocks) {
        DayLog log;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            DayBlock b = block(day + 9 * 3600 + static_cast<double>(i) * 180, DriftLabel::focus);
            b.seen = blocks[i];
            log.blocks.push_back(b);
        }
        center_.qaShowDay(log, true, false);
        DayTimelineView view(center_, day + 12 * 3600, false);
        viewkit::ViewHost host([&] { return view.body(); });
        host.setSize(host.fittingSize());
        std::vector<std::string> rows;
        for (const auto& item : host.accessibleItems())
            if (item.info.label.find(".example ") != std::string::npos) rows.push_back(item.info.label);
        return rows;
    };
    // One look in six is 30 seconds, which would be zero whole minutes but shows as 1. The other
    // five come to 150 seconds and show as 2, without the remainder.
    EXPECT_EQ(labels({{{"a.example", 1}, {"b.example", 5}}}), (std::vector<std::string>{"b.example 2분", "a.example 1분"}));
    // Nine sites with 180 seconds each tie, so they are sorted by name, and the limit of eight
    // rows drops s9.example.
    std::vector<std::map<std::string, int>> nine;
    for (int i = 1; i <= 9; ++i) nine.push_back({{"s" + std::to_string(i) + ".example", 1}});
    const auto shown = labels(nine);
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_EQ(shown.front(), "s1.example 3분");
    EXPECT_EQ(shown.back(), "s8.example 3분");
}

TEST_F(DayViewsTest, ThePointerAndClicksOnCellsFollowTheBlocks) {
    qtTestApp();
    const double day = seoul(2026, 12, 19, 0, 0);
    center_.qaShowDay(DayLog{{block(day + 9 * 3600, DriftLabel::drift)}}, true, false);
    DayTimelineView view(center_, day + 10 * 3600, false);
    viewkit::ViewHost host([&] { return view.body(); });
    // Hover and pick changes reach the host through this signal, so it has to be connected before
    // the pointer moves.
    host.observe(view.changed);
    host.setSize(host.fittingSize());
    std::vector<QRectF> cells;  // the 09:00 cell first
    // Cells are recognised by their exact size of 22 by 16, so a new cell size must be entered
    // here as well. Nested elements can share one frame; comparing with the last one stored keeps
    // a cell from being listed twice.
    host.root()->visit([&](viewkit::Element& e) {
        if (e.frame.size() == QSizeF(22, 16) && (cells.empty() || cells.back() != e.frame)) cells.push_back(e.frame);
    });
    ASSERT_GE(cells.size(), 2u);
    // Two rounds are needed: the first lets the view learn of the hover, the second rebuilds with
    // it and empties the queue of whatever that rebuild added.
    const auto hoverAt = [&](const QRectF& cell) {
        host.pointerMove(cell.center());
        host.root();  // the rebuild reports the pointer, the queue applies it
        queue_.runPending();
        host.root();
        queue_.runPending();
    };
    hoverAt(cells[0]);
    EXPECT_EQ(view.hover, day + 9 * 3600);
    hoverAt(cells[1]);
    EXPECT_FALSE(view.hover);
    for (const QRectF& cell : {cells[1], cells[0]}) {
        host.pointerDown(cell.center());
        host.pointerUp(cell.center());
    }
    EXPECT_EQ(view.picked, day + 9 * 3600);  // the empty cell's click changed nothing
}

TEST_F(DayViewsTest, DaySectionEnablesWhatTheRecordAllows) {
    qtTestApp();
    const double now = seoul(2026, 12, 19, 12, 0);
    struct Case {
        const char* name;
        bool on;
        std::vector<DayBlock> blocks;
        std::string memo;
        std::map<std::string, bool> enabled;
    };
    // Switched off, everything but the switch itself is disabled, even though blocks and a memo
    // exist. Switched on, export and clear depend on there being blocks, and five days old is
    // recent enough; clearing the memo depends on its text. Only the ids listed in a case are
    // checked.
    const Case cases[] = {
        {"off", false, {block(now - 7 * 86400, DriftLabel::focus)}, "a.example → 집중",
         {{"day.on", true}, {"day.keep", false}, {"day.export", false}, {"day.memo.clear", false}}},
        {"on without blocks", true, {}, "",
         {{"day.keep", true}, {"day.export", false}, {"day.clear", false}, {"day.memo.clear", false}}},
        {"on with an old block and a memo", true, {block(now - 5 * 86400, DriftLabel::focus)}, "a.example → 집중",
         {{"day.export", true}, {"day.clear", true}, {"day.memo.clear", true}}},
    };
    for (const auto& c : cases) {
        center_.qaShowDay(DayLog{c.blocks}, c.on, false);
        // The center is shared by all cases of the loop, so log and memo are both set each time,
        // or the first case's memo would leak into the second.
        center_.setMemo(c.memo);
        DaySection section(center_, AppSettings::shared(), now);
        viewkit::ViewHost host([&] { return section.body().frame(380, std::nullopt); });
        host.setSize(host.fittingSize());
        for (const auto& [id, enabled] : c.enabled) {
            viewkit::Element* element = host.find(id);
            ASSERT_NE(element, nullptr) << c.name << " " << id;
            bool all = true;
            // A control counts as enabled only if its whole subtree is, so a single disabled part
            // is enough to make this false.
            element->visit([&](viewkit::Element& e) { all = all && e.environment.enabled; });
            EXPECT_EQ(all, enabled) << c.name << " " << id;
        }
    }
}

TEST(DaySection, AILinesNameTheReceiverAndWhyNothingGoesOut) {
    using P = DriftOwnAI::Provider;
    // Passed in on each call, so the table also shows when a failure message is held back: it
    // appears only while screens are really being sent.
    const std::optional<std::string> failure = "내 AI가 답하지 않아 이 컴퓨터의 규칙으로 판단했어요.";
    const std::string off = "규칙으로만 판단해요. 이 컴퓨터에는 기기 안에서 도는 AI가 없어요. 아무것도 보내지 않아요.";
    const auto sends = [](const std::string& name) {
        return "규칙이 모르는 화면만 3분에 한 번 묶어서 " + name + "에 보내요. 앱 이름·도메인·탭 제목, 업무 프로필, 내 기준 메모만 가요.";
    };
    const std::string refused =
        "ChatGPT 구독 계정은 읽기 도구가 있어 탭 제목 속 지시를 따를 수 있어서 보내지 않아요. API 키나 Claude로 바꾸면 보내요.";
    const std::string changed = "동의한 뒤로 내 AI가 바뀌어서 보내지 않아요. 껐다 다시 켜면 지금 AI에 맡길지 물어봐요.";
    struct Case {
        bool dayAI, agreed;
        std::optional<DriftOwnAI> ai;
        DaySection::AILines lines;
    };
    // The first line says what is sent and to whom, the second why something does not work. With
    // the option off there is no second line. The ChatGPT subscription program gets its refusal
    // even without consent, so that check comes before the one for consent. In the other cases
    // without consent, with or without an AI set, the first line reads as off and the second
    // explains that the AI has changed.
    const Case cases[] = {
        {false, false, DriftOwnAI{P::chatGPT, true, ""}, {off, std::nullopt}},
        {true, false, DriftOwnAI{P::chatGPT, true, ""}, {sends("ChatGPT"), refused}},
        {true, true, DriftOwnAI{P::claude, true, ""}, {sends("Claude"), failure}},
        {true, true, DriftOwnAI{P::gemini, false, ""}, {sends("Gemini"), failure}},
        {true, false, DriftOwnAI{P::gemini, false, ""}, {off, changed}},
        {true, false, std::nullopt, {off, changed}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DaySection::aiLines(c.dayAI, c.agreed, c.ai, failure), c.lines) << c.lines.first << c.agreed;
    }
}

}  // namespace
}  // namespace kettlemoor
