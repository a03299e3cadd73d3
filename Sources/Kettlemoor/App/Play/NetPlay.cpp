/*
 * Runs a two-player session over friend messages, reaching the rest of the program through hooks
 * that shared() fills in. On the inviting side invite() leaves a pending invitation, which the
 * friend's acceptance turns into a session through open(); on the invited side received() puts the
 * question, and answer() replies and opens. While link.session is set, moved() and took() report
 * the own player, received() passes on the friend's, and a timer runs watch(). Both ways of ending
 * clear the session through closed() before the finish hook runs, so an ended() set off by that
 * hook finds nothing left to end.
 */
#include "Kettlemoor/App/Play/NetPlay.hpp"

#include <cmath>
#include <random>

#include "Kettlemoor/App/ClickGames/ClickGames.hpp"
#include "Kettlemoor/App/Play/NetPlayState.hpp"
#include "Kettlemoor/App/Play/PlayMode.hpp"
#include "Kettlemoor/App/Play/StarGame.hpp"
#include "Kettlemoor/Updates/Plugins/PluginCenter.hpp"
#include "Kettlemoor/App/SocialMenu/SocialAlerts.hpp"
#include "Kettlemoor/App/SocialQA/SocialQARun.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/Services/Commands/SocialQA.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

// An unset hook counts as a refusal, so callers can ask or send without a null check of their own.
template <class F, class... Args>
bool yes(const F& f, Args&&... args) {
    return f && f(std::forward<Args>(args)...);
}

std::string gameName(NetGame game) { return game == NetGame::play ? tessel::L("같이 뛰기") : tessel::L("별 대결"); }

}  // namespace

NetPlay::NetPlay(Hooks hooks) : hooks_(std::move(hooks)) {}

double NetPlay::now() const { return hooks_.queue ? hooks_.queue->clock().uptime() : 0; }

// One invitation waits at a time, whoever it went to: one sent at uptime 100 blocks the next until
// 130, and from then on a new one replaces it.
void NetPlay::invite(const std::string& id, NetGame game) {
    if (!yes(hooks_.available) || !yes(hooks_.online, id) || yes(hooks_.playing) || link.session) return;
    if (link.pending && now() - link.pending->at < inviteExpiry) return;
    const Session session{id, game, hooks_.random ? hooks_.random() : 0};
    // Recorded before sending, so that an answer handled while send still runs would find it. A
    // failed send takes it back, which leaves the user free to invite again at once.
    link.pending = Invitation{session, now()};
    if (!yes(hooks_.send, SocialMessage::Invite{game, session.seed}, id)) {
        link.pending.reset();
        return;
    }
    if (hooks_.say) hooks_.say(tessel::L("초대를 보냈어요"));
}

void NetPlay::received(const std::string& from, const SocialMessage& message) {
    using M = SocialMessage;
    const bool inSession = link.session && link.session->friendID == from;
    if (const auto* invite = message.as<M::Invite>()) {
        const Session offered{from, invite->game, invite->seed};
        // The inviter gets a refusal instead of silence when this copy is busy, takes no
        // invitations or has no way to ask.
        if (link.session || yes(hooks_.playing) || !yes(hooks_.receiving) || !hooks_.ask) {
            yes(hooks_.send, M::InviteAnswer{false}, from);
            return;
        }
        hooks_.ask(from, invite->game, [this, from, offered](bool accept) { answer(from, offered, accept); });
    } else if (const auto* reply = message.as<M::InviteAnswer>()) {
        if (!link.pending || link.pending->session.friendID != from) return;
        // Copied because the reset destroys it. The reset comes before the checks below, so a late
        // answer or a refusal uses the invitation up as well.
        const Invitation invitation = *link.pending;
        link.pending.reset();
        if (now() - invitation.at > inviteExpiry || link.session) return;
        if (!reply->accept) {
            if (hooks_.say) hooks_.say(tessel::L("%@ 님은 다음에 같이 놀재요", hooks_.nameOf ? hooks_.nameOf(from) : from));
            return;
        }
        open(invitation.session);
    } else if (const auto* play = message.as<M::Play>()) {
        if (!inSession) return;
        // Player states alone push the silence limit back; a star message does not.
        lastHeard_ = now();
        if (hooks_.friendMoved) hooks_.friendMoved(play->state);
    } else if (const auto* star = message.as<M::StarTaken>()) {
        if (inSession && link.session->game == NetGame::starDuel && hooks_.friendTook) hooks_.friendTook(star->star);
    } else if (message.as<M::PlayEnd>()) {
        if (!inSession) return;
        // Closed without a PlayEnd in return, since the friend has already ended its side.
        closed();
        if (hooks_.finish) hooks_.finish();
    }
}

void NetPlay::answer(const std::string& from, const Session& offered, bool accept) {
    // The user may have started something else while the question was open.
    if (link.session || yes(hooks_.playing)) accept = false;
    // A refusal is sent too, but a session opens only once an acceptance has gone out; otherwise
    // this copy would play against a friend who was never told yes.
    if (!yes(hooks_.send, SocialMessage::InviteAnswer{accept}, from) || !accept) return;
    open(offered);
}

void NetPlay::open(const Session& session) {
    link.session = session;
    // The negative mark lets the first moved() send at once. Counting silence from now gives the
    // friend the full 5 s to send a first state.
    lastState_ = -1;
    lastHeard_ = now();
    if (hooks_.queue) watching_ = hooks_.queue->every(watchInterval, watchInterval / 5, [this] { watch(); });
    const std::string rival = hooks_.nameOf ? hooks_.nameOf(session.friendID) : session.friendID;
    // A game that does not start ends the session through ended(), so the friend, who may already
    // be playing, is told.
    if (!yes(hooks_.begin, session, rival)) ended();
}

