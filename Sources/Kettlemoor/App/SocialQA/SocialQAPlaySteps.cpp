// The network-play part of the host's and the joiner's scripts: a run together that the joiner
// starts and the host ends, a star duel in which the joiner takes a star and ends the game, then
// two runs together that the joiner starts when the host asks: the first ends when the joiner's
// copy is paused and falls silent, the second when it goes offline (the walk outside the program
// pauses it and cuts its network).

#include <algorithm>
#include <cmath>
#include <memory>

#include "Kettlemoor/App/Play/NetPlay.hpp"
#include "Kettlemoor/App/Play/PlayMode.hpp"
#include "Kettlemoor/App/Play/StarGame.hpp"
#include "Kettlemoor/App/SocialQA/SocialQAChecks.hpp"
#include "Kettlemoor/App/SocialQA/SocialQAKit.hpp"
#include "Kettlemoor/App/SocialQA/SocialQALines.hpp"
#include "Kettlemoor/App/SocialQA/SocialQARun.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor {
namespace {

using namespace SocialQAKit;

// State messages a run together must have brought before its step passes; the later runs count
// from what the first brought.
constexpr std::int64_t kPlaysSeen = 19;
constexpr std::int64_t kLaterPlays = 10;
constexpr std::int64_t kLaterPlaysSeen = 9;
constexpr std::size_t kStarsLogged = 5;
constexpr double kDuelInviteDelay = 1;

bool inSession(NetGame game) {
    const auto& session = NetPlay::shared().link.session;
    return session && session->game == game;
}

bool playOver() { return !PlayMode::shared().isPlaying() && !NetPlay::shared().link.session; }

// Prints the first live stars as "stars ID:X,Y ID:X,Yt ...", a "t" after a treat.
void logStars() {
    std::string line = "stars ";
    const auto& spots = StarGame::shared().spots();
    for (std::size_t i = 0; i < spots.size() && i < kStarsLogged; ++i) {
        const StarSpot& spot = spots[i].spot;
        if (i > 0) line += " ";
        line += std::to_string(spots[i].id) + ":" + std::to_string(static_cast<long long>(spot.center.x())) + "," +
                std::to_string(static_cast<long long>(spot.center.y())) + (spot.treat ? "t" : "");
    }
    SocialQALines::say(line);
}

void endPlay() { PlayMode::shared().end(true); }

bool runningTogether() { return inSession(NetGame::play) && PlayMode::shared().isPlaying(); }

void askFriend(const std::string& text) {
    if (const auto buddy = SocialQARun::buddy()) SocialBus::shared().chat(text, buddy->id);
}

// A run together under way in which this many states arrived since the check's first poll.
SocialQAStep::Check session(std::int64_t states) {
    auto base = std::make_shared<std::optional<std::int64_t>>();
    return [base, states]() -> Verdict {
        const auto plays = SocialQARun::record().plays;
        if (!*base) *base = plays;
        return passOrWait(runningTogether() && plays - **base >= states);
    };
}

// Invites the friend once the host asked under the tag; passes once the run together is up.
SocialQAStep::Check readyWhenAsked(const std::string& tag) {
    return [tag]() -> Verdict {
        auto& record = SocialQARun::record();
        if (record.inviteDue(tag)) {
            if (const auto buddy = SocialQARun::buddy()) NetPlay::shared().invite(buddy->id, NetGame::play);
        }
        if (!runningTogether() || record.plays <= kLaterPlaysSeen) return undecided;
        SocialQALines::say("ready " + tag);
        return true;
    };
}

// The joiner's player stands on the first live star until its own score has grown.
Verdict takeStar() {
    StarGame& game = StarGame::shared();
    if (!game.scores().empty() && game.scores().front() != 0) {
        logStars();
        return true;
    }
    if (game.spots().empty()) return undecided;
    PlayMode& play = PlayMode::shared();
    const auto frame = play.player(0);
    if (!frame) return undecided;
    const StarSpot& star = game.spots().front().spot;
    PlayBody body = play.players().front().body;
    body.x = star.center.x();
    body.y = star.center.y() - frame->height / 2;
    body.vx = 0;
    body.vy = 0;
    play.setBody(0, body);
    if (play.isPlaying()) play.schedule(PlayMode::tickInterval);
    return undecided;
}

}  // namespace

