#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/App/Focus/FocusSession.hpp"
#include "Kettlemoor/App/Focus/FocusSize.hpp"
#include "Kettlemoor/App/Focus/FocusTheme.hpp"
#include "Kettlemoor/Services/Bubbles/PoseCard.hpp"
#include "Kettlemoor/Models/Setting.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"
#include "TesselCore/Persona.hpp"

namespace kettlemoor {

// The focus timer: one session at a time, counted up from its start with pauses left out, held
// against an optional goal, with the widget's six settings under "focus.*". A one-second clock
// runs from start() to stop(): it says the goal line once and keeps the menu-bar clock text.
// Nothing of a session is stored. Main thread only.
class FocusCenter {
public:
    // What the timer reaches of the rest of the program.
    struct Hooks {
        std::function<tessel::Persona()> persona;  // the character's voice, for the speech level
        // Says a line (already dressed with the persona's cry) with an optional pose card.
        std::function<void(const std::string& text, std::optional<PoseCard> card)> say;
        std::function<void(PoseCard)> celebrate;  // to every desktop character
        std::function<bool()> friendSounds;       // the program-wide switch of the friends' sounds
        std::function<void()> chime;              // plays the goal chime once
        std::function<void()> showBubble;
        std::function<void()> hideBubble;
        std::function<void()> offerBreath;  // the breathing break decides itself whether to offer
        std::function<bool()> remindersOn;
        // Today's open reminders, earliest first, handed to `done` on the main queue; empty when
        // reminders are off or cannot be read.
        std::function<void(double now, bool enabled, std::function<void(std::vector<FocusTask>)> done)> todayTodos;
        // Marks the reminder done; `done` gets false, on the main queue, when it failed.
        std::function<void(const std::string& id, std::function<void(bool saved)> done)> completeReminder;
        std::function<void()> checkProgress;  // after a completed reminder
    };

    static constexpr double tickEvery = 1.0;
    static constexpr double tickTolerance = 0.1;
    static constexpr double breathDelay = 2.5;

    FocusCenter(std::shared_ptr<platform::SettingsStore> defaults, platform::MainQueue& queue, Hooks hooks);
    ~FocusCenter();
    FocusCenter(const FocusCenter&) = delete;
    FocusCenter& operator=(const FocusCenter&) = delete;

    // Over AppDefaults::store() and the program's queue, bubble and speech, made on first use.
    static FocusCenter& shared();
    static Hooks systemHooks();

    // Announced before every change of the session, the task, the menu-bar title or a setting.
    platform::Signal<> willChange;

    const std::optional<FocusSession>& session() const { return session_; }
    const std::optional<FocusTask>& task() const { return task_; }
    // The menu-bar clock text; none when idle or when the menu-bar switch is off.
    const std::optional<std::string>& menuTitle() const { return menuTitle_; }
    bool running() const { return session_.has_value(); }
    bool polite() const;
    platform::MainQueue& queue() const { return queue_; }

    // Every assignment is written at once, also one that keeps the value. The goal is kept as
    // given: 0 or less means no goal.
    bool showInMenuBar() const { return showInMenuBar_.get(); }
    void setShowInMenuBar(bool on);
    bool menuEmoji() const { return menuEmoji_.get(); }
    void setMenuEmoji(bool on);
    FocusTheme theme() const { return theme_.get(); }
    void setTheme(FocusTheme theme);
    FocusSize size() const { return size_.get(); }
    void setSize(FocusSize size) { size_.set(size); }
    std::int64_t goalMinutes() const { return goalMinutes_.get(); }
    void setGoalMinutes(std::int64_t minutes) { goalMinutes_.set(minutes); }
    bool sound() const { return sound_.get(); }
    void setSound(bool on) { sound_.set(on); }

    // Starts a session unless one runs; without a task, today's first reminder may become it.
    void start(std::optional<FocusTask> task = std::nullopt);
    // Ends the session, says its summary and, after a minute or more, offers a breathing break.
    void stop();
    void pause();
    void resume();
    // Finishes the task, completing its reminder when it has one; a failed completion keeps it.
    void completeTask();
    // The assistant's focus request: stops on a stop word, else starts; returns the reply.
    std::string chat(std::string_view request, const tessel::Persona& persona);
    // Whether a chat request asks to stop: a stop word in its lower-case, blank-free form.
    static bool isStopRequest(std::string_view request);

private:
    void tick();
    void refreshTitle(double elapsed);
    void arm();
    void reachGoal();
    void chimeIfOn();
    void say(const std::string& line, std::optional<PoseCard> card);
    void lookUpTask();
    template <class Change>
    void announce(Change&& change);

    std::shared_ptr<platform::SettingsStore> defaults_;
    platform::MainQueue& queue_;
    Hooks hooks_;
    Setting<bool> showInMenuBar_;
    Setting<bool> menuEmoji_;
    Setting<FocusTheme> theme_;
    Setting<FocusSize> size_;
    Setting<std::int64_t> goalMinutes_;
    Setting<bool> sound_;
    std::optional<FocusSession> session_;
    std::optional<FocusTask> task_;
    std::optional<std::string> menuTitle_;
    platform::Cancellable timer_;
    platform::Cancellable breathOffer_;
    bool goalHit_ = false;
    // Calls that answer after the center is gone find this expired and do nothing.
    std::shared_ptr<FocusCenter*> self_ = std::make_shared<FocusCenter*>(this);
};

}  // namespace kettlemoor
