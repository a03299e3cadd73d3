/*
 * Builds the focus tab: a session countdown with its start or stop button, the grid of finished
 * sessions and the eye-rest switch. What they show is read from state() while the views are built,
 * and the controls act through pet_. The countdown moves without any state change: a timer started
 * when its card appears emits changed, and the next build works out the remaining time again from
 * endsAt and the queue's clock.
 */
#include <cmath>
#include <cstdio>

#include "Kettlemoor/AIDraw/IcuText.hpp"
#include "Kettlemoor/Pet/PetModel.hpp"
#include "Kettlemoor/UI/Components/Panel.hpp"
#include "Kettlemoor/UI/PetHome/FocusGrass.hpp"
#include "Kettlemoor/UI/PetHome/PetHomeView.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Binding.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Controls/Toggle.hpp"

namespace kettlemoor {

namespace {

using tessel::L;

// The 25 minutes of a work phase, shown on the clock while no session runs.
constexpr double kWorkSeconds = 1500;
constexpr double kCell = 10;
constexpr double kCellGap = 3;

viewkit::Text caption(const std::string& text) {
    return viewkit::Text(text).font(viewkit::Font::system(11)).foregroundColor(viewkit::Color::secondary);
}

viewkit::Text heading(const std::string& text) {
    return viewkit::Text(text).font(viewkit::Font::system(13, viewkit::FontWeight::semibold));
}

viewkit::View sessionButton(const std::string& title, std::string_view symbol, std::function<void()> action,
                            viewkit::ButtonStyle style) {
    using namespace viewkit;
    // Its title at its own width beside the clock: squeezed, "그만하기" was cut short.
    return View(Button(HStack(4, {Symbol(symbol), Text(title).fixedSize()}), std::move(action), std::move(style)))
        .accessibilityLabel(title);
}

// Tint strength follows the session count; a day without sessions gets a faint neutral square, so
// the grid stays visible.
viewkit::View grassCell(const FocusGrass::Cell& cell) {
    using namespace viewkit;
    const Shape square = RoundedRectangle(2, Corners::continuous);
    const double strength = FocusGrass::strength(cell.count);
    View fill = square.fill(strength > 0 ? Color::accent.opacity(strength) : Color::primary.opacity(0.08));
    if (cell.today) fill = fill.overlay(square.stroke(Color::primary.opacity(0.7), 1));
    // A future day is made transparent rather than left out, because its column would otherwise
    // lose height and the weekdays would no longer line up.
    return fill.frame(kCell, kCell).opacity(cell.future ? 0 : 1);
}

}  // namespace

std::string PetHomeView::clock(double seconds) {
    // Whole seconds rounded up; anything not positive (also a phase already over) reads 00:00.
    const double whole = std::ceil(seconds);
    // 89.2 seconds round up to 90 and read 01:30. NaN fails the first test and infinity the
    // second, so neither reaches the integer cast. Minutes do not roll over into hours: 3600 reads
    // 60:00.
    const long long s = whole > 0 && std::isfinite(whole) ? static_cast<long long>(whole) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", s / 60, s % 60);
    return text;
}

viewkit::View PetHomeView::focusSection() {
    return viewkit::VStack(8, {focusTimerCard(), focusGrass(), eyeRestCard()});
}

// One card serves both situations: whether state().focus holds a session decides the time, the
// note and the button together.
viewkit::View PetHomeView::focusTimerCard() {
    using namespace viewkit;
    const auto& focus = state().focus;
    // The time left is derived from the end moment rather than counted down, so a late or missed
    // tick cannot make it drift. It goes negative once the phase is over, which clock() shows as
    // 00:00.
    const double left = focus ? focus->endsAt - queue_.clock().now() : kWorkSeconds;

    std::string note = L("25분 집중, 5분 휴식");
    if (focus) note = focus->mode == PetFocus::Mode::work ? L("집중 중 · 끝나면 코인 15개") : L("쉬는 시간 · 기지개 켜요");
    const View button = focus ? sessionButton(L("그만하기"), "stop.fill", [this] { pet_.stopFocus(); },
                                              ButtonStyles::bordered)
                              : sessionButton(L("집중 시작"), "play.fill", [this] { pet_.startFocus(); },
                                              ButtonStyles::borderedProminent);
    // Looked up with find because a kind not yet counted today has no entry; that reads as 0.
    const auto counted = state().today.counts.find(PetMissionKind::focus);
    const std::int64_t today = counted == state().today.counts.end() ? 0 : counted->second;

    return Panel({HStack(8, {VStack(2, Alignment::leading,
                                    {Text(clock(left))
                                         .font(Font::system(30, FontWeight::semibold, FontDesign::rounded))
                                         .monospacedDigit(),
                                     caption(note)}),
                             Spacer(), button}),
                  caption(L("오늘 집중 %lld번", today))})
        .onAppear([this] {
            // The countdown refreshes every second while the card is on screen.
            focusTick_.start(1, 0.1, [this] {
                // The tick itself notices that the tab has changed and ends the timer, so nothing
                // in setTab has to. Showing the card again restarts it through onAppear.
                if (tab_ != PetTab::focus) return focusTick_.stop();
                changed.emit();
            });
        });
}

viewkit::View PetHomeView::focusGrass() {
    using namespace viewkit;
    // Worked out anew from the state on each build, so the grid has no copy to keep in step.
    const FocusGrass grass = FocusGrass::of(state());

    std::vector<View> columns;
    // The cells are stored week by week, so column 2, row 3 takes cell 2 * 7 + 3 = 17.
    for (int column = 0; column < FocusGrass::weeks; ++column) {
        std::vector<View> cells;
        for (int row = 0; row < FocusGrass::weekDays; ++row)
            cells.push_back(grassCell(grass.cells[column * FocusGrass::weekDays + row]));
        columns.push_back(VStack(kCellGap, std::move(cells)));
    }

    std::string summary = L("이번 주 %lld번", grass.weekTotal);
    // Without a single session in the grid there is no best day, and the summary ends after the
    // weekly total.
    if (grass.bestDay) {
        // The grid holds day numbers, so the best day is first turned into a moment in seconds,
        // then into milliseconds for the formatter.
        const double date = FocusGrass::dateOf(*grass.bestDay, grass.today, queue_.clock().now(), calendar_);
        const std::string day = icutext::displayed(date * 1000, "MMMd").value_or("");
        summary += L(" · 최고 %@ %lld번", day, grass.bestCount);
    }

    return Panel({heading(L("집중 기록")),
                  HStack(kCellGap, std::move(columns)).accessibilityElement(false).accessibilityLabel(L("12주 집중 기록")),
                  caption(summary)});
}

viewkit::View PetHomeView::eyeRestCard() {
    using namespace viewkit;
    // The switch keeps no value of its own: it reads the state and writes through the model.
    const Binding<bool> eyeRest{[this] { return state().eyeRest; }, [this](bool on) { pet_.setEyeRest(on); }};
    return Panel({Toggle(L("20-20-20 눈 휴식 알림"), eyeRest)
                      .font(Font::system(12, FontWeight::medium))
                      .controlSize(ControlSize::small),
                  caption(L("화면을 20분 보면 캐릭터가 말풍선으로 20초 동안 6미터 먼 곳을 보자고 알려 줘요."))
                      .fixedSize(false, true)});
}

}  // namespace kettlemoor
