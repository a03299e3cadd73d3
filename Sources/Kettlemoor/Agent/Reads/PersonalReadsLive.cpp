#include <future>

#include <unicode/calendar.h>

#include "Kettlemoor/Agent/Mail/ContactsFinder.hpp"
#include "Kettlemoor/Agent/Reads/PersonalReads.hpp"
#include "Kettlemoor/Assistant/Integrations/CalendarLink.hpp"
#include "Kettlemoor/Agent/Native/EdsModule.hpp"
#include "Kettlemoor/Models/DriftCalendar.hpp"
#include "Kettlemoor/Mail/InboxCenter.hpp"
#include "Kettlemoor/Mail/MailAccounts.hpp"
#include "Kettlemoor/Mail/MailKeychain.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor {

namespace {

// The mail accounts and the inbox belong to the main thread; a read on a worker asks there and
// waits for the answer.
template <class Work>
auto onMain(Work work) -> decltype(work()) {
    auto& queue = platform::MainQueue::shared();
    if (queue.isMainThread()) return work();
    std::promise<decltype(work())> answer;
    auto future = answer.get_future();
    queue.post([&] {
        try {
            answer.set_value(work());
        } catch (...) {
            answer.set_exception(std::current_exception());
        }
    });
    return future.get();
}

}  // namespace

PersonalReads PersonalReads::live() {
    PersonalReads reads;
    reads.events = [](double start, double end) -> std::optional<std::vector<Event>> {
        const auto* eds = EdsModule::service();
        return eds ? eds->events(start, end) : std::nullopt;
    };
    reads.reminders = []() -> std::optional<std::vector<Reminder>> {
        const auto* eds = EdsModule::service();
        auto found = eds ? eds->tasks() : std::nullopt;
        if (!found) return std::nullopt;
        const auto calendar = driftcalendar::current();
        std::vector<Reminder> open;
        for (auto& task : *found) {
            if (task.completed) continue;
            const auto due = task.due ? CalendarLink::dueMoment(*task.due, *calendar) : std::nullopt;
            open.push_back({task.id, task.title.value_or(""), due});
        }
        return open;
    };
    reads.contacts = [](const std::string& name) -> std::optional<std::vector<ContactCard>> {
        const auto contacts = EdsModule::contacts();
        auto cards = contacts.all();
        if (!contacts.authorized()) return std::nullopt;
        return ContactsFinder::rank(name, cards);
    };
    reads.inbox = [] { return onMain([] { return InboxCenter::memory(); }); };
    reads.mailAccounts = [] {
        return onMain([] {
            std::vector<MailAccount> on;
            for (const auto& account : MailAccounts::shared().accounts())
                if (account.on) on.push_back(account);
            return on;
        });
    };
    reads.password = [](const MailAccount& account) { return MailKeychain::load(account); };
    reads.connect = [](const MailAccount& account) {
        const auto open = onMain([] { return MailAccounts::shared().connect; });
        return open(account);
    };
    return reads;
}

}  // namespace kettlemoor
