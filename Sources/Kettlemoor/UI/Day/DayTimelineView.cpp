/*
 * Draws one day of the record as hour rows, a detail panel, totals by app and a week chart, and
 * lets the user move between days and correct labels. body() takes one snapshot through shown()
 * and passes it to the sections, so they agree on the time and the blocks. The view's state is
 * back, hover and picked; handlers change it through changeState, which then signals the host to
 * build again. A hover noticed during a build goes through the centre's queue first. Corrections
 * go straight to the DriftCenter.
 */
#include "Kettlemoor/UI/Day/DayTimelineView.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "Kettlemoor/Drift/DriftRules.hpp"
#include "Kettlemoor/Drift/Day/DayCalendar.hpp"
#include "Kettlemoor/Models/DriftCalendar.hpp"
#include "Kettlemoor/UI/Drift/DriftColors.hpp"
#include "Platform/Clock.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Controls/ScrollView.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

// The week chart depends on this too: seven columns run from 6 days back to 0.
constexpr int maxBack = 6;
// Must match the spacing of the block starts, because a cell finds its block by exact start time.
// Together with cellsPerHour it has to cover the hour: 20 x 180 = 3600 seconds.
constexpr double cellSeconds = 180;
constexpr int cellsPerHour = 20;
constexpr double sessionGap = 600;
constexpr std::size_t shownTotals = 8;
constexpr std::size_t shownNames = 4;
constexpr double totalBarWidth = 300;
constexpr double weekBarHeight = 110;

Text small(const std::string& text, double size) { return Text(text).font(Font::system(size)).foregroundColor(Color::secondary); }

std::string awayWord() { return L("자리 비움"); }

// A missing label means time away, not missing data; color() follows the same rule. Time with no
// record has no block at all.
std::string word(const std::optional<DriftLabel>& label) { return label ? labelWord(*label) : awayWord(); }

}  // namespace

DayTimelineView::DayTimelineView(DriftCenter& center, std::optional<double> pinned, bool scrolls)
    : center_(center), pinned_(pinned), scrolls_(scrolls) {}

Color DayTimelineView::color(const std::optional<DriftLabel>& label) { return label ? labelColor(*label) : awayColor(); }

std::string DayTimelineView::clock(double date, const icu::Calendar& calendar) {
    const auto moment = driftcalendar::moment(date, calendar);
    return fmt::format("{:02d}:{:02d}", moment.hour, moment.minute);
}

// Takes the lowest and highest hour among the blocks and fills in every hour between, so quiet
// hours still get a row. Blocks at 10 and 14 with now at 16 give 10 to 16; no blocks and now at 20
// give 9 to 20. Without now, a single block at 22 gives just that row.
std::vector<int> DayTimelineView::hours(const std::map<double, DayBlock>& index, std::optional<double> now,
                                        const icu::Calendar& calendar) {
    std::optional<int> first, last;
    for (const auto& [start, block] : index) {
        const int hour = driftcalendar::moment(start, calendar).hour;
        first = std::min(first.value_or(hour), hour);
        last = std::max(last.value_or(hour), hour);
    }
    int from = first.value_or(9), to = last.value_or(17);
    if (now) {
        const int hour = driftcalendar::moment(*now, calendar).hour;
        from = std::min(from, hour);
        to = std::max(to, hour);
    }
    std::vector<int> result;
    for (int h = from; h <= to; ++h) result.push_back(h);
    return result;
}

// Time away is not counted. A busiest day of 45 minutes gives 60, one of 200 gives 200. The floor
// keeps a nearly empty week from showing full columns and keeps the divisor in week() above zero.
int DayTimelineView::weekScale(const std::vector<DayLog::DaySummaryOf>& week) {
    int most = 0;
    for (const auto& day : week) most = std::max(most, day.summary.focus + day.summary.neutral + day.summary.drift);
    return most >= 61 ? most : 60;
}

// The change comes before the signal, so a listener that rebuilds at once already reads the new
// state.
void DayTimelineView::changeState(const std::function<void()>& change) {
    change();
    changed();
}

