// App/Focus holds the focus timer, its chat replies and themes.
#include "Kettlemoor/App/Focus/FocusCenter.hpp"

#include <chrono>

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

// Without a stored integer the goal is 25 minutes. A stored number is not clamped here, so zero,
// negative and huge goals reach tick(), which has to cope with them.
Setting<std::int64_t>::Codec goalCodec() {
    return {
        [](const platform::SettingsStore& store, std::string_view key) { return store.integer(key).value_or(25); },
        [](platform::SettingsStore& store, std::string_view key, const std::int64_t& minutes) { store.set(key, minutes); },
    };
}

// The raw text; anything else reads as normal.
Setting<FocusSize>::Codec sizeCodec() {
    return {
        [](const platform::SettingsStore& store, std::string_view key) {
            const auto text = store.string(key);
            // Missing text and text that names no size both end as an empty optional, so one
            // fallback covers the two cases.
            return (text ? tessel::fromRawValue<FocusSize>(*text) : std::nullopt).value_or(FocusSize::normal);
        },
        [](platform::SettingsStore& store, std::string_view key, const FocusSize& size) {
            store.set(key, std::string(rawValue(size)));
        },
    };
}

}  // namespace

// The settings dereference defaults_ while they are being constructed, so defaults_ must stay
// declared ahead of them in the class: members are initialised in declaration order, whatever the
// order written here.
FocusCenter::FocusCenter(std::shared_ptr<platform::SettingsStore> defaults, platform::MainQueue& queue, Hooks hooks)
    : defaults_(std::move(defaults)),
      queue_(queue),
      hooks_(std::move(hooks)),
      showInMenuBar_(*defaults_, "focus.menuBar", codec::strictSwitch(true), willChange),
      menuEmoji_(*defaults_, "focus.menuEmoji", codec::strictSwitch(true), willChange),
      theme_(*defaults_, "focus.theme", codec::enumeration<FocusTheme>(), willChange),
      size_(*defaults_, "focus.size", sizeCodec(), willChange),
      goalMinutes_(*defaults_, "focus.goal", goalCodec(), willChange),
      sound_(*defaults_, "focus.sound", codec::strictSwitch(true), willChange) {}

FocusCenter::~FocusCenter() = default;

template <class Change>
void FocusCenter::announce(Change&& change) {
    // The signal goes out before the change, so a listener that reads the state inside its handler
    // still sees the old values. Callers put related fields into one change to get a single
    // signal.
    willChange.emit();
    change();
}

bool FocusCenter::polite() const { return hooks_.persona().style == tessel::PersonaStyle::polite; }

void FocusCenter::setShowInMenuBar(bool on) {
    showInMenuBar_.set(on);
    // Applies the setting to the title now instead of at the next timer step.
    tick();
}

void FocusCenter::setMenuEmoji(bool on) {
    menuEmoji_.set(on);
    tick();
}

void FocusCenter::setTheme(FocusTheme theme) {
    theme_.set(theme);
    tick();
}

void FocusCenter::start(std::optional<FocusTask> task) {
    // A start during a running or paused session is ignored, so its elapsed time and task survive.
    if (session_) return;
    const bool lookUp = !task;
    announce([&] {
        session_ = FocusSession{queue_.clock().now(), std::nullopt, 0};
        goalHit_ = false;
        task_ = std::move(task);
    });
    if (lookUp) lookUpTask();
    hooks_.showBubble();
    arm();
}

void FocusCenter::lookUpTask() {
    const bool enabled = hooks_.remindersOn();
    if (!enabled) return;
    // The answer may arrive after this object is gone; the weak pointer then fails to lock and the
    // callback does nothing.
    std::weak_ptr<FocusCenter*> self = self_;
    hooks_.todayTodos(queue_.clock().now(), enabled, [self](std::vector<FocusTask> todos) {
        const auto alive = self.lock();
        if (!alive) return;
        FocusCenter& center = **alive;
        // The session may have ended, or been given a task, while the reminders were read.
        if (!center.session_ || center.task_ || todos.empty()) return;
        center.announce([&] { center.task_ = std::move(todos.front()); });
    });
}

void FocusCenter::arm() {
    timer_ = queue_.every(tickEvery, tickTolerance, [this] { tick(); });
    tick();
}

// Runs from the timer and also after setting changes, pause and resume, so it must be harmless to
// repeat: goalHit_ keeps the goal from being celebrated twice.
void FocusCenter::tick() {
    if (!session_) {
        if (menuTitle_) announce([&] { menuTitle_.reset(); });
        return;
    }
    const double e = session_->elapsed(queue_.clock().now());
    // In floating point, so that a huge stored goal is simply never reached.
    const double goal = static_cast<double>(goalMinutes()) * 60;
    // A goal of 25 is hit once 1500 unpaused seconds have passed. A goal below 1 is never hit.
    if (!goalHit_ && !session_->paused() && goalMinutes() >= 1 && e >= goal) reachGoal();
    refreshTitle(e);
}

