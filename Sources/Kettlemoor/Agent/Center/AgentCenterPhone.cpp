// The centre's acts that leave the machine for a phone: the notice of a waiting card and the
// message cards.

#include <algorithm>
#include <atomic>
#include <memory>

#include "Kettlemoor/Agent/Center/AgentCenter.hpp"
#include "Kettlemoor/Agent/Center/AgentFailure.hpp"
#include "Kettlemoor/Agent/Center/PhoneReplyWatch.hpp"
#include "Kettlemoor/Agent/Native/NativeActionError.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Assistant/Integrations/Phone.hpp"
#include "Kettlemoor/Phone/KdeConnect.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

using tessel::L;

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
        static PhoneReplyWatch watch(
            platform::MainQueue::shared(), std::string(Phone::ntfyBase), PhoneReplyWatch::httpsFetch(),
            PhoneReplyWatch::Hooks{
                .replyTopic = [] { return Phone::replyTopic(); },
                .waiting =
                    [](const std::string& id) {
                        AgentCenter& center = AgentCenter::shared();
                        const auto waiting = center.pending.pending(center.now());
                        return std::any_of(waiting.begin(), waiting.end(),
                                           [&id](const FrozenAction& card) { return card.id == id; });
                    },
                // As the card's own "거절" on the computer.
                .reject =
                    [](const std::string& id) {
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
    // Texts go out through the phone paired with KDE Connect. Without one there is no message
    // app here to open instead, so the card fails with what keeps the phone from sending.
    auto reach = std::make_shared<std::atomic<KdeConnect::Reach>>(KdeConnect::Reach::missing);
    made.sendMessages = [reach](const std::vector<std::string>& addresses, const std::string& body) {
        const KdeConnect::Found found = KdeConnect::find();
        *reach = found.reach;
        if (!found.phone) return MessageSent{MessageSent::Kind::notAllowed, {}};
        for (const std::string& address : addresses) {
            if (auto failure = KdeConnect::send(*found.phone, address, body)) {
                return MessageSent{MessageSent::Kind::failed, std::move(*failure)};
            }
        }
        return MessageSent{MessageSent::Kind::sent, {}};
    };
    made.composeMessage = [reach](const std::vector<std::string>&, const std::string&) {
        throw NativeActionError::message(KdeConnect::why(*reach).value_or(L("메시지 앱을 열지 못했어요.")));
    };
    return made;
}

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
                   [this, several = to.size() > 1, addresses, body, names, sent, done = std::move(done)] {
                       switch (sent->kind) {
                       case MessageSent::Kind::sent:
                           return done(PerformResult{L("%@에게 보냈어요", names), std::nullopt});
                       case MessageSent::Kind::notAllowed:
                           try {
                               phoneHands.composeMessage(addresses, body);
                           } catch (const NativeActionError& error) {
                               return done(std::make_exception_ptr(AgentFailure(error.what())));
                           }
                           return done(PerformResult{
                               L("메시지 자동 보내기가 꺼져 있어서 쓰기 창을 열었어요. 데스크톱 설정에서 켤 수 있어요"),
                               std::nullopt});
                       case MessageSent::Kind::failed:
                           // With several recipients the sends before the failing one may have gone out.
                           return done(std::make_exception_ptr(
                               MailUnknown(several ? L("일부만 보냈을 수 있어요: %@", sent->message)
                                                   : L("보내지 못했어요: %@", sent->message))));
                       }
                   });
}

}  // namespace kettlemoor
