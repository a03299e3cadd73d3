#pragma once

#include <memory>
#include <string>

#include "Kettlemoor/Assistant/Prompt/WorkSchedule.hpp"
#include "Kettlemoor/UI/Assistant/Settings/SettingsPageState.hpp"
#include "ViewKit/Binding.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The work-day reminders of the nudge panel: one row per reminder with its switch and, while it
// is on, its time; the working weekdays while any reminder is on; and a note. Every change
// assigns the whole working hours to the assistant settings, which save them at once.
class WorkHoursRows {
public:
    explicit WorkHoursRows(std::shared_ptr<SettingsPageState> state) : state_(std::move(state)) {}

    viewkit::View body() const;

    // The reminder's time field as a date of today (the current time when the field names no
    // time of day); writing takes the date's hour and minute.
    viewkit::Binding<double> timeBinding(WorkSchedule::Greet kind) const;

    void setGreet(WorkSchedule::Greet kind, bool on) const;
    void toggleDay(int weekday) const;

    // "출근 인사", "점심시간 알림", "퇴근 10분 전 알림"
    static std::string label(WorkSchedule::Greet kind);

private:
    viewkit::View row(WorkSchedule::Greet kind) const;
    viewkit::View weekdays() const;

    std::shared_ptr<SettingsPageState> state_;
};

}  // namespace kettlemoor
