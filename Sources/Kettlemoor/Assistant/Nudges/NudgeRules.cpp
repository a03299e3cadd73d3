#include "Kettlemoor/Assistant/Nudges/NudgeRules.hpp"

#include <cmath>

namespace kettlemoor::NudgeRules {

namespace {

constexpr double urgentSpacing = 60;

// Follows the processor through busy stretches; a long one that has settled is a finished task.
std::optional<Nudge> taskDone(const Reading& reading, State& state) {
    if (reading.cpu >= busyCPU) {
        if (!state.busySince) state.busySince = reading.now;
        state.lastBusy = reading.now;
        return std::nullopt;
    }
    if (!state.busySince) return std::nullopt;
    const double lastBusy = state.lastBusy.value_or(*state.busySince);
    if (reading.now - lastBusy < settled) return std::nullopt;
    const double busy = lastBusy - *state.busySince;
    const int minutes = static_cast<int>(std::lround(busy / 60));
    state.busySince.reset();
    state.lastBusy.reset();
    if (busy < longTask) return std::nullopt;
    return Nudge{Nudge::TaskDone{minutes}};
}

bool greetedToday(const State& state, const char* kind, const std::string& day) {
    const auto found = state.greeted.find(kind);
    return found != state.greeted.end() && found->second == day;
}

std::optional<Nudge> greeting(const Reading& reading, const WorkSchedule& schedule, const State& state) {
    if (!schedule.days.count(reading.weekday)) return std::nullopt;
    const auto wanted = [&](WorkSchedule::Greet greet) { return schedule.greet.count(greet) > 0; };
    const int m = reading.minute;
    const int leaveFrom = schedule.end - static_cast<int>(leaveAhead);
    if (wanted(WorkSchedule::Greet::leave) && m >= leaveFrom && m < schedule.end &&
        !greetedToday(state, "leave", reading.day)) {
        return Nudge{Nudge::Leave{schedule.end - m}};
    }
    if (wanted(WorkSchedule::Greet::lunch) && m >= schedule.lunch && m < schedule.lunch + 30 &&
        !greetedToday(state, "lunch", reading.day)) {
        return Nudge{Nudge::Lunch{}};
    }
    if (wanted(WorkSchedule::Greet::morning) && m >= schedule.start && m < schedule.start + 60 &&
        !greetedToday(state, "morning", reading.day)) {
        return Nudge{Nudge::Morning{}};
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> spacing(NudgeFrequency frequency) {
    switch (frequency) {
    case NudgeFrequency::off: return std::nullopt;
    case NudgeFrequency::rarely: return 3600;
    case NudgeFrequency::normal: return 1800;
    case NudgeFrequency::often: return 600;
    }
    return std::nullopt;
}

std::optional<Nudge> due(const Reading& reading, const Choice& choice, State& state) {
    // The detection follows the machine whatever is said, so that a state told once is not told
    // again while it lasts, and a task is timed from its start.
    if (!reading.battery || reading.charging || *reading.battery > batteryRearm) state.batteryFired = false;
    if (!reading.hot) state.hotFired = false;
    if (!reading.runaway) state.runawayFired.reset();
    const auto finished = taskDone(reading, state);

    const auto gap = spacing(choice.frequency);
    if (!gap) return std::nullopt;
    if (choice.mutedUntil && reading.now < *choice.mutedUntil) return std::nullopt;
    const double since = state.last ? reading.now - *state.last : INFINITY;
    if (since < urgentSpacing) return std::nullopt;
    if (reading.battery && !reading.charging && *reading.battery <= lowBattery && !state.batteryFired) {
        return Nudge{Nudge::BatteryLow{*reading.battery}};
    }
    if (auto greet = greeting(reading, choice.schedule, state)) return greet;
    if (since < *gap) return std::nullopt;
    if (reading.hot && !state.hotFired) return Nudge{Nudge::Hot{}};
    if (finished) return finished;
    if (reading.runaway && reading.runaway != state.runawayFired) return Nudge{Nudge::Runaway{*reading.runaway}};
    return std::nullopt;
}

void said(const Nudge& nudge, const Reading& reading, State& state) {
    state.last = reading.now;
    std::visit(
        [&](const auto& kind) {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, Nudge::BatteryLow>) state.batteryFired = true;
            if constexpr (std::is_same_v<Kind, Nudge::Hot>) state.hotFired = true;
            if constexpr (std::is_same_v<Kind, Nudge::Runaway>) state.runawayFired = kind.program;
            if constexpr (std::is_same_v<Kind, Nudge::Morning>) state.greeted["morning"] = reading.day;
            if constexpr (std::is_same_v<Kind, Nudge::Lunch>) state.greeted["lunch"] = reading.day;
            if constexpr (std::is_same_v<Kind, Nudge::Leave>) state.greeted["leave"] = reading.day;
        },
        nudge.kind);
}

}  // namespace kettlemoor::NudgeRules
