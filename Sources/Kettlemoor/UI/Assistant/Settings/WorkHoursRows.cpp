/*
 * Builds the reminder rows, the weekday buttons and the note from the current workHours setting,
 * and writes changes back to it. Reads and writes go through the shared state_: an edit copies the
 * whole schedule, alters one member and sets the copy. body chooses what is shown; the switches
 * lead to setGreet, the weekday buttons to toggleDay and the time pickers to the setter of
 * timeBinding.
 */
#include "Kettlemoor/UI/Assistant/Settings/WorkHoursRows.hpp"

#include <array>
#include <vector>

#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/UI/Assistant/Settings/SettingsRows.hpp"
#include "Kettlemoor/UI/Assistant/Settings/TimeOfDay.hpp"
#include "Kettlemoor/UI/Assistant/Settings/TimePicker.hpp"
#include "Platform/Clock.hpp"
#include "Platform/MainQueue.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Controls/Toggle.hpp"

namespace kettlemoor {

using namespace viewkit;
using Greet = WorkSchedule::Greet;

namespace {

constexpr std::array kinds{Greet::morning, Greet::lunch, Greet::leave};
// Monday first, Sunday last, by the calendar's weekday numbers (1 is Sunday).
constexpr std::array weekdayOrder{2, 3, 4, 5, 6, 7, 1};

// Returns a reference into the caller's object, so a write through it lands in that copy and
// reaches the setting only with workHours.set. The reference must not outlive hours.
int& field(WorkSchedule& hours, Greet kind) {
    switch (kind) {
    case Greet::morning: return hours.start;
    case Greet::lunch: return hours.lunch;
    case Greet::leave: return hours.end;
    }
    return hours.start;
}

}  // namespace

std::string WorkHoursRows::label(Greet kind) {
    switch (kind) {
    case Greet::morning: return tessel::L("출근 인사");
    case Greet::lunch: return tessel::L("점심시간 알림");
    case Greet::leave: return tessel::L("퇴근 10분 전 알림");
    }
    return tessel::L("출근 인사");
}

Binding<double> WorkHoursRows::timeBinding(Greet kind) const {
    // Both closures hold the state by shared pointer, so the binding works after this object is
    // gone.
    auto state = state_;
    return {[state, kind] {
                const double now = state->services.queue.clock().now();
                auto hours = state->services.assistant.workHours.get();
                return TimeOfDay::date(field(hours, kind), now).value_or(now);
            },
            [state, kind](double date) {
                auto hours = state->services.assistant.workHours.get();
                field(hours, kind) = TimeOfDay::minutes(date);
                state->services.assistant.workHours.set(std::move(hours));
            }};
}

void WorkHoursRows::setGreet(Greet kind, bool on) const {
    auto hours = state_->services.assistant.workHours.get();
    if (on) {
        hours.greet.insert(kind);
    } else {
        hours.greet.erase(kind);
    }
    state_->services.assistant.workHours.set(std::move(hours));
}

void WorkHoursRows::toggleDay(int weekday) const {
    auto hours = state_->services.assistant.workHours.get();
    // erase returns how many entries it removed; 0 means the day was off, so it is added.
    if (!hours.days.erase(weekday)) hours.days.insert(weekday);
    state_->services.assistant.workHours.set(std::move(hours));
}

View WorkHoursRows::row(Greet kind) const {
    const bool on = state_->services.assistant.workHours.get().greet.contains(kind);
    const std::string title = label(kind);
    // The getter returns the value read when the row was built, so a flipped switch shows its new
    // state only once the row is built again. The setter holds a copy of this object, which shares
    // state_.
    const Binding<bool> isOn{[on] { return on; }, [rows = *this, kind](bool value) { rows.setGreet(kind, value); }};
    return HStack(8, Alignment::center,
                  {
                      Text(title).font(Font::system(12)),
                      Spacer(),
                      when(on, [&] { return TimePicker(title, timeBinding(kind)).controlSize(ControlSize::small).fixedSize(); }),
                      Toggle(title, isOn).labelsHidden().controlSize(ControlSize::mini),
                  });
}

View WorkHoursRows::weekdays() const {
    const auto symbols = TimeOfDay::weekdaySymbols();
    const auto& days = state_->services.assistant.workHours.get().days;
    std::vector<View> buttons;
    for (const int day : weekdayOrder) {
        const bool pressed = days.contains(day);
        // Weekday numbers start at 1 and symbols at 0: Monday is 2 and takes symbols[1].
        buttons.push_back(Button(symbols[std::size_t(day - 1)], [rows = *this, day] { rows.toggleDay(day); },
                                 pressed ? ButtonStyles::borderedProminent : ButtonStyles::bordered)
                              .controlSize(ControlSize::mini)
                              .accessibilitySelected(pressed));
    }
    return HStack(4, Alignment::center, std::move(buttons));
}

View WorkHoursRows::body() const {
    std::vector<View> rows;
    for (const auto kind : kinds) rows.push_back(row(kind));
    // With the last reminder switched off the weekday buttons go too, yet the stored days stay,
    // since setGreet touches greet alone.
    rows.push_back(when(!state_->services.assistant.workHours.get().greet.empty(), [this] { return weekdays(); }));
    rows.push_back(SettingsRows::note(
        tessel::L("하루에 한 번씩만 말해요. 점심엔 냠냠 모션을 보여 주고, 공휴일엔 쉬어요. 먼저 말 걸기를 끄면 함께 꺼져요.")));
    return VStack(6, Alignment::leading, std::move(rows));
}

}  // namespace kettlemoor
