#pragma once

#include <exception>
#include <functional>
#include <string>

#include "Kettlemoor/Agent/Center/AgentAction.hpp"
#include "Kettlemoor/Agent/Native/AgentCalendar.hpp"
#include "Kettlemoor/Agent/Cards/Executor.hpp"

namespace kettlemoor {

class AppOpener;
class Pasteboard;

// The agent's native hands: the calendar and reminder acts, the KakaoTalk hand-off and the mail
// compose window. Main thread.
struct NativeActions {
    AgentCalendar calendar;
    Pasteboard& pasteboard;
    AppOpener& opener;

    // Over AgentCalendar::program(), the desktop's clipboard and launchers.
    static NativeActions program();

    // Does an event, reminder, reminder-done or KakaoTalk act and calls back
    // once with its summary and undo id; any other kind fails with NativeActionError::notNative.
    // agentOnly keeps the calendar and reminder acts inside the program's own calendar and list.
    void perform(const AgentAction& action, const std::string& id, bool agentOnly,
                 std::function<void(Executor::Performed)> done) const;
    // Opens a compose window filled with the draft's addresses, subject and body; done gets the
    // failure, or null.
    void prepareMail(const MailDraft& draft, std::function<void(std::exception_ptr failure)> done) const;
};

}  // namespace kettlemoor