// The pick is an absolute time on the day being left, so it would match no block on another day.
// Out-of-range requests are clamped: 7 becomes 6, -1 becomes 0.
void DayTimelineView::goBack(int days) {
    changeState([&] {
        back = std::clamp(days, 0, maxBack);
        picked.reset();
    });
}

void DayTimelineView::point(double cell, bool onCell, bool hasBlock) {
    if (onCell) {
        // Entering a cell without a block clears the hover, so the panel does not go on describing
        // the cell before it. The signal is sent only on a real change; otherwise each build could
        // trigger the next.
        const std::optional<double> wanted = hasBlock ? std::optional(cell) : std::nullopt;
        if (hover != wanted) changeState([&] { hover = wanted; });
    } else if (hover == cell) {
        // Reached only if the hover still belongs to the cell being left. When the next cell has
        // already reported its entry, a late leave from the old one must not wipe it.
        changeState([&] { hover.reset(); });
    }
}

// A click on an empty cell is ignored, so the earlier pick stays.
void DayTimelineView::click(double cell, bool hasBlock) {
    if (hasBlock) changeState([&] { picked = cell; });
}

DayTimelineView::Day DayTimelineView::shown() const {
    const auto& calendar = center_.calendar();
    Day day;
    day.now = pinned_.value_or(platform::SystemClock::shared().now());
    bool ok = false;
    day.start = driftcalendar::startOfDayMoved(day.now, -back, calendar, &ok);
    // If the calendar cannot step back by that many days, today's start is used, so the day still
    // has a valid beginning.
    if (!ok) day.start = driftcalendar::startOfDay(day.now, calendar);
    day.blocks = center_.day().day(day.start, calendar);
    // Keyed by start time for the cell and detail lookups. Should two blocks share a start, the
    // later one in the list wins here, while the summary is built from the whole list.
    for (const auto& block : day.blocks) day.index[block.start] = block;
    day.summary = DaySummary(day.blocks);
    return day;
}

View DayTimelineView::body() {
    const Day day = shown();
    View content = VStack(14, Alignment::leading,
                          {
                              header(day),
                              grid(day),
                              detail(day),
                              Divider(),
                              totals(day),
                              Divider(),
                              week(day),
                              small(L("화면을 찍거나 녹화하지 않아요. 기록은 이 컴퓨터에만 %lld일 동안 남아요.",
                                      center_.settings().dayKeep),
                                    10),
                          })
                       .padding(18)
                       .frame(600, std::nullopt, Alignment::topLeading);
    return scrolls_ ? ScrollView(content, Axis::vertical, true) : content;
}

View DayTimelineView::header(const Day& day) {
    const auto& calendar = center_.calendar();
    const std::string date = dayCalendar::formatSkeleton(day.start, "MMMMdEEEE", calendar);
    const std::string title = back == 0 ? L("오늘") + " · " + date : date;
    const auto& s = day.summary;

    // Stays an empty view on past days, where a current session has no meaning, and while the
    // session holds less than one counted minute. Time away does not count towards that minute.
    View pill;
    if (back == 0) {
        const DaySummary run(DayLog::session(day.blocks, day.now, sessionGap));
        if (run.focus + run.neutral + run.drift >= 1)
            pill = Text(L("지금 세션: 집중 %@ · 딴짓 %@", DayLog::duration(run.focus), DayLog::duration(run.drift)))
                       .padding(Edges::horizontal, 7)
                       .padding(Edges::vertical, 2)
                       .background(Capsule().fill(Color::primary.opacity(0.08)));
    }
    return VStack(6, Alignment::leading,
                  {
                      HStack(8, {Text(title).font(Font::system(15, FontWeight::bold, FontDesign::rounded)), Spacer(),
                                 Button(Symbol("chevron.left"), [this] { goBack(back + 1); })
                                     .accessibilityLabel(L("전날"))
                                     .disabled(back > maxBack - 1),
                                 Button(Symbol("chevron.right"), [this] { goBack(back - 1); })
                                     .accessibilityLabel(L("다음 날"))
                                     .disabled(back == 0)}),
                      Text(L("집중 %@ · 딴짓 %@", DayLog::duration(s.focus), DayLog::duration(s.drift)))
                          .font(Font::system(20, FontWeight::heavy, FontDesign::rounded))
                          .monospacedDigit(),
                      HStack(10, {Text(L("중립 %@ · 자리 비움 %@", DayLog::duration(s.neutral), DayLog::duration(s.away))), pill})
                          .font(Font::system(11))
                          .foregroundColor(Color::secondary),
                  });
}

