/*
 * Builds the focus bubble's view tree from what the focus center holds at the moment of the call.
 * body() reads the appearance from the environment and hands it to content(), which stacks the
 * task pill and the session card, each present only when the center has a task or a session.
 * card() puts the buttons, frame and tail around status(), which turns one clock reading into the
 * dot, mood, time and goal rows. The factor k, taken from the center's size, scales fonts, gaps
 * and frames, while outlines and the outer margin stay fixed. Buttons act on the center directly,
 * so it must outlive the views.
 */
#include "Kettlemoor/UI/Focus/FocusWidget.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "Kettlemoor/App/Focus/FocusCenter.hpp"
#include "Kettlemoor/UI/Drift/FocusThemeColors.hpp"
#include "Kettlemoor/UI/Drift/PillButton.hpp"
#include "Kettlemoor/UI/Bubbles/SpeechBubbleView.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/GeometryReader.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

constexpr double kGoalBarWidth = 120;

Font rounded(double size, FontWeight weight) { return Font::system(size, weight, FontDesign::rounded); }

// now counts seconds since the Unix epoch. It is floored before the cast because a cast alone
// rounds towards zero, which would move -0.5 to 0 instead of -1.
int localHour(double now) {
    const auto seconds = static_cast<std::time_t>(std::floor(now));
    std::tm local{};
    localtime_r(&seconds, &local);
    return local.tm_hour;
}

// The goal is turned into seconds: 750 s of a 25-minute goal is 750 / 1500 = 0.5. Callers must
// pass a goal above zero, since it is the divisor; status() checks this before it uses goalLine()
// or goalFill().
double goalProgress(double elapsed, std::int64_t goalMinutes) {
    return std::clamp(elapsed / (static_cast<double>(goalMinutes) * 60), 0.0, 1.0);
}

}  // namespace

FocusWidget::FocusWidget(FocusCenter& center, std::function<bool()> reduceMotion)
    : center_(center), reduceMotion_(std::move(reduceMotion)) {}

// The reader's lambda holds this, so the widget must stay alive as long as the view can be
// evaluated. The padding leaves room for the shadow that content() casts.
View FocusWidget::body() const {
    return EnvironmentReader([this](const Environment& environment) {
               return content(environment.appearance == viewkit::Appearance::dark);
           })
        .padding(8)
        .fixedSize();
}

View FocusWidget::content(bool dark) const {
    const double k = scale(center_.size());
    // The order of the theme's entries matters here: fill, then ink, then accent.
    const auto hexes = focusThemeHexes(center_.theme(), dark);
    const Color fill = Color::hex(hexes[0]), ink = Color::hex(hexes[1]), accent = Color::hex(hexes[2]);
    std::vector<View> items;
    if (const auto& task = center_.task()) {
        std::function<void()> done;
        // A task without an id leaves done empty, and TaskPill() then draws no button.
        if (task->id) done = [center = &center_] { center->completeTask(); };
        items.push_back(TaskPill(task->title, std::move(done), fill, ink, dark, k));
    }
    if (const auto& session = center_.session()) items.push_back(card(*session, fill, ink, accent, dark, k));
    // The items were added pill first, so reversing them puts the card on top, next to the
    // character. With a single item this changes nothing.
    if (up_) std::reverse(items.begin(), items.end());
    return VStack(6 * k, Alignment::center, std::move(items)).shadow(Color::black.opacity(0.22), 6, 0, 2);
}

View FocusWidget::card(const FocusSession& session, Color fill, Color ink, Color accent, bool dark, double k) const {
    // The clock is read once, so the elapsed time, the hour and the beat in status() all belong to
    // the same instant.
    const double now = center_.queue().clock().now();
    const bool paused = session.paused();
    FocusCenter* center = &center_;
    // The first button captures paused by value, so a press does what its label said when it was
    // drawn, even if the session has changed since.
    View buttons = HStack(6 * k, Alignment::center, {
        PillButton(paused ? L("이어서 하기") : L("일시정지"), ink.opacity(0.12), ink, k,
                   [center, paused] { paused ? center->resume() : center->pause(); }),
        PillButton(L("그만하기"), accent, Color::white, k, [center] { center->stop(); }),
    });
    View box = VStack(7 * k, Alignment::center, {status(session, now, localHour(now), ink, accent, k), buttons})
                   .padding(Edges::horizontal, 16 * k)
                   .padding(Edges::vertical, 11 * k)
                   .background(RoundedRectangle(18 * k, Corners::continuous).fill(fill))
                   .overlay(RoundedRectangle(18 * k, Corners::continuous)
                                .strokeBorder(Color::white.opacity(dark ? 0.35 : 1), 2.5));
    // The tail's own shape points up, so it is turned by 180 degrees when it hangs below the box.
    // The padding of -2.5 equals the border's width and pulls the tail over the border, leaving no
    // gap between the two.
    const View tail = SpeechBubbleView::Tail().fill(fill).frame(14 * k, 7 * k);
    if (up_) return VStack(0, Alignment::center, {tail.padding(Edges::bottom, -2.5), box});
    return VStack(0, Alignment::center, {box, tail.rotationEffect(180).padding(Edges::top, -2.5)});
}