// After a state sent at 10.0, a tick at 10.05 is dropped and one at 10.1 goes out. A state that
// cannot be sent ends the session.
void NetPlay::moved(const PlayNetState& state) {
    if (!link.session) return;
    const double t = now();
    // A hair of slack, so that ticks of the interval itself are not skipped by a rounding.
    if (lastState_ >= 0 && t - lastState_ < stateInterval - 1e-6) return;
    lastState_ = t;
    if (!yes(hooks_.send, SocialMessage::Play{state}, link.session->friendID)) ended();
}

// The result of the send is ignored here: unlike in moved(), a failure does not end the session.
void NetPlay::took(int star) {
    if (!link.session || link.session->game != NetGame::starDuel) return;
    yes(hooks_.send, SocialMessage::StarTaken{star}, link.session->friendID);
}

void NetPlay::watch() {
    if (!link.session) return;
    // Looked at every 0.25 s, so a silent friend is noticed shortly after the 5 s are up, not
    // exactly then.
    if (!yes(hooks_.online, link.session->friendID) || now() - lastHeard_ >= silenceLimit) ended();
}

void NetPlay::closed() {
    link.session.reset();
    watching_.cancel();
}

void NetPlay::ended() {
    if (!link.session) return;
    // Copied first, because closed() destroys the session that holds the id and PlayEnd still
    // needs it.
    const std::string id = link.session->friendID;
    closed();
    yes(hooks_.send, SocialMessage::PlayEnd{}, id);
    if (hooks_.finish) hooks_.finish();
}

bool NetPlay::available() {
    return SocialQA::active || plugins::isInstalled(PluginID::netPlay) ||
           PluginCenter::shared().open.get().contains(PluginID::netPlay);
}

NetPlay& NetPlay::shared() {
    // The initializer runs once and the object is never deleted, so the signal handlers below can
    // hold a plain pointer to it.
    static NetPlay* shared = [] {
        Hooks h;
        h.queue = &platform::MainQueue::shared();
        h.available = available;
        // With no stored value, invitations are received.
        h.receiving = [] { return AppDefaults::store()->boolean(receivingKey).value_or(true); };
        h.online = [](const std::string& id) { return SocialBus::shared().online.get().contains(id); };
        h.nameOf = [](const std::string& id) {
            const auto found = SocialBus::shared().findFriend(id);
            return found ? found->nickname : tessel::L("친구");
        };
        h.playing = [] { return PlayMode::shared().isPlaying(); };
        h.send = [](const SocialMessage& message, const std::string& to) { return SocialBus::shared().send(message, to); };
        h.say = [](const std::string& line) { ClickGames::say(line, std::nullopt); };
        h.random = [] {
            std::random_device device;
            return (std::uint64_t(device()) << 32) | device();
        };
        h.ask = [](const std::string& id, NetGame game, std::function<void(bool)> answer) {
            // Asked on a later turn: the question waits in a loop of its own.
            platform::MainQueue::shared().post([id, game, answer = std::move(answer)] {
                if (SocialQA::active) {
                    answer(SocialQARun::record().decide("invite"));
                    return;
                }
                const auto found = SocialBus::shared().findFriend(id);
                const std::string name = found ? found->nickname : tessel::L("친구");
                const int chosen = SocialAlerts::ask(tessel::L("%@ 님이 %@ 하자고 해요", name, gameName(game)),
                                                     tessel::L("수락하면 바로 시작해요."),
                                                     {tessel::L("같이 하기"), tessel::L("다음에")}, inviteExpiry, 1);
                // Any result other than the first button counts as a refusal.
                answer(chosen == SocialAlerts::firstButton);
            });
        };
        // Success is read back from the game's own state after the start. The seed and the rival's
        // name matter to the star duel alone.
        h.begin = [](const Session& session, const std::string& rival) {
            if (session.game == NetGame::play) {
                PlayMode::shared().start(PlayMode::Source::buddy(), 1);
                return PlayMode::shared().isPlaying();
            }
            StarGame::shared().start(true, PlayMode::Source::buddy(), session.seed, rival);
            return StarGame::shared().isOn();
        };
        h.finish = [] { PlayMode::shared().end(false); };
        h.friendMoved = [](const PlayNetState& state) {
            PlayMode& play = PlayMode::shared();
            // A state that body() rejects leaves the friend's player where it was. Index 1 is the
            // friend; the own player is the front one.
            if (const auto body = NetPlayState::body(state, play.field())) play.place(1, *body);
        };
        h.friendTook = [](std::int64_t star) { StarGame::shared().friendTook(star); };
        auto* made = new NetPlay(std::move(h));
        static std::vector<platform::Subscription> bag;
        bag.push_back(SocialBus::shared().inbox.connect(
            [made](const std::string& from, const SocialMessage& message) { made->received(from, message); }));
        bag.push_back(PlayMode::shared().ticked.connect([made](double) {
            const PlayMode& play = PlayMode::shared();
            // Without players there is no front() to read. Outside a star game the star count is
            // sent as 0.
            if (play.players().empty()) return;
            const auto& scores = StarGame::shared().scores();
            made->moved(NetPlayState::state(play.players().front().body, play.field(),
                                            StarGame::shared().isOn() && !scores.empty() ? scores.front() : 0));
        }));
        bag.push_back(PlayMode::shared().ended.connect([made] { made->ended(); }));
        bag.push_back(StarGame::shared().taken.connect([made](int star) { made->took(star); }));
        return made;
    }();
    return *shared;
}

}  // namespace kettlemoor
