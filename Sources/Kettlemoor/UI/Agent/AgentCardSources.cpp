/*
 * Connects the functions a card reads from to the program's services. shared() builds the set
 * once, but the functions ask their service at each call, so a redraw sees current accounts and
 * remembered facts. The phone is the exception: its answer is cached, refreshed on a worker, and a
 * change is announced through textsPhoneChanged.
 */
#include "Kettlemoor/UI/Agent/AgentCardSources.hpp"

#include "Kettlemoor/Agent/Center/AgentCenter.hpp"
#include "Kettlemoor/Agent/Links/Airline.hpp"
#include "Kettlemoor/Agent/Links/KoreanLinks.hpp"
#include "Kettlemoor/Agent/Mail/MailSender.hpp"
#include "Kettlemoor/Agent/Policy/Airports.hpp"
#include "Kettlemoor/Mail/MailAccounts.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/WorkerPool.hpp"

namespace kettlemoor {

namespace {

constexpr double phoneAnswerLasts = 5;  // seconds

// KDE Connect's last answer, on the main thread; asking waits on the bus, so it runs on a worker.
struct TextsPhone {
    std::optional<KdeConnect::Found> found;
    double answeredAt = 0;
    bool asking = false;

    // Never waits: it returns the answer at hand, possibly an old one or none, even when it has
    // just started a new question.
    std::optional<KdeConnect::Found> read() {
        auto& queue = platform::MainQueue::shared();
        // asking allows one question at a time. With an answer from second 100, a read at 104 uses
        // it and one at 106 asks again.
        if (!asking && (!found || queue.clock().uptime() - answeredAt > phoneAnswerLasts)) {
            asking = true;
            platform::WorkerPool::shared().run([this, &queue] {
                const KdeConnect::Found answer = KdeConnect::find();
                // Posts back to the main queue, so the fields are touched on that thread only.
                queue.post([this, &queue, answer] {
                    asking = false;
                    // Stamped even when the answer is unchanged, and before the signal, so a
                    // redraw it causes does not ask again at once.
                    answeredAt = queue.clock().uptime();
                    if (found == answer) return;
                    found = answer;
                    AgentCardSources::textsPhoneChanged().emit();
                });
            });
        }
        return found;
    }
};

}  // namespace

platform::Signal<>& AgentCardSources::textsPhoneChanged() {
    static platform::Signal<> changed;
    return changed;
}

AgentCardSources& AgentCardSources::shared() {
    static AgentCardSources sources = [] {
        AgentCardSources made;
        made.sendingAccounts = [] {
            std::vector<SendingAccount> list;
            for (const auto& account : MailAccounts::shared().accounts())
                list.push_back({account.id(), MailSender::address(account)});
            return list;
        };
        made.naverShopping = [](const std::string& query) { return Link(KoreanLinks::naverShopping(query)); };
        made.coupang = [](const std::string& query) { return Link(KoreanLinks::coupang(query)); };
        made.naverFlights = KoreanLinks::naverFlights;
        made.skyscanner = KoreanLinks::skyscanner;
        made.googleFlights = KoreanLinks::googleFlights;
        made.airportName = [](const std::string& code) { return Airports::name(code); };
        made.airlineHome = [](const std::string& typed) -> Link {
            const auto airline = Airline::find(typed);
            if (!airline) return std::nullopt;
            return airline->home();
        };
        made.remembered = [](const std::string& value) { return AgentCenter::shared().memory.filled(value); };
        made.textsPhone = [] {
            // Static, so the this captured by a running question stays valid.
            static TextsPhone phone;
            return phone.read();
        };
        return made;
    }();
    return sources;
}

}  // namespace kettlemoor