View DayTimelineView::grid(const Day& day) {
    std::vector<View> rows;
    // The 28 points are the hour label's 27 plus 1 of spacing. Each quarter heading below is 115
    // wide because five cells of 22 points, with 1 point between neighbours, make 15 minutes.
    // Changing the cell size or spacing means changing these too, or the headings drift off their
    // columns.
    std::vector<View> heads = {Rectangle().fill(Color::clear).frame(28, 1)};
    for (const char* head : {":00", ":15", ":30", ":45"})
        heads.push_back(Text(head).frame(115, std::nullopt, Alignment::leading));
    rows.push_back(HStack(0, heads).font(Font::system(9)).foregroundColor(Color::secondary));
    // Only today is widened to the current hour; a past day shows just the span of its own blocks.
    const auto now = back == 0 ? std::optional(day.now) : std::nullopt;
    for (const int hour : hours(day.index, now, center_.calendar())) {
        std::vector<View> row = {Text(fmt::format("{:02d}", hour))
                                     .font(Font::system(10, FontWeight::medium))
                                     .foregroundColor(Color::secondary)
                                     .frame(27, std::nullopt, Alignment::leading)};
        // This sum is the lookup key, so it must equal a block's start exactly. Hour 9, cell 1 is
        // 32400 + 180 = 32580 seconds after the day's start.
        for (int i = 0; i < cellsPerHour; ++i) row.push_back(cell(day.start + hour * 3600.0 + i * cellSeconds, day.index));
        rows.push_back(HStack(1, row));
    }
    rows.push_back(legend().padding(Edges::top, 4));
    return VStack(2, Alignment::leading, rows).accessibilityElement(false).accessibilityLabel(L("3분 블록 타임라인"));
}

View DayTimelineView::legend() const {
    std::vector<View> items;
    const std::pair<std::optional<DriftLabel>, std::string> entries[] = {
        {DriftLabel::focus, labelWord(DriftLabel::focus)},
        {DriftLabel::neutral, labelWord(DriftLabel::neutral)},
        {DriftLabel::drift, labelWord(DriftLabel::drift)},
        {std::nullopt, awayWord()},
    };
    for (const auto& [label, text] : entries)
        items.push_back(HStack(4, {RoundedRectangle(2).fill(color(label)).frame(10, 10), Text(text)}));
    items.push_back(Spacer());
    items.push_back(Text(L("눌러서 라벨 고치기")));
    return HStack(10, items).font(Font::system(10)).foregroundColor(Color::secondary);
}

View DayTimelineView::cell(double time, const std::map<double, DayBlock>& index) {
    const auto found = index.find(time);
    const bool hasBlock = found != index.end();
    // A cell without a block is never outlined, even if hover or picked holds its time.
    const bool marked = hasBlock && (picked == time || hover == time);
    const View face =
        ZStack(Alignment::topTrailing,
               {
                   RoundedRectangle(3).fill(hasBlock ? color(found->second.label) : Color::primary.opacity(0.05)),
                   RoundedRectangle(3).strokeBorder(Color::primary, 1.5).opacity(marked ? 1 : 0),
                   when(hasBlock && found->second.isFixed(), Circle().fill(Color::white).frame(4, 4).padding(2)),
               })
            .frame(22, 16);
    // The button's pointer state is the only hover signal the host gives; the change is applied
    // after the build that reported it.
    const auto style = [this, time, hasBlock](const View& label, ButtonState state) {
        // Tells whether the state already reflects this cell, so a change is posted only when
        // needed. An empty cell expects no hover at all, matching what point() sets. Without this
        // check a resting pointer would post again on every build.
        const bool known = hasBlock ? hover == time : !hover;
        if ((state.hovered && !known) || (!state.hovered && hover == time))
            center_.queue().post([this, alive = std::weak_ptr<bool>(alive_), time, hasBlock, on = state.hovered] {
                if (!alive.expired()) point(time, on, hasBlock);
            });
        return label;
    };
    return Button(face, [this, time, hasBlock] { click(time, hasBlock); }, style);
}

