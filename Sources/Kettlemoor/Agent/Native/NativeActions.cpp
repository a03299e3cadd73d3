/*
 * Carries out native acts by looking at which alternative the action holds: calendar and reminder
 * acts go to AgentCalendar, the KakaoTalk and mail ones to Composer. Results reach the caller
 * through done, and a NativeActionError thrown on the way is handed over as an exception_ptr
 * instead of leaving the method.
 */
#include "Kettlemoor/Agent/Native/NativeActions.hpp"

#include "Kettlemoor/Agent/Mail/Composer.hpp"
#include "Kettlemoor/Agent/Native/NativeActionError.hpp"
#include "Kettlemoor/Agent/Native/NativeSummary.hpp"
#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "Kettlemoor/Services/Pictures/Pasteboard.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace {

std::vector<std::string> addressesOf(const std::vector<Recipient>& recipients) {
    std::vector<std::string> addresses;
    for (const auto& recipient : recipients) addresses.push_back(recipient.address);
    return addresses;
}

// The summary is made first and given only when the calendar act worked.
AgentCalendar::Done summarised(std::string summary, std::function<void(Executor::Performed)> done) {
    return [summary = std::move(summary), done = std::move(done)](std::optional<std::string> undoID,
                                                                   std::exception_ptr failure) {
        // A failure goes on alone; the summary and any undo id are dropped.
        if (failure) return done(failure);
        done(PerformResult{summary, std::move(undoID)});
    };
}

}  // namespace

NativeActions NativeActions::program() {
    // The pasteboard and opener are held by reference, so both must outlive the returned value and
    // its copies.
    return NativeActions{AgentCalendar::program(), Pasteboard::general(), AppOpener::shared()};
}

void NativeActions::perform(const AgentAction& action, const std::string&, bool agentOnly,
                            std::function<void(Executor::Performed)> done) const {
    using A = AgentAction;
    // The summary is built from the draft before the act starts, so the later callback needs
    // nothing from action. Moving done is fine because each of these branches returns.
    if (const auto* event = std::get_if<A::EventAdd>(&action.value))
        return calendar.addEvent(event->draft, agentOnly,
                                 summarised(NativeSummary::eventAdded(event->draft), std::move(done)));
    if (const auto* reminder = std::get_if<A::ReminderAdd>(&action.value))
        return calendar.addReminder(reminder->draft, agentOnly,
                                    summarised(NativeSummary::reminderAdded(reminder->draft), std::move(done)));
    if (const auto* completion = std::get_if<A::ReminderDone>(&action.value))
        return calendar.completeReminder(completion->id, agentOnly,
                                         summarised(NativeSummary::reminderDone(completion->title), std::move(done)));
    try {
        if (const auto* kakao = std::get_if<A::KakaoPrepare>(&action.value))
            return done(PerformResult{Composer::kakaoPrepare(kakao->body, pasteboard, opener), std::nullopt});
        // Thrown rather than passed to done directly, so an unsupported kind takes the same way
        // out as a failure in Composer.
        throw NativeActionError::notNative(action.type());
    } catch (const NativeActionError&) {
        done(std::current_exception());
    }
}

void NativeActions::prepareMail(const MailDraft& draft, std::function<void(std::exception_ptr)> done) const {
    try {
        Composer::composeEmail(addressesOf(draft.to), addressesOf(draft.cc), draft.subject, draft.body, opener);
    } catch (const NativeActionError&) {
        return done(std::current_exception());
    }
    // Kept outside the try, so an error thrown by the callback itself is not mistaken for a
    // compose failure and reported through a second call.
    done(nullptr);
}

}  // namespace kettlemoor
