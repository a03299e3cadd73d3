/*
 * Covers the log of three-minute blocks and the views derived from it: a day, a week, totals per
 * name, the current session, JSON and CSV. A block without a label means time away, and most
 * derived views treat it specially. Relabelling marks a block as corrected, and a later merge into
 * the same slot has to respect that mark. A fixed Seoul calendar goes into each call that needs
 * day borders, so the results do not depend on the machine's time zone.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <unicode/calendar.h>

#include "Kettlemoor/Drift/Day/DayCalendar.hpp"
#include "Kettlemoor/Drift/Day/DayLog.hpp"

using namespace kettlemoor;

namespace {

// 2025-03-04 00:00 in Seoul (a Tuesday).
constexpr double tuesday = 1741014000;
// Seconds, like the block starts. Seoul's offset does not change in the days used here, so adding
// 24 * hour lands on the next midnight.
constexpr double hour = 3600;
constexpr double minute = 60;

// Built once and kept in a static, so the returned reference stays valid for all tests.
const icu::Calendar& seoul() {
    static const auto calendar = dayCalendar::inZone("Asia/Seoul");
    return *calendar;
}

// A block without a label keeps its name fields empty, the shape the JSON and CSV tests expect for
// time away.
DayBlock block(double start, std::optional<DriftLabel> label, std::map<std::string, int> seen = {}) {
    DayBlock b;
    b.start = start;
    b.label = label;
    if (label) b.top = b.key = b.app = "Xcode";
    b.seen = std::move(seen);
    return b;
}

}  // namespace

TEST(DayLog, EmptyLogHasNoDayNoTotalsNoRunAndSevenZeroDays) {
    const DayLog log;
    EXPECT_TRUE(log.day(tuesday + hour, seoul()).empty());
    EXPECT_TRUE(DayLog::totals(log.blocks).empty());
    EXPECT_TRUE(DayLog::session(log.blocks, tuesday, 600).empty());
    // Days without blocks are still listed, oldest first, so a week has seven entries even for an
    // empty log. Each day is given by its midnight, not by the time passed in.
    const auto week = log.week(tuesday + 10 * hour, seoul());
    ASSERT_EQ(week.size(), 7u);
    EXPECT_EQ(week.front().day, tuesday - 6 * 24 * hour);
    EXPECT_EQ(week.back().day, tuesday);
    for (const auto& day : week) EXPECT_EQ(day.summary, DaySummary());
}

TEST(DayLog, DayAndWeekFollowTheCalendarsMidnight) {
    DayLog log;
    // A block belongs to the day its start falls in. Midnight itself opens the new day, so the
    // second block counts as today and the last one already as tomorrow.
    log.blocks = {block(tuesday - 3 * minute, DriftLabel::drift),  // 23:57 the day before
                  block(tuesday, DriftLabel::focus), block(tuesday + 3 * minute, std::nullopt),
                  block(tuesday + 24 * hour - 3 * minute, DriftLabel::neutral),
                  block(tuesday + 24 * hour, DriftLabel::focus)};
    const auto today = log.day(tuesday + 12 * hour, seoul());
    ASSERT_EQ(today.size(), 3u);
    EXPECT_EQ(today[0].start, tuesday);
    EXPECT_EQ(today[2].start, tuesday + 24 * hour - 3 * minute);

    const auto week = log.week(tuesday + 12 * hour, seoul());
    ASSERT_EQ(week.size(), 7u);
    // Summaries are in minutes, 3 for each block. Today's focus is 3 and not 6 because the block
    // at the next midnight stays out.
    EXPECT_EQ(week[5].summary.drift, 3);
    EXPECT_EQ(week[5].summary.focus, 0);
    EXPECT_EQ(week[6].summary.focus, 3);
    EXPECT_EQ(week[6].summary.neutral, 3);
    EXPECT_EQ(week[6].summary.away, 3);
}

TEST(DayLog, TotalsShareEachBlockByLooksAndSortBySecondsThenName) {
    // Each block's 180 seconds are split in proportion to its looks: in the first, alpha.example
    // has 2 of 3 and gets 120. The block whose looks add up to 0 has no share to work out and must
    // not lead to a division by zero.
    const std::vector<DayBlock> blocks = {
        block(tuesday, DriftLabel::focus, {{"alpha.example", 2}, {"beta.example", 1}}),
        block(tuesday + 3 * minute, DriftLabel::drift, {{"beta.example", 1}}),
        block(tuesday + 6 * minute, DriftLabel::drift, {{"beta.example", 1}, {"alpha.example", 1}}),
        block(tuesday + 9 * minute, std::nullopt, {{"gamma.example", 5}}),   // away: nothing
        block(tuesday + 12 * minute, DriftLabel::focus, {{"delta.example", 0}}),  // no looks: skipped
    };
    const auto totals = DayLog::totals(blocks);
    ASSERT_EQ(totals.size(), 2u);
    // alpha: 120 focus + 90 drift; beta: 60 focus + 180 + 90 drift.
    EXPECT_EQ(totals[0], (DayLog::Total{"beta.example", 330, {{DriftLabel::focus, 60}, {DriftLabel::drift, 270}}}));
    EXPECT_EQ(totals[1], (DayLog::Total{"alpha.example", 210, {{DriftLabel::focus, 120}, {DriftLabel::drift, 90}}}));

    // Both names get 90 seconds, so only the name can settle the order. Without that second key,
    // rows could swap places between calls.
    const auto tied = DayLog::totals({block(tuesday, DriftLabel::focus, {{"beta.example", 1}, {"alpha.example", 1}})});
    ASSERT_EQ(tied.size(), 2u);
    EXPECT_EQ(tied[0].name, "alpha.example");
    EXPECT_EQ(tied[0].seconds, 90);
}

TEST(DayLog, TotalsRoundTheSumNotTheRoundedParts) {
    // Three looks: 60 s each; a third of a block under each label of three blocks.
    const std::vector<DayBlock> blocks = {
        block(tuesday, DriftLabel::focus, {{"a", 1}, {"x", 2}}),
        block(tuesday + 3 * minute, DriftLabel::drift, {{"a", 1}, {"x", 6}}),
    };
    const auto totals = DayLog::totals(blocks);
    // Found by name because x has more seconds and sorts ahead. In the first block a has 1 of 3
    // looks, 60 seconds; in the second 1 of 7, which is 180 / 7.
    const auto a = std::find_if(totals.begin(), totals.end(), [](const auto& t) { return t.name == "a"; });
    ASSERT_NE(a, totals.end());
    EXPECT_EQ(a->by.at(DriftLabel::focus), 60);
    EXPECT_EQ(a->by.at(DriftLabel::drift), 26);  // 25.714…
    EXPECT_EQ(a->seconds, 86);                   // 85.714…
}

TEST(DayLog, DurationText) {
    // The input is minutes. A zero part is left out, as in "1시간" for 60, except that zero as a
    // whole still reads "0분".
    const std::pair<int, const char*> cases[] = {{0, "0분"}, {59, "59분"}, {60, "1시간"}, {61, "1시간 1분"}, {150, "2시간 30분"}};
    for (const auto& [minutes, text] : cases) EXPECT_EQ(DayLog::duration(minutes), text) << minutes;
}

TEST(DayLog, SessionIsTheRunUpToNowWithoutAwayOrLongGaps) {
    const double ten = tuesday + 10 * hour;
    struct Case {
        const char* name;
        std::vector<DayBlock> blocks;
        double now;
        std::vector<double> run;
    };
    // Gaps run from the end of a block, 180 seconds after its start, and may last up to the 600
    // seconds passed in. In the first case the last block ends at minute 9, six minutes before
    // now. In the fourth, 17 minutes lie between the block ending at 3 and the one at 20, which
    // cuts the run, while the 7 minutes from 23 to 30 do not. Runs come back oldest first, however
    // the blocks were stored.
    const Case cases[] = {
        {"ended six minutes ago",
         {block(ten, DriftLabel::focus), block(ten + 3 * minute, DriftLabel::drift), block(ten + 6 * minute, DriftLabel::focus)},
         ten + 15 * minute, {ten, ten + 3 * minute, ten + 6 * minute}},
        {"ended eleven minutes ago",
         {block(ten, DriftLabel::focus), block(ten + 3 * minute, DriftLabel::drift), block(ten + 6 * minute, DriftLabel::focus)},
         ten + 20 * minute, {}},
        {"away cuts the run",
         {block(ten, DriftLabel::focus), block(ten + 3 * minute, std::nullopt), block(ten + 6 * minute, DriftLabel::focus)},
         ten + 15 * minute, {ten + 6 * minute}},
        {"a gap between blocks cuts the run, in any stored order",
         {block(ten + 30 * minute, DriftLabel::neutral), block(ten, DriftLabel::focus), block(ten + 20 * minute, DriftLabel::focus)},
         ten + 33 * minute, {ten + 20 * minute, ten + 30 * minute}},
        {"newest is away", {block(ten, DriftLabel::focus), block(ten + 3 * minute, std::nullopt)}, ten + 6 * minute, {}},
    };
    for (const auto& c : cases) {
        std::vector<double> starts;
        for (const auto& b : DayLog::session(c.blocks, c.now, 600)) starts.push_back(b.start);
        EXPECT_EQ(starts, c.run) << c.name;
    }
}

TEST(DayLog, PruneKeepsTodayAndTheDaysBefore) {
    DayLog full;
    // Stored newest first, against the usual order, to show that pruning does not sort.
    for (int d = 0; d < 10; ++d) full.blocks.push_back(block(tuesday - d * 24 * hour + 8 * hour, DriftLabel::focus));
    full.blocks.push_back(block(tuesday - 1, DriftLabel::drift));  // 23:59:59 yesterday
    const double now = tuesday + 15 * hour;
    // The count includes today. Keeping 7 leaves today and six days before, one block each, plus
    // yesterday's extra one: 8. Zero and negative values act like 1, so today's blocks survive any
    // setting.
    const std::pair<int, std::size_t> cases[] = {{7, 8}, {1, 1}, {0, 1}, {-3, 1}, {30, 11}};
    for (const auto& [keep, left] : cases) {
        DayLog log = full;
        log.prune(now, keep, seoul());
        EXPECT_EQ(log.blocks.size(), left) << "keep " << keep;
        EXPECT_EQ(log.blocks.front().start, tuesday + 8 * hour) << "keep " << keep;  // order kept
    }
}

TEST(DayLog, RelabelCorrectsOnlyTheBlockWithThatExactStart) {
    DayLog log;
    log.blocks = {block(tuesday, DriftLabel::drift), block(tuesday + 3 * minute, DriftLabel::drift)};
    DayLog untouched = log;
    // One second off matches nothing. There is no rounding to the nearest slot, and the missed
    // call must not set the corrected mark either.
    log.relabel(tuesday + 3 * minute + 1, DriftLabel::focus);
    EXPECT_EQ(log, untouched);
    log.relabel(tuesday + 3 * minute, DriftLabel::focus);
    EXPECT_EQ(log.blocks[0], untouched.blocks[0]);
    EXPECT_EQ(log.blocks[1].label, DriftLabel::focus);
    EXPECT_EQ(log.blocks[1].fixed, true);
}

TEST(DayLog, MergeReplacesTheSlotKeepingACorrection) {
    DayLog log;
    log.merge(block(tuesday, DriftLabel::drift, {{"a", 1}}));
    log.merge(block(tuesday + 3 * minute, DriftLabel::drift));
    // Has to come between the two merges of this slot: the second merge then brings new looks,
    // which are taken over, and a new label, which must lose to the user's correction. The other
    // slot was not corrected, so it does turn into time away.
    log.relabel(tuesday, DriftLabel::focus);
    log.merge(block(tuesday, DriftLabel::neutral, {{"a", 2}}));
    log.merge(block(tuesday + 3 * minute, std::nullopt));
    ASSERT_EQ(log.blocks.size(), 2u);
    EXPECT_EQ(log.blocks[0].label, DriftLabel::focus);
    EXPECT_TRUE(log.blocks[0].isFixed());
    EXPECT_EQ(log.blocks[0].seen.at("a"), 2);
    EXPECT_FALSE(log.blocks[1].label);
    EXPECT_FALSE(log.blocks[1].fixed);
}

TEST(DayLog, JSONLeavesOutAbsentFieldsAndReadsBack) {
    DayLog log;
    DayBlock full = block(1741047300, DriftLabel::focus, {{"alpha.example", 3}});
    full.title = "제목";
    full.fixed = true;
    log.blocks = {full, block(1741047480, std::nullopt)};
    // nlohmann::json sorts object keys by default, which keeps the dumped text stable enough to
    // compare. Starts are doubles and so print with ".0". Absent optional fields vanish, but empty
    // strings and an empty map are written, because the reader requires them.
    const nlohmann::json json = log;
    EXPECT_EQ(json.dump(),
              R"({"blocks":[{"app":"Xcode","fixed":true,"key":"Xcode","label":"focus","seen":{"alpha.example":3},)"
              R"("start":1741047300.0,"title":"제목","top":"Xcode"},)"
              R"({"app":"","key":"","seen":{},"start":1741047480.0,"top":""}]})");
    EXPECT_EQ(json.get<DayLog>(), log);
}

TEST(DayLog, JSONReaderRules) {
    // The five fields a block cannot do without. Each case adds an optional field, or spells the
    // block out with one of these missing or mistyped.
    const std::string base = R"("start":1,"top":"","key":"","app":"","seen":{})";
    struct Case {
        std::string document;
        bool readable;
    };
    // Null reads like an absent field, label names must match in case, and types are strict. The
    // count 1.5 needs a check by the reader itself, since the library would otherwise turn it into
    // 1 without complaint.
    const Case cases[] = {
        {"{\"blocks\":[{" + base + "}]}", true},
        {"{\"blocks\":[{" + base + R"(,"label":null,"title":null,"fixed":null})" + "]}", true},
        {"{\"blocks\":[{" + base + R"(,"label":"drift"})" + "]}", true},
        {"{\"blocks\":[{" + base + R"(,"label":"Drift"})" + "]}", false},
        {R"({"blocks":[{"start":1,"top":"","key":"","app":""}]})", false},
        {R"({"blocks":[{"start":"1","top":"","key":"","app":"","seen":{}}]})", false},
        {"{\"blocks\":[{" + base + R"(,"fixed":"yes"})" + "]}", false},
        {R"({"blocks":[{"start":1,"top":"","key":"","app":"","seen":{"a":1.5}}]})", false},
        {R"({"days":[]})", false},
    };
    for (const auto& c : cases) {
        bool read = true;
        // Both syntax and content errors must surface as the library's exception type. Any other
        // type would escape this catch and fail the test.
        try {
            const auto log = nlohmann::json::parse(c.document).get<DayLog>();
            if (c.readable) {
                const bool drift = c.document.find("\"label\":\"drift\"") != std::string::npos;
                EXPECT_EQ(log.blocks.at(0).label, drift ? std::optional(DriftLabel::drift) : std::nullopt) << c.document;
            }
        } catch (const nlohmann::json::exception&) {
            read = false;
        }
        EXPECT_EQ(read, c.readable) << c.document;
    }
}

TEST(DayLogCSV, EmptyLogIsTheHeaderLine) {
    EXPECT_EQ(DayLog().csv(seoul()), "날짜,시작,판정,대표,앱,제목,고침\n");
}

TEST(DayLogCSV, RowsAreSortedAndEveryFieldIsSafeForASpreadsheet) {
    DayLog log;
    // A leading =, +, -, @ or tab gets an apostrophe, so a spreadsheet shows the field as text and
    // does not run it as a formula. Commas, quotes and line breaks call for quoting, with inner
    // quotes doubled.
    DayBlock hostile = block(tuesday + 9 * hour + 15 * minute, DriftLabel::focus);
    hostile.top = "=cmd";
    hostile.app = "Mail";
    hostile.title = "a \"b\", c";
    hostile.fixed = true;
    // Its title needs both treatments. The apostrophe goes in first and the quotes enclose it,
    // giving "'-1, or so" as one quoted field.
    DayBlock dash = block(tuesday + 9 * hour + 18 * minute, DriftLabel::drift);
    dash.top = "@SUM(A1)";
    dash.app = "+x";
    dash.title = "-1, or so";
    DayBlock tab = block(tuesday + 9 * hour + 21 * minute, DriftLabel::neutral);
    tab.top = "\tlead";
    tab.title = "line\nbreak";
    // Stored out of order on purpose; rows follow the start time. The last column holds 1 for a
    // corrected block and is empty otherwise.
    log.blocks = {dash, block(tuesday + 9 * hour + 12 * minute, std::nullopt), tab, hostile};
    EXPECT_EQ(log.csv(seoul()),
              "날짜,시작,판정,대표,앱,제목,고침\n"
              "2025-03-04,09:12,자리 비움,,,,\n"
              "2025-03-04,09:15,집중,'=cmd,Mail,\"a \"\"b\"\", c\",1\n"
              "2025-03-04,09:18,딴짓,'@SUM(A1),'+x,\"'-1, or so\",\n"
              "2025-03-04,09:21,중립,'\tlead,Xcode,\"line\nbreak\",\n");
}
