#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "Kettlemoor/Assistant/Integrations/CalendarStore.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

class AssistantSettings;

// The calendar's event alerts: while the assistant's calendar switch is on, each event the
// assistant speaks of gets one alert at each of the stored leads (minutes before its start). The
// character says it, and the bubble stays until the event starts. An alert whose moment went by
// while nothing could be said (the program started late, the event was added late) comes at once
// with the minutes actually left; of several such leads of one event only one is said.
//
// It reads the store's memory: when the store announces a change, when the switch or the leads
// change, and at a single-shot timer set to the next alert that falls due (or a day on, to read
// the next day). Main thread.
class CalendarAlerts {
public:
    struct Hooks {
        // The persona speaks in the polite form.
        std::function<bool()> polite;
        // Says the alert's line, to stay up for `seconds` (until the event starts).
        std::function<void(const std::string& line, double seconds)> say;
    };

    CalendarAlerts(AssistantSettings& settings, CalendarStore& store, platform::MainQueue& queue, Hooks hooks);
    CalendarAlerts(const CalendarAlerts&) = delete;
    CalendarAlerts& operator=(const CalendarAlerts&) = delete;

    // Over the shared settings, the calendar link's store and the speech bubble, made on first use.
    static CalendarAlerts& shared();

    // Follows the switch from now on: reads the calendar at once when it is on.
    void start();

    // How far ahead the alerts look besides their longest lead.
    static constexpr double lookAhead = 86'400;

private:
    // Asks the store to have the coming events read, then plans.
    void read();
    // Says what is due now and sets the timer to the next alert.
    void plan();
    std::string line(const CalendarStore::Event& event, int minutes) const;

    AssistantSettings& settings_;
    CalendarStore& store_;
    platform::MainQueue& queue_;
    Hooks hooks_;
    // The leads already said: event id, start, minutes.
    std::set<std::tuple<std::string, double, int>> said_;
    platform::Cancellable timer_, soon_;
    platform::Subscription settingsChange_, storeChange_;
    bool started_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for the store's answers
};

}  // namespace kettlemoor
