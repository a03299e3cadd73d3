#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "Desktop/Geometry.hpp"
#include "Desktop/ScreenSpace.hpp"
#include "Kettlemoor/App/Kit/ButtonLog.hpp"
#include "Kettlemoor/Services/Bubbles/PoseCard.hpp"
#include "Kettlemoor/Assistant/Integrations/TodoProgress.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"
#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

class FirstClickHost;
class QuickAskClicks;

// The quick ask: a small floating panel of question chips beside a desktop character that
// answers at once from the calendar and the reminders, without any AI. One panel serves every
// character: asking from another one moves it over and starts fresh. It follows its character
// twenty times a second and closes on a press anywhere but the panel and the character. Main
// thread only.
class FriendQuickAsk {
public:
    enum class Chip { progress, now, next, cheer, dance };
    // The chip's label, and the question it stands for.
    static std::string shortText(Chip chip);
    static std::string title(Chip chip);

    // Names which character the panel belongs to: a clone's identifier, a meadow friend's index.
    using Key = std::variant<std::size_t, std::string>;
    // The point above the character's head, in global points (y up); none once it is gone.
    using Anchor = std::function<std::optional<desktop::Point>()>;

    struct Event {
        double start = 0;  // seconds since 1970
        std::string title;
    };

    // What the answers read of the assistant, the calendar and the desktop.
    struct Hooks {
        std::function<bool()> polite;  // the persona's speech level
        std::function<bool()> remindersOn;
        std::function<bool()> calendarOn;
        // Runs `then` on the main queue once today's calendar and the reminders have been read.
        std::function<void(double now, std::function<void()> then)> whenRead;
        // Full access granted to the reminders and to the events (write-only does not count).
        std::function<bool()> remindersAccess;
        std::function<bool()> eventsAccess;
        // Today's progress, or none when off or not allowed; handed to `done` on the main queue.
        std::function<void(double now, bool enabled, std::function<void(std::optional<TodoProgress>)> done)>
            todayProgress;
        // The titles of today's open to-dos, first to do first; handed to `done` on the main queue.
        std::function<void(double now, std::function<void(std::vector<std::string>)> done)> todayTodos;
        // The first of today's remaining events; its title may be empty.
        std::function<std::optional<Event>(double now)> nextEvent;
        // The persona's cry of today around a line.
        std::function<std::string(std::string_view line)> exclaim;
        std::function<void(PoseCard)> celebrate;
        std::function<bool()> sound;  // the cheerful answers ring a chime
        std::function<void()> chime;
        // "HH:mm" of a date in the user's time zone.
        std::function<std::string(double date)> clockText;
    };

    // What the panel reads of the desktop.
    struct Desk {
        std::function<std::vector<desktop::Screen>()> screens;
        // How far a panel aimed at the point must rise to stand on a focus bubble there.
        std::function<double(desktop::Point)> lift;
        // Calls `pressed` with the button (1 left, 2 middle, 3 right) of every press anywhere on
        // the desktop, however short, while what it returns is kept.
        std::function<std::shared_ptr<void>(std::function<void(int button)> pressed)> watchPresses;
        // Whether the pointer is over one of this program's windows.
        std::function<bool()> pointerOverProgram;
        // Puts a fresh view of the store into the panel; what it returns is kept alive until
        // the next fresh view is in place.
        std::function<std::shared_ptr<void>(FirstClickHost& panel, FriendQuickAsk& store)> host;
    };

    static constexpr double followEvery = 0.05;
    static constexpr double followTolerance = 0.02;

    FriendQuickAsk(platform::MainQueue& queue, Hooks hooks, Desk desk);
    ~FriendQuickAsk();
    FriendQuickAsk(const FriendQuickAsk&) = delete;
    FriendQuickAsk& operator=(const FriendQuickAsk&) = delete;

