/*
 * Runs both sides of a remote help request over the services it is given. The asking side records
 * its ask in limit_ and acts on an answer only while that ask is waiting. The asked side filters
 * requests through incoming_ and asking_, gets the user's consent, probes for a server and replies
 * with the result.
 */
#include "Kettlemoor/Social/RemoteHelp/RemoteHelp.hpp"

#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "Kettlemoor/Services/Text/Particle.hpp"
#include "Kettlemoor/Social/RemoteHelp/VncAddress.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

using tessel::L;

RemoteHelp::RemoteHelp(Services services) : services_(std::move(services)) {}

std::string RemoteHelp::nameOf(const std::string& friendID) const {
    return services_.nickname(friendID).value_or(L("친구"));
}

void RemoteHelp::ask(const std::string& friendID) {
    if (!services_.available() || !services_.online(friendID)) return;
    if (!limit_.ask(friendID, now())) {
        services_.say(L("원격 지원 요청은 잠시 뒤에 다시 보내 주세요."));
        return;
    }
    services_.send(SocialMessage::RemoteAsk{}, friendID);
    services_.say(nameOf(friendID) + L("에게 원격 지원을 요청했어요."));
}

void RemoteHelp::refuse(const std::string& friendID) {
    services_.send(SocialMessage::RemoteAnswer{.accept = false, .screenSharingOn = false}, friendID);
}

void RemoteHelp::asked(const std::string& friendID) {
    if (!services_.available() || !services_.switchedOn()) return refuse(friendID);
    // An ask over the limits is dropped without a reply, unlike one that meets a switched-off
    // feature, which is refused openly.
    if (!incoming_.ask(friendID, now())) return;
    // The limit alone would let a new ask in after 90 seconds, so this set keeps a second question
    // from opening while the first is still on screen.
    if (!asking_.insert(friendID).second) return;
    services_.queue.post([this, friendID] {
        const std::string name = nameOf(friendID);
        services_.consent(L("%@%@ 내 화면을 보고 도와주려 해요.", name, koreanPiece(particle(name, "이", "가"))),
                          L("수락하면 ") + name + L("의 컴퓨터에서 화면 공유가 열려요. 이 컴퓨터의 화면 공유(VNC 서버)가 따로 묻도록 설정돼 있지 않으면 바로 보여요."),
                          [this, friendID](bool accepted) {
                              asking_.erase(friendID);
                              // Closing the ask lets the friend ask again before the 90 seconds
                              // are over, though it still counts towards the three per 600
                              // seconds.
                              incoming_.answered(friendID, now(), true);
                              if (accepted) {
                                  reply(friendID);
                              } else {
                                  refuse(friendID);
                              }
                          });
    });
}

void RemoteHelp::reply(const std::string& friendID) {
    services_.probe([this, friendID](bool on) {
        services_.send(SocialMessage::RemoteAnswer{.accept = true, .screenSharingOn = on}, friendID);
        // The guide's retry runs the whole reply again, so the server is probed afresh and the
        // friend gets a new answer.
        if (!on) services_.queue.post([this, friendID] { services_.guide([this, friendID] { reply(friendID); }); });
    });
}

void RemoteHelp::answered(const std::string& friendID, bool accept, bool screenSharingOn) {
    // Accepted with sharing off is the one answer that leaves the ask open. After an ask at 100,
    // such an answer at 120 still lets a second one at 185 open the screen; at 190 the window has
    // passed and it is ignored.
    const bool final = !(accept && !screenSharingOn);
    if (!limit_.answered(friendID, now(), final)) return;
    if (!accept) {
        const std::string name = nameOf(friendID);
        services_.say(L("%@%@ 지금은 원격 지원을 받지 않아요.", name, koreanPiece(particle(name, "이", "가"))));
        return;
    }
    if (!screenSharingOn) {
        services_.say(L("상대 컴퓨터에서 화면 공유가 꺼져 있어요, 켜는 방법을 보냈어요"));
        return;
    }
    const auto host = services_.remoteHost(friendID);
    const auto url = host ? VncAddress::url(*host) : std::nullopt;
    if (!url) {
        services_.say(nameOf(friendID) + L(" 컴퓨터의 주소를 찾지 못했어요"));
        return;
    }
    services_.open(*url);
}

}  // namespace kettlemoor
