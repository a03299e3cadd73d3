#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Kettlemoor/Agent/Center/AgentAction.hpp"
#include "Kettlemoor/Agent/Native/CalendarBook.hpp"

namespace platform {
class SettingsStore;
}

namespace kettlemoor {

// The agent's hands in the owner's calendar and reminders: add an event, add a reminder, mark one
// done, and take each back by the undo id the act gave ("e:", "r:" or "d:" and the item's id).
// New items go into the program's own "AI 비서" calendar and list, found or made on first use; with
// agentOnly an act never leaves them. Undo removes only what the program's agent wrote. Failures
// are NativeActionError with the owner's text. Called on the main thread; the book's work runs
// through the offload, and the answers come back on the main thread. The only state is in the
// book and the two remembered calendar ids.
class AgentCalendar {
public:
    // None when access is there or was just granted; otherwise the note for the owner.
    using Access = std::function<void(CalendarEntity type, std::function<void(std::optional<std::string> note)> done)>;
    // The undo id (none: nothing was changed), or the failure.
    using Done = std::function<void(std::optional<std::string> undoID, std::exception_ptr failure)>;
    using Undone = std::function<void(std::exception_ptr failure)>;
    // Runs work away from the main thread, then `then` on it.
    using Offload = std::function<void(std::function<void()> work, std::function<void()> then)>;

    static constexpr std::string_view calendarKey = "assistant.agentCalendarID";
    static constexpr std::string_view reminderListKey = "assistant.agentReminderListID";

    AgentCalendar(CalendarBook& book, Access access, std::shared_ptr<platform::SettingsStore> defaults, Offload offload);
    // Over CalendarBook::program(), CalendarLink::shared() and AppDefaults::store().
    static AgentCalendar program();

    // The program's own writable calendar of the kind, by remembered id, else by title (which is
    // then remembered).
    std::optional<CalendarBook::Calendar> existing(CalendarEntity type) const;
    // The calendar to write into: the program's own, made in the default calendar's account when
    // missing; when that fails, the default calendar unless agentOnly.
    std::optional<CalendarBook::Calendar> target(CalendarEntity type, bool agentOnly) const;

    void addEvent(const EventDraft& draft, bool agentOnly, Done done) const;
    void addReminder(const ReminderDraft& draft, bool agentOnly, Done done) const;
    // No undo id when the reminder was completed already.
    void completeReminder(const std::string& id, bool agentOnly, Done done) const;
    // An event or reminder already gone counts as taken back; a completion of one does not.
    void undo(const std::string& undoID, Undone done) const;
    // Whether the reminder lies in the program's own list.
    bool inAgentList(const std::string& reminderID) const;

private:
    struct Outcome {
        std::optional<std::string> undoID;
        std::exception_ptr failure;
    };
    // Asks for access to the kind, then runs work through the offload and hands its outcome over.
    void act(CalendarEntity type, std::function<Outcome()> work, Done done) const;
    Outcome eventAdded(const EventDraft& draft, bool agentOnly) const;
    Outcome reminderAdded(const ReminderDraft& draft, bool agentOnly) const;
    Outcome reminderCompleted(const std::string& id, bool agentOnly) const;
    std::exception_ptr undone(const std::string& prefix, const std::string& id) const;

    CalendarBook& book_;
    Access access_;
    std::shared_ptr<platform::SettingsStore> defaults_;
    Offload offload_;
};

}  // namespace kettlemoor
