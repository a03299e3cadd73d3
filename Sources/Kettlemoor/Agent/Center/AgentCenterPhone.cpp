// The centre's acts that leave the machine for a phone: the notice of a waiting card and the
// message cards.

#include <algorithm>
#include <memory>

#include "Kettlemoor/Agent/Center/AgentCenter.hpp"
#include "Kettlemoor/Agent/Center/AgentFailure.hpp"
#include "Kettlemoor/Agent/Center/PhoneReplyWatch.hpp"
#include "Kettlemoor/Agent/Mail/Composer.hpp"
#include "Kettlemoor/Agent/Native/NativeActionError.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Assistant/Integrations/Phone.hpp"
#include "Kettlemoor/Mail/Phone/KdeConnect.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

using tessel::L;

// Wires the phone side to the settings, ntfy and KDE Connect. The settings are read inside each
// lambda, so a change holds from the next call without new hands.
AgentCenter::PhoneHands AgentCenter::PhoneHands::program() {
    PhoneHands made;
    made.on = [] { return AssistantSettings::shared().phone.get(); };
    made.ntfy = [] { return AssistantSettings::shared().phoneService.get() == PhoneService::ntfy; };
    made.topic = [] { return AssistantSettings::shared().ntfyTopic.get(); };
    made.replyTopic = [] { return Phone::replyTopic(); };
    made.postCard = [](std::string json) {
        Phone::httpsTransport()(Phone::Request{std::string(Phone::ntfyBase), "application/json", std::move(json)},
                                [](std::optional<long>) {});
    };
    made.awaitReply = [](const std::string& cardID) {
        // Made at the first awaited card and kept for all later ones. It can outlive the hands
        // that made it, so its hooks capture nothing and reach the centre through
        // AgentCenter::shared().
        static PhoneReplyWatch watch(
            platform::MainQueue::shared(), std::string(Phone::ntfyBase), PhoneReplyWatch::httpsFetch(),
            PhoneReplyWatch::Hooks{
                .replyTopic = [] { return Phone::replyTopic(); },
                .waiting =
                    [](const std::string& id) {
                        // Looks in the pending store at the centre's current time, so the answer
                        // follows the card's state and not the moment it was pushed.
                        AgentCenter& center = AgentCenter::shared();
                        const auto waiting = center.pending.pending(center.now());
                        return std::any_of(waiting.begin(), waiting.end(),
                                           [&id](const FrozenAction& card) { return card.id == id; });
                    },
                // As the card's own "거절" on the computer.
                .reject =
                    [](const std::string& id) {
                        // The executor cancels the card first, then the goals are told that it is
                        // settled. Without the second call a goal that waits on this card would
                        // not hear of the refusal.
                        AgentCenter& center = AgentCenter::shared();
                        center.executor.cancel(id);
                        center.goals.cardResolved(id);
                    },
            });
        watch.pushed(cardID);
    };
    made.plain = [](std::string title, std::string body) {
        Phone::send(title, body, AssistantSettings::shared(), [](std::optional<std::string>) {});
    };
    // Texts go out through the phone paired with KDE Connect; without one nothing is sent, and the
    // card says what is missing.
    made.sendMessages = [](const std::vector<std::string>& addresses, const std::string& body) {
        const KdeConnect::Found found = KdeConnect::find();
        // Nothing has been sent at this point. The separate kind lets performMessage() report a
        // definite failure and not an unknown outcome.
        if (!found.phone) return MessageSent{MessageSent::Kind::notAllowed, KdeConnect::why(found.reach).value_or("")};
        // Sends in order and stops at the first error. With three addresses and an error at the
        // second, the first text has gone out, the third is not tried, and the result is failed.
        for (const std::string& address : addresses) {
            if (auto failure = KdeConnect::send(*found.phone, address, body)) {
                return MessageSent{MessageSent::Kind::failed, std::move(*failure)};
            }
        }
        return MessageSent{MessageSent::Kind::sent, {}};
    };
    made.composeMessage = [](const std::vector<std::string>& addresses, const std::string& body) {
        return Composer::composeMessage(KdeConnect::find(), addresses, body);
    };
    return made;
}

// Does nothing if the phone is switched off in the settings. With ntfy, a request with the card's
// id and the reply topic is posted and a reply is awaited. If another service is chosen, or no
// request can be built, a plain notice goes out and no reply is awaited.
void AgentCenter::pushCard(const FrozenAction& card) {
    if (!phoneHands.on()) return;
    const std::string title = L("브램블윅");
    // The card's own contents never leave the machine.
    const std::string body = L("확인할 일 1건이 있어요. 컴퓨터에서 열어 주세요.");
    if (phoneHands.ntfy()) {
        if (auto request = Phone::cardRequest(phoneHands.topic(), title, body, card.id, phoneHands.replyTopic())) {
            phoneHands.postCard(std::move(request->body));
            phoneHands.awaitReply(card.id);
            return;
        }
    }
    phoneHands.plain(title, body);
}

// Sends off the main thread and turns the MessageSent into an outcome. The summary lists the
// recipients by name, with the address where a name is missing.
void AgentCenter::performMessage(const std::vector<Recipient>& to, const std::string& body,
                                 std::function<void(Executor::Performed)> done) {
    std::string names;
    std::vector<std::string> addresses;
    for (const auto& recipient : to) {
        if (!names.empty()) names += ", ";
        names += recipient.name.value_or(recipient.address);
        addresses.push_back(recipient.address);
    }
    // Sending waits on the phone: it runs off the main thread.
    auto sent = std::make_shared<MessageSent>();
    around.offload([this, addresses, body, sent] { *sent = phoneHands.sendMessages(addresses, body); },
                   [several = to.size() > 1, names, sent, done = std::move(done)] {
                       switch (sent->kind) {
                       case MessageSent::Kind::sent:
                           return done(PerformResult{L("%@에게 보냈어요", names), std::nullopt});
                       case MessageSent::Kind::notAllowed:
                           // A definite failure, since no text went out. The failed case below
                           // gives MailUnknown even for a single recipient; only the wording
                           // depends on how many there are.
                           return done(std::make_exception_ptr(AgentFailure(sent->message)));
                       case MessageSent::Kind::failed:
                           // With several recipients the sends before the failing one may have gone out.
                           return done(std::make_exception_ptr(
                               MailUnknown(several ? L("일부만 보냈을 수 있어요: %@", sent->message)
                                                   : L("보내지 못했어요: %@", sent->message))));
                       }
                   });
}

// Goes through composeMessage where performMessage() goes through sendMessages. The text that the
// composer returns becomes the summary on the card.
void AgentCenter::prepareMessage(const std::vector<Recipient>& to, const std::string& body,
                                 std::function<void(Executor::Performed)> done) {
    std::vector<std::string> addresses;
    for (const auto& recipient : to) addresses.push_back(recipient.address);
    // Finding the phone waits on KDE Connect: it runs off the main thread.
    auto opened = std::make_shared<Executor::Performed>();
    around.offload(
        [this, addresses, body, opened] {
            // The composer's error is caught on the thread that ran it and stored as a value, so
            // that the callback can hand it to done like any other outcome.
            try {
                *opened = PerformResult{phoneHands.composeMessage(addresses, body), std::nullopt};
            } catch (const NativeActionError& error) {
                *opened = std::make_exception_ptr(AgentFailure(error.what()));
            }
        },
        [opened, done = std::move(done)] { done(std::move(*opened)); });
}

}  // namespace kettlemoor
