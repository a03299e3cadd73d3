#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Pet/LocalCalendar.hpp"
#include "Kettlemoor/Models/PetSignals.hpp"
#include "Kettlemoor/Pet/PetState.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

class AppSettings;
class AssistantSettings;
class SpeechBubbleCenter;

// The virtual pet: owns the one live PetState, applies the rules for every caller, saves the state
// by its rule and lets the pet say what happened. Used on the main thread.
//
// Saving: a change of anything but the gauges, the decay and activity clocks and the resting flag
// is written at once; otherwise one save runs 60 s after the first unsaved change. flush() writes
// at once: the program calls it when it quits and before the machine sleeps.
class PetModel {
public:
    enum class Reaction : std::uint8_t { eat, love, wash };

    // What the pet speaks through, and whose voice it speaks in.
    struct Speech {
        const AppSettings& settings;
        const AssistantSettings& assistant;
        SpeechBubbleCenter& bubbles;
    };

    PetModel(std::shared_ptr<platform::SettingsStore> defaults, PetSignals& signals, platform::MainQueue& queue,
             Speech speech, const LocalCalendar& calendar = LocalCalendar::system());
    PetModel(const PetModel&) = delete;
    PetModel& operator=(const PetModel&) = delete;

    // The program's pet over AppDefaults::store(), made on first use.
    static PetModel& shared();

    // The stored state, or none. Stored bytes that do not decode, or a value that is not data at
    // all, are copied once to "petState.corrupt" (a later failure keeps the first copy).
    static std::optional<PetState> load(platform::SettingsStore& defaults,
                                        const LocalCalendar& calendar = LocalCalendar::system());

    const PetState& state() const { return state_; }
    // Replaces the state (the dashboard and the screenshots set it directly); saved by the rule.
    void setState(PetState state);
    const std::optional<Reaction>& reaction() const { return reaction_; }

    // Announced before every change of the state or the reaction, also one that changes nothing.
    platform::Signal<> willChange;

    // Writes the state now and drops a pending save.
    void flush();

    // Coins from elsewhere, never negative; no decay, nothing said.
    void receive(std::int64_t coins);
    // Takes the coins when there are enough; false otherwise.
    bool spend(std::int64_t coins);
    // Grants at most what the day's cap leaves; returns the coins granted.
    std::int64_t bonus(std::int64_t coins, std::int64_t cap);
    // The user opened the pet's page.
    void adopt(double now);
    void care(PetState::Care kind);
    // A 25-minute work period from now, replacing any running period.
    void startFocus();
    void stopFocus();
    void setEyeRest(bool on);
    bool buy(const std::string& id);
    bool place(const std::optional<std::string>& id, std::int64_t slot);
    // Puts an owned wallpaper or floor down; false for anything else.
    bool cover(const std::string& id);

    // The key under which the user may replace an event's line: "pet." and the event's name.
    static std::string lineKey(const PetEvent& event);
    // The lines the pet may say about an event.
    static std::vector<std::string> lines(const PetEvent& event);
    // What the pet says when the day's missions are all done.
    static const std::vector<std::string>& allDoneLines();

    // Told each line with which the pet calls for care (it is hungry, or went out for food); the
    // desktop companion passes it on to the phone. Main thread.
    inline static std::function<void(const std::string& line)> calledForCare;

private:
    double now() const { return queue_.clock().now(); }
    // Runs change on a copy of the state, assigns the copy back and returns change's result.
    template <class Change>
    auto update(Change change);
    void assign(PetState next);
    void stateChanged(const PetState& old);
    void receive(const PetSignal& signal);
    void scheduleFocus();
    void react(Reaction reaction);
    void speak(const PetEvents& events);

    std::shared_ptr<platform::SettingsStore> defaults_;
    platform::MainQueue& queue_;
    Speech speech_;
    const LocalCalendar& calendar_;
    PetState state_;
    std::optional<Reaction> reaction_;
    platform::Subscription signals_;
    platform::Cancellable focusTimer_;
    platform::Cancellable pendingSave_;
    platform::Cancellable reactionReset_;
};

}  // namespace kettlemoor