View DayTimelineView::detail(const Day& day) {
    // Hover wins over the pick: pointing elsewhere previews that block, and leaving it brings the
    // picked one back. A time with no block on the shown day falls through to the hint text.
    const auto shownAt = hover ? hover : picked;
    const auto found = shownAt ? day.index.find(*shownAt) : day.index.end();
    std::vector<View> rows;
    if (found == day.index.end()) {
        rows.push_back(small(L("블록에 마우스를 올리면 그때 무엇을 했는지 보여요. 누르면 라벨을 고칠 수 있어요."), 12));
    } else {
        const DayBlock& block = found->second;
        const auto& calendar = center_.calendar();
        rows.push_back(HStack(
            8, {Text(clock(block.start, calendar) + "~" + clock(block.start + DriftRules::blockSeconds, calendar))
                    .font(Font::system(12, FontWeight::semibold))
                    .monospacedDigit(),
                Text(word(block.label))
                    .font(Font::system(11, FontWeight::bold))
                    .foregroundColor(Color::white)
                    .padding(Edges::horizontal, 7)
                    .padding(Edges::vertical, 2)
                    .background(Capsule().fill(color(block.label).opacity(block.label ? 0.95 : 1.0))),
                when(block.isFixed(), small(L("직접 고침"), 10)), Spacer()}));
        if (!block.label) {
            rows.push_back(small(L("키보드와 마우스 입력이 없던 3분이에요."), 12));
        } else {
            // The app name is added only when it says something new, which avoids a line that
            // repeats one name twice or ends in a bare separator.
            const std::string place = block.top == block.app || block.app.empty() ? block.top : block.top + " · " + block.app;
            rows.push_back(Text(place).font(Font::system(13, FontWeight::semibold)));
            if (block.title) rows.push_back(small(*block.title, 12).lineLimit(2));
            if (block.seen.size() >= 2) {
                std::vector<std::pair<std::string, int>> seen(block.seen.begin(), block.seen.end());
                // Highest count first, ties by name, so the order is the same on every build.
                // Counts of b 3, a 3 and c 1 give "a · b · c"; names after the fourth are dropped.
                std::stable_sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) {
                    return a.second != b.second ? a.second > b.second : a.first < b.first;
                });
                std::string names;
                for (std::size_t i = 0; i < std::min(seen.size(), shownNames); ++i) names += (i ? " · " : "") + seen[i].first;
                rows.push_back(small(names, 10).lineLimit(1));
            }
            // The buttons belong to the clicked block alone. While another block is hovered they
            // are hidden, so a correction cannot land on a block that is merely being previewed.
            if (picked == block.start) rows.push_back(correctionRow(block));
        }
    }
    return VStack(6, Alignment::leading, rows)
        .padding(12)
        .frame(FrameLimits().minHeight(92).alignment(Alignment::topLeading))
        .background(RoundedRectangle(12).fill(Color::primary.opacity(0.05)));
}

View DayTimelineView::correctionRow(const DayBlock& block) {
    std::vector<View> items = {small(L("라벨 고치기"), 11)};
    // The start is captured by value because the block belongs to the snapshot, which ends with
    // the build, while the click comes later. The current label's button is disabled. Blocks of
    // time away never get here, since detail() calls this only for labelled ones.
    for (const DriftLabel label : allDriftLabels)
        items.push_back(Button(labelWord(label), [this, start = block.start, label] { center_.correctBlock(start, label); })
                            .controlSize(ControlSize::small)
                            .disabled(block.label == label));
    items.push_back(small(L("고치면 내 기준에 한 줄 남아요"), 10));
    return HStack(6, items);
}