void FocusCenter::refreshTitle(double elapsed) {
    std::optional<std::string> title;
    if (showInMenuBar()) {
        std::string prefix;
        if (menuEmoji()) prefix = std::string(session_->paused() ? "☕" : kettlemoor::menuEmoji(theme())) + " ";
        title = prefix + FocusSession::clock(elapsed);
    }
    // Ticks that produce the same text send no signal. With the menu bar switch off, title stays
    // empty and clears what was shown.
    if (title != menuTitle_) announce([&] { menuTitle_ = std::move(title); });
}

void FocusCenter::reachGoal() {
    // Set before the hooks run, so a tick caused by one of them cannot reach the goal again.
    goalHit_ = true;
    const long long goal = goalMinutes();
    const std::string line = polite() ? tessel::L("%lld분 채웠어요! 쉬어 가도 좋아요.", goal)
                                      : tessel::L("%lld분 채웠다! 잠깐 쉬어도 돼.", goal);
    hooks_.celebrate(PoseCard::cheer);
    say(line, PoseCard::cheer);
    chimeIfOn();
}

void FocusCenter::chimeIfOn() {
    if (sound() && hooks_.friendSounds()) hooks_.chime();
}

void FocusCenter::say(const std::string& line, std::optional<PoseCard> card) {
    // The day comes from the queue's clock, read as seconds since the epoch, so the wording
    // follows the same time as the session.
    const auto day = std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(queue_.clock().now())));
    hooks_.say(hooks_.persona().exclaim(line, day), card);
}

void FocusCenter::stop() {
    if (!session_) return;
    // Must be read before the session is reset below.
    const long long m = session_->minutes(queue_.clock().now());
    announce([&] {
        session_.reset();
        task_.reset();
        menuTitle_.reset();
    });
    timer_.cancel();
    hooks_.hideBubble();

    const bool p = polite();
    // The goal wins over the minute count: with a goal of 25, stopping at 40 gives the dance line
    // with 40, while stopping at 12 gives the proud one. Under a minute there is a line but no
    // pose.
    if (goalHit_) {
        hooks_.celebrate(PoseCard::dance);
        say(p ? tessel::L("목표까지 해냈어요! %lld분 집중 완료 🎉", m) : tessel::L("목표까지 해냈다! %lld분 집중 완료 🎉", m),
            PoseCard::dance);
        chimeIfOn();
    } else if (m < 1) {
        say(p ? tessel::L("잠깐 집중했어요. 다음엔 조금 더 해 봐요.") : tessel::L("잠깐 집중했네. 다음엔 조금 더 해 보자."),
            std::nullopt);
    } else {
        hooks_.celebrate(PoseCard::proud);
        say(p ? tessel::L("%lld분 집중했어요. 수고 많으셨어요!", m) : tessel::L("%lld분 집중했어. 수고했어!", m),
            PoseCard::proud);
    }
    // Cleared only now, because the choice above depends on it.
    goalHit_ = false;
    if (m >= 1) breathOffer_ = queue_.after(breathDelay, [this] { hooks_.offerBreath(); });
}

void FocusCenter::pause() {
    if (!session_) return;
    announce([&] { session_->pause(queue_.clock().now()); });
    // Redraws at once, so the title's emoji turns into the cup without waiting for the timer.
    tick();
}

void FocusCenter::resume() {
    if (session_ && session_->paused()) announce([&] { session_->resume(queue_.clock().now()); });
    tick();
}

void FocusCenter::completeTask() {
    // A task without an id has no reminder to complete, so it is simply dropped.
    if (!task_ || !task_->id) {
        if (task_) announce([&] { task_.reset(); });
        return;
    }
    std::weak_ptr<FocusCenter*> self = self_;
    // The id is copied into the callback, since task_ may hold another task by the time the answer
    // comes. If saving fails, the task stays.
    hooks_.completeReminder(*task_->id, [self, id = *task_->id](bool saved) {
        const auto alive = self.lock();
        if (!alive || !saved) return;
        FocusCenter& center = **alive;
        // The task may have changed while the reminder was being saved.
        if (center.task_ && center.task_->id == id) center.announce([&] { center.task_.reset(); });
        // Runs after every successful save, even when the task shown has changed meanwhile.
        center.hooks_.checkProgress();
    });
}

}  // namespace kettlemoor