    // Over the program's assistant, calendar and desktop, made on first use and kept.
    static FriendQuickAsk& shared();
    static Hooks systemHooks();
    static Desk systemDesk();
    // A free-standing store showing the progress answer, for previews; it never shows a panel.
    static std::unique_ptr<FriendQuickAsk> sample(TodoProgress progress);
    static std::unique_ptr<FriendQuickAsk> sample(TodoProgress progress, platform::MainQueue& queue, Hooks hooks,
                                                  Desk desk);

    // Announced before every change of the answer state.
    platform::Signal<> willChange;

    const std::optional<std::string>& answer() const { return answer_; }
    bool todos() const { return todos_; }
    PoseCard card() const { return card_; }
    const std::optional<TodoProgress>& progress() const { return progress_; }
    std::optional<Chip> asked() const { return asked_; }
    long long turn() const { return turn_; }
    bool polite() const { return hooks_.polite(); }
    platform::MainQueue& queue() const { return queue_; }

    // Shows the panel for this character, or closes it when it already shows for the same one.
    void toggle(QWidget* owner, std::optional<Key> key, Anchor anchor);
    // Hides the panel and forgets the character; harmless when nothing shows.
    void close();
    bool shown() const;
    const FirstClickHost* panel() const { return panel_.get(); }
    const std::optional<Key>& key() const { return key_; }

    // Shows an answer as given, without asking anything: for pictures of the panel.
    void present(std::string answer, Chip asked, PoseCard card);

    // Makes the chip's answer and publishes it; the reminders are read asynchronously, and the
    // answer that finishes last is the one shown.
    void ask(Chip chip);

    static std::string greeting(int hour, bool polite);
    static std::string nextEvent(const std::optional<Event>& event, bool linked, bool polite,
                                 const std::function<std::string(double)>& clockText);
    static std::array<std::string_view, 3> confetti(int month);

private:
    void show(QWidget* owner, std::optional<Key> key, Anchor anchor);
    void place();
    void fit();
    void pressedAnywhere(int button);
    // The answers of the chips that read the calendar or the reminders; afterRead runs one once
    // today's calendar and the reminders have been read.
    using Answer = void (FriendQuickAsk::*)(double now, bool polite);
    void afterRead(double now, bool polite, Answer answer);
    void answerProgress(double now, bool polite);
    void answerTodos(double now, bool polite);
    void answerNextEvent(double now, bool polite);
    void celebrate(Chip chip, bool polite);
    // Publishes an answer: the chip's own fields, then the chip, the card and the next turn.
    void finish(Chip chip, std::string answer, const std::function<void()>& fields);
    template <class Change>
    void announce(Change&& change) {
        willChange.emit();
        change();
    }

    platform::MainQueue& queue_;
    Hooks hooks_;
    Desk desk_;

    std::optional<std::string> answer_;
    bool todos_ = false;
    PoseCard card_ = PoseCard::wave;
    std::optional<TodoProgress> progress_;
    std::optional<Chip> asked_;
    long long turn_ = 0;

    std::shared_ptr<void> content_;  // outlives the panel's view, which reads it
    std::unique_ptr<FirstClickHost> panel_;
    platform::Cancellable follow_;
    platform::Cancellable refit_;
    platform::Cancellable pressClose_;
    platform::Subscription changes_;
    std::unique_ptr<QuickAskClicks> clicks_;  // the press monitor inside this program
    std::shared_ptr<void> presses_;           // the press monitor of the whole desktop
    Anchor anchor_;
    QPointer<QWidget> owner_;
    std::optional<Key> key_;
    ButtonLog buttons_{"quick ask"};
    // Answers that arrive after the store is gone find this expired and do nothing.
    std::shared_ptr<FriendQuickAsk*> self_ = std::make_shared<FriendQuickAsk*>(this);
};

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::FriendQuickAsk::Chip> {
    using T = kettlemoor::FriendQuickAsk::Chip;
    static constexpr std::array values{T::progress, T::now, T::next, T::cheer, T::dance};
};