SocialQASteps SocialQARun::hostPlaySteps() {
    auto& record = SocialQARun::record();
    auto endsBefore = std::make_shared<std::int64_t>(0);
    auto offlineFrom = std::make_shared<double>(0);
    return {
        {.name = "같이 뛰기 초대 수락 (host)",
         .wait = 40,
         .check = [&record] {
             return passOrWait(record.decisions("invite") >= 1 && inSession(NetGame::play) && record.plays > kPlaysSeen);
         }},
        {.name = "같이 뛰기 내가 끝내기", .wait = 5, .run = endPlay, .check = [] { return passOrWait(playOver()); }},
        {.name = "별 대결 시작 (host)",
         .wait = 40,
         .check = [&record, endsBefore]() -> Verdict {
             if (!inSession(NetGame::starDuel) || !StarGame::shared().isOn()) return undecided;
             logStars();
             *endsBefore = record.playEnds;
             return true;
         }},
        {.name = "별 대결 starTaken·점수 받기",
         .wait = 40,
         .check = [&record]() -> Verdict {
             const auto& scores = StarGame::shared().scores();
             if (record.taken.empty() || scores.size() < 2 || scores[1] <= 0) return undecided;
             logStars();
             const auto& spots = StarGame::shared().spots();
             return std::ranges::none_of(spots, [&](const StarGame::Spot& s) { return s.id == record.taken.back(); });
         }},
        {.name = "별 대결 친구가 끝내기 (playEnd)",
         .wait = 30,
         .check = [&record, endsBefore] { return passOrWait(record.playEnds > *endsBefore && playOver()); }},
        {.name = "같이 뛰기 (침묵 테스트) 시작",
         .wait = 40,
         .run = [] { askFriend("qa-go silence"); },
         .check = session(kLaterPlays)},
        {.name = "친구 5초 침묵 → 종료 (host)",
         .wait = 30,
         .check = [&record]() -> Verdict {
             if (!playOver()) return undecided;
             const double gap = SocialQARun::now() - record.lastPlay;
             SocialQALines::say(SocialQALines::format("silence gap %.2fs", gap));
             return SocialQAChecks::endedBySilence(gap);
         }},
        {.name = "같이 뛰기 (오프라인 테스트) 시작",
         .wait = 60,
         .run = [] { askFriend("qa-go offline"); },
         .check = session(kLaterPlays)},
        {.name = "친구 오프라인 → 종료 (host)",
         .wait = 20,
         .run = [offlineFrom] { *offlineFrom = SocialQARun::now(); },
         .check = [offlineFrom]() -> Verdict {
             if (!playOver() || SocialQARun::friendOnline()) return undecided;
             SocialQALines::say(SocialQALines::format("offline end after %.2fs", SocialQARun::now() - *offlineFrom));
             return true;
         }},
    };
}

SocialQASteps SocialQARun::joinPlaySteps() {
    auto& record = SocialQARun::record();
    return {
        {.name = "같이 뛰기 초대 → 수락됨",
         .wait = 40,
         .run =
             [] {
                 if (const auto buddy = SocialQARun::buddy()) NetPlay::shared().invite(buddy->id, NetGame::play);
             },
         .check = [&record]() -> Verdict {
             if (!inSession(NetGame::play) || !PlayMode::shared().isPlaying() || record.plays <= kPlaysSeen)
                 return undecided;
             SocialQALines::say("shot together-run");
             return true;
         }},
        {.name = "같이 뛰기 친구가 끝내기 (playEnd)",
         .wait = 30,
         .check = [&record] { return passOrWait(record.playEnds > 0 && playOver()); }},
        {.name = "별 대결 초대 → 수락됨",
         .wait = 40,
         .run =
             [] {
                 // A second after the run together ended, so that both copies have left play mode.
                 auto later = std::make_shared<platform::Cancellable>();
                 *later = platform::MainQueue::shared().after(kDuelInviteDelay, [later] {
                     if (const auto buddy = SocialQARun::buddy()) NetPlay::shared().invite(buddy->id, NetGame::starDuel);
                 });
             },
         .check = []() -> Verdict {
             if (!inSession(NetGame::starDuel) || !StarGame::shared().isOn()) return undecided;
             logStars();
             SocialQALines::say("shot star-duel");
             return true;
         }},
        {.name = "별 줍기 → starTaken 보내기", .wait = 30, .check = takeStar},
        {.name = "별 대결 내가 끝내기", .wait = 5, .run = endPlay, .check = [] { return passOrWait(playOver()); }},
        {.name = "같이 뛰기 (침묵 테스트) 시작", .wait = 40, .check = readyWhenAsked("silence")},
        {.name = "멈췄다 깨어난 뒤 종료", .wait = 40, .check = [] { return passOrWait(playOver()); }},
        {.name = "같이 뛰기 (오프라인 테스트) 시작", .wait = 40, .check = readyWhenAsked("offline")},
    };
}

}  // namespace kettlemoor
