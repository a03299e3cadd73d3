/*
 * Plays both sides of a network game by hand: messages go in through received(), and what NetPlay
 * sends, says and starts is recorded by the hooks in Link. Time moves only when wait() advances
 * the manual queue, so limits of seconds are tested without waiting. The tests follow an
 * invitation from sending or receiving it to a session, then the moves and stars within the
 * session, and last the ways it ends. The final test covers the conversion of a player's body to
 * and from the state that is sent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "Kettlemoor/App/Play/NetPlay.hpp"
#include "Kettlemoor/App/Play/NetPlayState.hpp"
#include "Platform/ManualQueue.hpp"

namespace kettlemoor {
namespace {

using M = SocialMessage;

// Network play over hooks of the test's own: two online friends, "a" and "b".
struct Link {
    // Declared before play and so destroyed after it, since NetPlay holds a pointer to this queue.
    platform::ManualQueue queue;
    bool available = true;
    bool receiving = true;
    bool playing = false;
    bool begins = true;
    std::set<std::string> online{"a", "b"};
    std::optional<bool> accepts = true;  // none: the question stays open
    std::vector<std::pair<std::string, M>> sent;
    std::vector<std::string> said, events;
    std::unique_ptr<NetPlay> play;

    // The hooks capture this and read the fields at each call, so a test can change a field such
    // as receiving or online after construction. A Link must stay where it was built, because a
    // copy or a move would leave the hooks pointing at the old object.
    Link() {
        NetPlay::Hooks h;
        h.queue = &queue;
        h.available = [this] { return available; };
        h.receiving = [this] { return receiving; };
        h.online = [this](const std::string& id) { return online.contains(id); };
        h.nameOf = [](const std::string& id) { return "friend " + id; };
        h.playing = [this] { return playing; };
        h.send = [this](const M& message, const std::string& to) {
            sent.emplace_back(to, message);
            return true;
        };
        h.say = [this](const std::string& line) { said.push_back(line); };
        // A fixed value, so sessions started from this side can be expected to carry the seed 99.
        h.random = [] { return std::uint64_t{99}; };
        // Answers at once, inside the call. With accepts empty the answer function is dropped,
        // which stands for a question the user has not answered yet.
        h.ask = [this](const std::string&, NetGame, std::function<void(bool)> answer) {
            if (accepts) answer(*accepts);
        };
        // Takes on playing only if the game starts, so the playing hook then answers as it would
        // with a real game running.
        h.begin = [this](const NetPlay::Session& s, const std::string& rival) {
            events.push_back("begin " + s.friendID + " " + std::string(rawValue(s.game)) + " " +
                             std::to_string(s.seed) + " " + rival);
            playing = begins;
            return begins;
        };
        h.finish = [this] {
            events.push_back("finish");
            playing = false;
        };
        h.friendMoved = [this](const PlayNetState&) { events.push_back("moved"); };
        h.friendTook = [this](std::int64_t star) { events.push_back("took " + std::to_string(star)); };
        play = std::make_unique<NetPlay>(std::move(h));
    }
    void wait(double seconds) { queue.advance(std::chrono::duration<double>(seconds)); }
    // Lists each sent message as receiver and kind, such as "a:invite", in the order sent.
    std::vector<std::string> kinds() const {
        std::vector<std::string> out;
        for (const auto& [to, message] : sent) out.push_back(to + ":" + std::string(message.name()));
        return out;
    }
};

TEST(NetPlayInvite, AnInvitationWaitsThirtySecondsForItsAnswer) {
    struct Case {
        const char* name;
        double secondInviteAt;  // a second invitation to "b"
        double answerAt;
        std::string answerFrom;
        std::vector<std::string> sent;
        bool session;
    };
    // The limit is tried just inside and just outside, at 29.9 and 30.1 seconds. In the last two
    // cases "b" is invited as well: at 10 seconds nothing is sent and the answer from "a" still
    // counts, while at 30 the first invitation is over, so "b" is asked and the later answer from
    // "a" starts nothing.
    const Case cases[] = {
        {"answered in time", 40, 29.9, "a", {"a:invite"}, true},
        {"answered too late", 40, 30.1, "a", {"a:invite"}, false},
        {"answered by someone not invited", 40, 5, "b", {"a:invite"}, false},
        {"another invitation while one waits", 10, 12, "a", {"a:invite"}, true},
        {"another invitation once it expired", 30, 40, "a", {"a:invite", "b:invite"}, false},
    };
    for (const Case& c : cases) {
        Link link;
        link.play->invite("a", NetGame::starDuel);
        EXPECT_EQ(link.said, std::vector<std::string>{"초대를 보냈어요"}) << c.name;
        // Waits up to whichever comes first. A second invitation due after the answer is skipped,
        // so the 40 in the first three cases means there is none.
        const double first = std::min(c.secondInviteAt, c.answerAt);
        const bool inviteFirst = c.secondInviteAt < c.answerAt;
        link.wait(first);
        if (inviteFirst) {
            link.play->invite("b", NetGame::play);
            link.wait(c.answerAt - first);
        }
        link.play->received(c.answerFrom, M::InviteAnswer{true});
        EXPECT_EQ(link.kinds(), c.sent) << c.name;
        EXPECT_EQ(link.play->link.session.has_value(), c.session) << c.name;
        if (c.session) {
            // The session carries the friend, the game and the seed from the random hook, although
            // the answer itself held only a yes.
            EXPECT_EQ(*link.play->link.session, (NetPlay::Session{"a", NetGame::starDuel, 99})) << c.name;
            EXPECT_EQ(link.events, std::vector<std::string>{"begin a starDuel 99 friend a"}) << c.name;
        }
    }
}

TEST(NetPlayInvite, NothingIsSentOfflineUnavailableOrWhilePlaying) {
    struct Case {
        const char* name;
        std::string to;
        bool available, playing;
    };
    // "c" is not in Link's online set, so the first case fails on being offline alone; the others
    // each change one condition for a friend who is online.
    for (const Case& c : {Case{"offline", "c", true, false}, Case{"plugin closed", "a", false, false},
                          Case{"playing", "a", true, true}}) {
        Link link;
        link.available = c.available;
        link.playing = c.playing;
        link.play->invite(c.to, NetGame::play);
        EXPECT_TRUE(link.sent.empty()) << c.name;
        EXPECT_FALSE(link.play->link.pending) << c.name;
    }
}

TEST(NetPlayInvite, ADeclinedInvitationIsSaidAndStartsNothing) {
    Link link;
    link.play->invite("a", NetGame::play);
    link.play->received("a", M::InviteAnswer{false});
    // The first line said is that the invitation went out, so the refusal is looked for at the
    // end.
    EXPECT_EQ(link.said.back(), "friend a 님은 다음에 같이 놀재요");
    EXPECT_TRUE(link.events.empty());
    EXPECT_FALSE(link.play->link.pending);
}

TEST(NetPlayInvited, AFriendsInvitationIsAnsweredAndAcceptedOnesBeginWithItsSeed) {
    struct Case {
        const char* name;
        bool receiving, playing, begins;
        std::optional<bool> accepts;
        std::vector<std::string> sent;
        std::vector<std::string> events;
    };
    // Refusals are answered too, so the friend is not left waiting; only an open question sends
    // nothing. When the game does not start, the yes has already gone out, so a playEnd must
    // follow it and finish is called.
    const Case cases[] = {
        {"accepted", true, false, true, true, {"b:inviteAnswer"}, {"begin b play 7 friend b"}},
        {"declined", true, false, true, false, {"b:inviteAnswer"}, {}},
        {"switched off", false, false, true, true, {"b:inviteAnswer"}, {}},
        {"already playing", true, true, true, true, {"b:inviteAnswer"}, {}},
        {"the game did not start", true, false, false, true, {"b:inviteAnswer", "b:playEnd"},
         {"begin b play 7 friend b", "finish"}},
        {"still asking", true, false, true, std::nullopt, {}, {}},
    };
    for (const Case& c : cases) {
        Link link;
        link.receiving = c.receiving;
        link.playing = c.playing;
        link.begins = c.begins;
        link.accepts = c.accepts;
        link.play->received("b", M::Invite{NetGame::play, 7});
        EXPECT_EQ(link.kinds(), c.sent) << c.name;
        EXPECT_EQ(link.events, c.events) << c.name;
        // A failed start does not enter here: the answer was still yes, and only the session check
        // below takes begins into account.
        const bool accepted = c.accepts.value_or(false) && c.receiving && !c.playing;
        if (!link.sent.empty()) {
            EXPECT_EQ(link.sent.front().second, M(M::InviteAnswer{accepted})) << c.name;
        }
        EXPECT_EQ(link.play->link.session.has_value(), accepted && c.begins) << c.name;
    }
}

TEST(NetPlaySession, OnlyTheSessionsFriendMovesTakesStarsAndEndsIt) {
    Link link;
    link.play->received("a", M::Invite{NetGame::starDuel, 5});
    ASSERT_TRUE(link.play->link.session);
    // Drops the begin event and the answer to the invitation, so the lists below hold only what
    // the session itself causes.
    link.events.clear();
    link.sent.clear();

    // "b" is online but not the session's friend, so even its PlayEnd must leave the game running.
    link.play->received("b", M::Play{});
    link.play->received("b", M::StarTaken{3});
    link.play->received("b", M::PlayEnd{});
    EXPECT_TRUE(link.events.empty());
    link.play->received("a", M::Play{});
    link.play->received("a", M::StarTaken{3});
    EXPECT_EQ(link.events, (std::vector<std::string>{"moved", "took 3"}));

    link.play->took(4);
    // The first move is sent at once, the second at the same instant is dropped, and the third
    // goes out after stateInterval, which leaves two plays from three calls.
    link.play->moved({});
    link.play->moved({});  // too soon after the last
    link.wait(NetPlay::stateInterval);
    link.play->moved({});
    EXPECT_EQ(link.kinds(), (std::vector<std::string>{"a:starTaken", "a:play", "a:play"}));

    link.play->received("a", M::PlayEnd{});
    EXPECT_FALSE(link.play->link.session);
    EXPECT_EQ(link.events.back(), "finish");
    // The session is already gone, so the count stays at 3 and the friend who ended the game is
    // not sent a playEnd in return.
    link.play->ended();  // play mode ending afterwards tells nobody
    EXPECT_EQ(link.kinds().size(), 3u);
}

TEST(NetPlaySession, EndingHereTellsTheFriendOnceAndStarsDoNotTravelInPlayMode) {
    Link link;
    link.play->invite("a", NetGame::play);
    link.play->received("a", M::InviteAnswer{true});
    // Stars belong to starDuel. In a play session neither direction has an effect: nothing is sent
    // for our star, and the friend's star causes no "took" event.
    link.play->took(1);
    link.play->received("a", M::StarTaken{1});
    link.play->ended();
    // The second call finds no session, so only one playEnd is sent and finish runs once.
    link.play->ended();
    EXPECT_EQ(link.kinds(), (std::vector<std::string>{"a:invite", "a:playEnd"}));
    EXPECT_EQ(link.events, (std::vector<std::string>{"begin a play 99 friend a", "finish"}));
}

TEST(NetPlaySession, ASessionEndsWhenItsFriendFallsSilentForFiveSecondsOrGoesOffline) {
    struct Case {
        const char* name;
        std::vector<double> statesAt;  // the friend's player states, seconds after the start
        std::string goesOffline;       // a friend that goes offline, and when
        double offlineAt;
        double endsAt;  // the session's end (none within 30 s: 30)
    };
    const double tick = NetPlay::watchInterval;
    // The five seconds count from the last state heard, or from the start if there was none: a
    // last state at 3 ends the session at 8, one at 9 ends it at 14. Gaps of 4.5 and 4.75 seconds
    // stay under the limit. Going offline at 3.1 is noticed at the next check, at 3.25.
    const Case cases[] = {
        {"never heard of", {}, "", 0, 5},
        {"silent after its last state", {1, 2, 3}, "", 0, 8},
        {"heard of every 4.5 s", {4.5, 9, 13.5, 18, 22.5, 27}, "", 0, 30},
        {"silent 4.75 s between states", {4.75, 9.5, 14.25, 19, 23.75, 28.5}, "", 0, 30},
        {"offline while playing", {1, 2, 3}, "a", 3.1, 3.25},
        {"another friend offline", {1, 2, 3, 4, 5, 6, 7, 8, 9}, "b", 1, 14},
    };
    for (const Case& c : cases) {
        Link link;
        link.play->received("a", M::Invite{NetGame::play, 5});
        ASSERT_TRUE(link.play->link.session) << c.name;
        // Removes the answer to the invitation, so a playEnd is all that may be left at the end.
        link.sent.clear();
        std::optional<double> ended;
        // Each round delivers what falls into the stretch from t up to but not including t + tick,
        // then lets that time pass. Every event is thus handled once, and the session's end is
        // known to one tick.
        for (double t = 0; t < 30 && !ended; t += tick) {
            for (const double at : c.statesAt) {
                if (at >= t && at < t + tick) link.play->received("a", M::Play{});
            }
            if (c.offlineAt >= t && c.offlineAt < t + tick) link.online.erase(c.goesOffline);
            link.wait(tick);
            if (!link.play->link.session) ended = t + tick;
        }
        EXPECT_NEAR(ended.value_or(30), c.endsAt, 1e-9) << c.name;
        if (ended) {
            // The friend is told even if it fell silent or went offline, since the session was
            // ended from this side.
            EXPECT_EQ(link.kinds(), (std::vector<std::string>{"a:playEnd"})) << c.name;
            EXPECT_EQ(link.events.back(), "finish") << c.name;
        }
    }
}

TEST(NetPlayState, APlayerTravelsAsAFractionOfTheFieldAndStrangeStatesAreRefused) {
    const desktop::Rect mine{0, 50, 1000, 700}, theirs{100, 0, 2000, 1000};
    PlayBody body;
    body.x = 250;
    body.y = 150;
    body.vx = -190;
    body.onGround = true;
    body.facingLeft = true;
    const PlayNetState sent = NetPlayState::state(body, mine, 4);
    // 250 of a width of 1000 is the fraction 0.25, and y is sent as the height above the field's
    // lower edge, 150 - 50 = 100. In the other field these become 100 + 0.25 * 2000 = 600 and 0 +
    // 100 = 100, so the height is not scaled.
    EXPECT_EQ(sent, (PlayNetState{0.25, 100, -190, 0, true, false, true, 4}));
    const auto shown = NetPlayState::body(sent, theirs);
    ASSERT_TRUE(shown);
    EXPECT_DOUBLE_EQ(shown->x, 600);
    EXPECT_DOUBLE_EQ(shown->y, 100);
    EXPECT_TRUE(shown->facingLeft);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A fraction must lie from 0 to 1, and heights and speeds have bounds as well. NaN needs its
    // own case because it compares false with everything, so a test for "below 0 or above 1" alone
    // would let it pass.
    for (const PlayNetState& bad : {PlayNetState{1.5, 0}, PlayNetState{-0.1, 0}, PlayNetState{nan, 0},
                                    PlayNetState{0.5, -1}, PlayNetState{0.5, 1e9}, PlayNetState{0.5, 0, 1e7}})
        EXPECT_FALSE(NetPlayState::body(bad, theirs)) << bad.x << " " << bad.y << " " << bad.vx;
}

}  // namespace
}  // namespace kettlemoor
