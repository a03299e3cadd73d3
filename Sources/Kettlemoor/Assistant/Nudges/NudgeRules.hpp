#pragma once

#include <map>
#include <optional>
#include <string>

#include "Kettlemoor/Assistant/Prompt/WorkSchedule.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Assistant/Settings/Nudge.hpp"

// When the character speaks first: the readings of one round, the state the rounds keep, and
// the nudge that is due.
namespace kettlemoor::NudgeRules {

// What one round saw of the machine and the clock.
struct Reading {
    double now = 0;        // seconds since 1970
    int minute = 0;        // local minutes after midnight
    int weekday = 1;       // local, 1 for Sunday
    std::string day;       // the local day, "YYYY-MM-DD"
    std::optional<int> battery;  // the machine's battery in percent; none without one
    bool charging = false;       // plugged in
    bool hot = false;            // being throttled for heat, or worse
    double cpu = 0;              // processor use, 0 to 1
    std::optional<std::string> runaway;  // a program that has used much of the processor for minutes
};

// The settings that decide whether and how often.
struct Choice {
    NudgeFrequency frequency = NudgeFrequency::rarely;
    std::optional<double> mutedUntil;
    WorkSchedule schedule;
};

// What the rounds remember: the detection of the machine's states, and what was said when.
struct State {
    bool batteryFired = false;
    bool hotFired = false;
    std::optional<double> busySince;  // the start of the busy stretch
    std::optional<double> lastBusy;   // its last busy reading
    std::optional<std::string> runawayFired;  // the program last told about
    std::optional<double> last;               // the last nudge said
    std::map<std::string, std::string> greeted;  // greeting kind -> the day it was said
};

inline constexpr int lowBattery = 10;      // percent, as the settings say
inline constexpr int batteryRearm = 20;    // percent above which a low battery may be told again
inline constexpr double busyCPU = 0.6;
inline constexpr double longTask = 300;    // seconds busy for a task to count as long
inline constexpr double settled = 60;      // seconds quiet after the last busy reading for a task to be done
inline constexpr double leaveAhead = 10;   // minutes before the end of work

// The least time between two nudges for a frequency; none for off.
std::optional<double> spacing(NudgeFrequency frequency);

// Updates the detection with the reading and gives the nudge due now, most urgent first: a low
// battery, heat, a long task that ended, a runaway program, then the end of work, lunch and the
// morning of a work day. None while muted, while off, or too soon after the last one; a low
// battery and the day's greetings wait only a minute after the last nudge.
std::optional<Nudge> due(const Reading& reading, const Choice& choice, State& state);
// Notes that the nudge was said at the reading's moment, so it is not said again.
void said(const Nudge& nudge, const Reading& reading, State& state);

}  // namespace kettlemoor::NudgeRules
