#include "Kettlemoor/App/SocialMenu/SocialPairing.hpp"

#include "Kettlemoor/App/SocialMenu/PairingCode.hpp"
#include "Kettlemoor/App/SocialMenu/SocialAlerts.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Models/KeyringNotice.hpp"
#include "Kettlemoor/Services/Text/SocialText.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

constexpr std::size_t kNicknameMax = 16;

}  // namespace

SocialPairing::SocialPairing(SocialBus& bus, SpeechBubbleCenter& speech, platform::MainQueue& queue, Confirm confirm,
                             Dial dial)
    : bus_(bus), speech_(speech), queue_(queue), confirm_(std::move(confirm)), dial_(std::move(dial)) {}

SocialPairing& SocialPairing::shared() {
    static SocialPairing pairing(SocialBus::shared(), SpeechBubbleCenter::shared(), platform::MainQueue::shared(),
                                 SocialAlerts::confirmPair, [](const NearbyMac& mac, const std::string& code) {
                                     if (const auto node = SocialBus::shared().node()) {
                                         node->join(mac.endpoint, mac.id, code);
                                     }
                                 });
    return pairing;
}

void SocialPairing::join(const NearbyMac& mac, std::string_view typed) {
    const auto code = PairingCode::code(typed);
    if (!code) return;
    if (bus_.findFriend(mac.id)) {
        say(tessel::L("이미 친구인 컴퓨터예요. 다시 맺으려면 친구 목록에서 먼저 삭제해 주세요."));
        return;
    }
    dial_(mac, *code);
}

void SocialPairing::request(const PairHello& peer, const std::string& check, std::function<void(bool)> answer) {
    queue_.post([this, nickname = peer.nickname, check, answer = std::move(answer)] {
        std::string name = SocialText::clean(nickname, kNicknameMax);
        if (name.empty()) name = tessel::L("친구");
        answer(confirm_(name, check));
    });
}

void SocialPairing::failed() {
    // Without a keyring the friend's key cannot be kept, whatever the code.
    if (!bus_.keys().available()) return say(KeyringNotice::unavailable());
    say(tessel::L("친구 맺기가 안 됐어요. 코드를 확인하고 다시 해 주세요."));
}

void SocialPairing::guessed() { say(tessel::L("다른 컴퓨터가 코드를 맞추려 했어요. 친구 추가를 멈췄어요.")); }

SocialBus::PairingHandlers SocialPairing::handlers() {
    return {.request = [this](const PairHello& peer, const std::string& check,
                              std::function<void(bool)> answer) { request(peer, check, std::move(answer)); },
            .failed = [this] { failed(); },
            .guessed = [this] { guessed(); }};
}

void SocialPairing::say(const std::string& line) {
    SpeechBubbleCenter::Options options;
    options.repeats = true;
    speech_.say(line, "system", options);
}

}  // namespace kettlemoor
