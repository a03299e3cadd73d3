#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Drift/Day/DayLog.hpp"
#include "Kettlemoor/Drift/DriftCenter.hpp"
#include "Platform/Signal.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// One day of the day record as a grid of three-minute cells, one row per hour; pointing at a cell
// shows its block, clicking keeps it and offers the label buttons that correct it. Below: the
// day by app and site, and the last seven days as bars.
class DayTimelineView {
public:
    // `pinned` stands for now when given (still renders); `scrolls` puts the content in a
    // vertical scroll view (the day window).
    DayTimelineView(DriftCenter& center, std::optional<double> pinned, bool scrolls);
    DayTimelineView(const DayTimelineView&) = delete;
    DayTimelineView& operator=(const DayTimelineView&) = delete;

    viewkit::View body();

    // The view's own state; the host rebuilds on `changed`.
    int back = 0;  // days before today, 0 to 6
    std::optional<double> hover;
    std::optional<double> picked;
    platform::Signal<> changed;

    void goBack(int days);  // sets back within 0...6 and clears picked
    void point(double cell, bool onCell, bool hasBlock);  // the pointer entered (or left) a cell
    void click(double cell, bool hasBlock);

    static viewkit::Color color(const std::optional<DriftLabel>& label);
    // "09:03" in the calendar's time zone.
    static std::string clock(double date, const icu::Calendar& calendar);
    // The grid's hours: those of the blocks (9 to 17 without any), widened to now's hour today.
    static std::vector<int> hours(const std::map<double, DayBlock>& index, std::optional<double> now,
                                  const icu::Calendar& calendar);
    // The minutes that fill a week column: the busiest day's, at least 60.
    static int weekScale(const std::vector<DayLog::DaySummaryOf>& week);

private:
    struct Day {
        double now = 0;
        double start = 0;  // start of the shown day
        std::vector<DayBlock> blocks;
        std::map<double, DayBlock> index;
        DaySummary summary;
    };
    Day shown() const;
    viewkit::View header(const Day& day);
    viewkit::View grid(const Day& day);
    viewkit::View cell(double time, const std::map<double, DayBlock>& index);
    viewkit::View detail(const Day& day);
    viewkit::View correctionRow(const DayBlock& block);
    viewkit::View totals(const Day& day) const;
    viewkit::View week(const Day& day);
    viewkit::View legend() const;
    void changeState(const std::function<void()>& change);

    DriftCenter& center_;
    std::optional<double> pinned_;
    bool scrolls_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for pointer changes posted by a build
};

}  // namespace kettlemoor