View DayTimelineView::totals(const Day& day) const {
    std::vector<View> rows = {Text(L("앱·사이트별")).font(Font::system(12, FontWeight::semibold))};
    const auto all = DayLog::totals(day.blocks);
    if (all.empty()) rows.push_back(small(L("아직 기록이 없어요"), 11));
    // Relies on DayLog::totals putting the longest entry first; otherwise bars could grow past 300
    // points. The floor of 1 avoids dividing by zero.
    const double largest = all.empty() ? 1 : std::max<double>(1, static_cast<double>(all.front().seconds));
    for (std::size_t i = 0; i < std::min(all.size(), shownTotals); ++i) {
        const auto& total = all[i];
        std::vector<View> segments;
        for (const DriftLabel label : allDriftLabels) {
            const auto by = total.by.find(label);
            // Widths are relative to the longest entry: with 3600 seconds as the largest, 900
            // seconds give 75 points. The minimum width of 3 below keeps very short entries
            // visible.
            if (by != total.by.end() && by->second > 0)
                segments.push_back(Rectangle().fill(labelColor(label)).frame(static_cast<double>(by->second) * totalBarWidth / largest, 10));
        }
        // Whole minutes, rounded down but never shown as zero: 45 seconds become 1 minute, 150
        // seconds become 2.
        const std::string duration = DayLog::duration(total.seconds < 60 ? 1 : static_cast<int>(total.seconds / 60));
        rows.push_back(HStack(8, {Text(total.name).font(Font::system(11)).lineLimit(1).frame(150, std::nullopt, Alignment::leading),
                                  HStack(0, segments).frame(FrameLimits().minWidth(3)).frame(std::nullopt, 10).clipShape(RoundedRectangle(3)),
                                  small(duration, 11).monospacedDigit(), Spacer(0)})
                           .accessibilityElement(false)
                           .accessibilityLabel(total.name + " " + duration));
    }
    return VStack(5, Alignment::leading, rows);
}

View DayTimelineView::week(const Day& day) {
    const auto& calendar = center_.calendar();
    // Asked for from now rather than from the shown day, so the columns stay in place while the
    // user moves back and only the bold weekday changes.
    const auto days = center_.day().week(day.now, calendar);
    const int scale = weekScale(days);
    int focus = 0, drift = 0;
    for (const auto& d : days) {
        focus += d.summary.focus;
        drift += d.summary.drift;
    }
    std::vector<View> columns;
    for (std::size_t i = 0; i < days.size(); ++i) {
        const auto& summary = days[i].summary;
        // Assumes seven days, oldest first: column 0 leads 6 days back and column 6 to today.
        const int backTo = maxBack - static_cast<int>(i);
        const std::string weekday = dayCalendar::formatSkeleton(days[i].day, "E", calendar);
        // The height is worked out in floating point, as weekBarHeight is a double: 60 minutes at
        // scale 120 give 55 points. The scale is at least the day's focus, neutral and drift
        // together, so the stack fits the 110-point column.
        const auto segment = [&](Color c, int minutes) { return Rectangle().fill(c).frame(30, minutes * weekBarHeight / scale); };
        const View bar = ZStack(Alignment::bottom,
                                {RoundedRectangle(4).fill(Color::primary.opacity(0.06)).frame(30, weekBarHeight),
                                 VStack(0, {segment(labelColor(DriftLabel::drift), summary.drift),
                                            segment(labelColor(DriftLabel::neutral), summary.neutral),
                                            segment(labelColor(DriftLabel::focus), summary.focus)})
                                     .clipShape(RoundedRectangle(4))})
                             .frame(30, weekBarHeight, Alignment::bottom);
        const View face = VStack(3, Alignment::center,
                                 {small(summary.focus >= 1 ? DayLog::duration(summary.focus) : "", 9).monospacedDigit(), bar,
                                  Text(weekday).font(Font::system(10, backTo == back ? FontWeight::bold : FontWeight::regular))});
        columns.push_back(Button(face, [this, backTo] { goBack(backTo); }, ButtonStyles::plain)
                              .accessibilityLabel(L("%@ 집중 %@ 딴짓 %@", weekday, DayLog::duration(summary.focus),
                                                    DayLog::duration(summary.drift))));
    }
    return VStack(6, Alignment::leading,
                  {HStack(8, {Text(L("이번 주")).font(Font::system(12, FontWeight::semibold)),
                              small(L("7일 집중 %@ · 딴짓 %@", DayLog::duration(focus), DayLog::duration(drift)), 11).monospacedDigit()}),
                   HStack(18, Alignment::bottom, columns)});
}

}  // namespace kettlemoor