View FocusWidget::status(const FocusSession& session, double now, int hour, Color ink, Color accent, double k) const {
    const double elapsed = session.elapsed(now);
    const long long minutes = session.minutes(now);
    const bool paused = session.paused();
    // A paused session also keeps the dot still. reduceMotion_ is called unchecked, so the
    // constructor needs a callable one.
    const bool calm = reduceMotion_() || paused;
    // The beat comes from the parity of the clock's second and needs no stored state: at 100.4 the
    // dot has scale 1.0, at 101.4 it has 1.35. It relies on a redraw every second.
    const bool even = static_cast<long long>(std::floor(now)) % 2 == 0;

    View dot = Circle().fill(paused ? ink.opacity(0.35) : accent).frame(7 * k, 7 * k).scaleEffect(calm || even ? 1.0 : 1.35);
    View mood = Text(FocusSession::mood(elapsed, hour, paused, center_.polite()))
                    .font(rounded(12 * k, FontWeight::semibold))
                    .foregroundColor(ink.opacity(0.78));
    std::vector<View> rows{
        HStack(6 * k, Alignment::center, {dot, mood}),
        Text(FocusSession::clock(elapsed)).font(rounded(26 * k, FontWeight::heavy).monospacedDigit()).foregroundColor(ink),
    };
    // A goal of zero or less means no goal: both the bar and its line are left out, and
    // goalProgress() never divides by zero.
    if (const std::int64_t goal = center_.goalMinutes(); goal > 0) {
        // The faint track comes first and the accent part lies over it from the leading edge. The
        // outer frame keeps the full width whatever the progress.
        rows.push_back(ZStack(Alignment::leading, {
                           Capsule().fill(ink.opacity(0.12)).frame(kGoalBarWidth * k, 6 * k),
                           Capsule().fill(accent).frame(goalFill(elapsed, goal, k), 6 * k),
                       })
                           .frame(kGoalBarWidth * k, 6 * k));
        rows.push_back(
            Text(goalLine(elapsed, goal)).font(rounded(11 * k, FontWeight::medium)).foregroundColor(ink.opacity(0.7)));
    }
    return VStack(5 * k, Alignment::center, std::move(rows))
        .accessibilityElement(true)
        .accessibilityLabel(paused ? L("잠깐 쉬는 중, %lld분", minutes) : L("집중 %lld분째", minutes));
}

// Elapsed time is cut to whole minutes, so the rest is rounded up: with a goal of 25, 754 s counts
// as 12 minutes and leaves 13. At 1499 s the line still says 1, and at 1500 s the first check
// takes over.
std::string FocusWidget::goalLine(double elapsed, std::int64_t goalMinutes) {
    if (goalProgress(elapsed, goalMinutes) >= 1) return L("목표 달성! 🎉");
    const auto minutes = static_cast<std::int64_t>(elapsed / 60);
    return L("목표까지 %lld분", static_cast<long long>(std::max<std::int64_t>(1, goalMinutes - minutes)));
}

// The floor of 6 is not scaled by k. At k = 1 half the goal gives 60 points, while 2 % would give
// 2.4 and is raised to 6, which equals the bar's height and so shows a full round end.
double FocusWidget::goalFill(double elapsed, std::int64_t goalMinutes, double k) {
    return std::max(6.0, kGoalBarWidth * k * goalProgress(elapsed, goalMinutes));
}

// An empty onDone tests false and leaves the button out. A long title is held to one line and at
// most 200 * k wide, so it cannot stretch the pill.
View TaskPill(const std::string& title, std::function<void()> onDone, Color fill, Color ink, bool dark, double k) {
    std::vector<View> row{
        Circle().fill(Color::orange).frame(6 * k, 6 * k),
        Text(L("진행 중")).font(rounded(11 * k, FontWeight::medium)).foregroundColor(ink.opacity(0.7)),
        Text(title)
            .font(rounded(12 * k, FontWeight::semibold))
            .foregroundColor(ink)
            .lineLimit(1)
            .frame(FrameLimits{}.maxWidth(200 * k).alignment(Alignment::leading)),
    };
    if (onDone) {
        row.push_back(Button(Symbol("checkmark.circle.fill").foregroundColor(ink.opacity(0.8)), std::move(onDone),
                             ButtonStyles::plain)
                          .help(L("다 했어요"))
                          .accessibilityLabel(L("다 했어요")));
    }
    return HStack(6 * k, Alignment::center, std::move(row))
        .padding(Edges::horizontal, 11 * k)
        .padding(Edges::vertical, 5 * k)
        .background(Capsule().fill(fill))
        .overlay(Capsule().strokeBorder(Color::white.opacity(dark ? 0.35 : 1), 2));
}

}  // namespace kettlemoor
