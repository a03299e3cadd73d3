#include <future>

#include "Kettlemoor/Agent/Reads/PersonalReads.hpp"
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
    reads.events = [](double, double) { return std::optional<std::vector<Event>>(); };
    reads.reminders = [] { return std::optional<std::vector<Reminder>>(); };
    reads.contacts = [](const std::string&) { return std::optional<std::vector<ContactCard>>(); };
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
