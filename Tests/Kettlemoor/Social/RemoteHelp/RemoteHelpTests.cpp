/*
 * Tests remote help from both ends, along with the limits on asking and the building of a VNC
 * address. One RemoteHelp object plays both sides: ask and answered are the side that wants to
 * help, asked and the consent are the side being helped. Its surroundings are callbacks that
 * record into the rig's fields, and the test hands over the answers itself. Some steps wait for
 * the next turn of the queue, so runPending has to come before their effect is checked. The
 * 90-second window is crossed by advancing the queue's time.
 */
#include "Kettlemoor/Social/RemoteHelp/RemoteHelp.hpp"

#include <set>
#include <variant>

#include <gtest/gtest.h>

#include "Kettlemoor/Social/RemoteHelp/RemoteAskLimit.hpp"
#include "Kettlemoor/Social/RemoteHelp/VncAddress.hpp"
#include "Platform/ManualQueue.hpp"

namespace kettlemoor {

// Times are seconds given by the caller. The asks that count for a are those at 0, 90 and 101; the
// refused one at 89 does not, or 101 would already be the fourth. At 103 no ask is open, so the
// refusal comes from the count. At 600.5 only 90 and 101 are left in the window.
TEST(RemoteAskLimit, OneOpenAskPer90SecondsAndThreeAsksPer600) {
    RemoteAskLimit limit;
    EXPECT_TRUE(limit.ask("a", 0));
    EXPECT_FALSE(limit.ask("a", 89)) << "still waiting for an answer";
    EXPECT_TRUE(limit.ask("b", 10)) << "per friend";
    EXPECT_TRUE(limit.ask("a", 90));
    EXPECT_TRUE(limit.answered("a", 100, true));
    EXPECT_TRUE(limit.ask("a", 101));
    EXPECT_TRUE(limit.answered("a", 102, true));
    EXPECT_FALSE(limit.ask("a", 103)) << "a fourth ask within 600 s";
    EXPECT_TRUE(limit.ask("a", 600.5)) << "the first ask has aged out";
}

TEST(RemoteAskLimit, AnswersBelongToAnAskOfTheLast90Seconds) {
    RemoteAskLimit limit;
    EXPECT_FALSE(limit.answered("a", 5, true)) << "nothing asked";
    limit.ask("a", 0);
    // The last argument says whether the answer is final: false leaves the ask open for another
    // answer, true closes it.
    EXPECT_TRUE(limit.answered("a", 30, false)) << "accepted with sharing off keeps the ask open";
    EXPECT_TRUE(limit.answered("a", 60, true));
    EXPECT_FALSE(limit.answered("a", 61, true)) << "the final answer closed it";
    limit.ask("a", 200);
    // The window excludes its end: 290 - 200 = 90 is already too late.
    EXPECT_FALSE(limit.answered("a", 290, true)) << "90 seconds count from the ask";
    EXPECT_TRUE(limit.ask("a", 291)) << "the late answer removed the old ask";
}

// An IPv6 address needs brackets in a URL, as its colons would read as a port. A mapped address is
// reduced to its IPv4 part. A link-local address keeps its zone with the percent sign written as
// %25, while a global one drops it. Names, ports and a zone with a slash give no URL.
TEST(VncAddress, BuildsVncURLsFromNumericHostsOnly) {
    const struct {
        std::string host;
        std::optional<std::string> url;
    } cases[] = {
        {"192.168.0.7", "vnc://192.168.0.7"},
        {"::ffff:10.0.0.2", "vnc://10.0.0.2"},
        {"2001:db8::5", "vnc://[2001:db8::5]"},
        {"fe80::1%eth0", "vnc://[fe80::1%25eth0]"},
        {"fe80::1", "vnc://[fe80::1]"},
        {"2001:db8::5%eth0", "vnc://[2001:db8::5]"},
        {"fe80::1%eth0/x", std::nullopt},
        {"friend.local", std::nullopt},
        {"192.168.0.7:5900", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(VncAddress::url(c.host), c.url) << c.host;
}

// The port is 5900 plus the display number, and the screen after the dot is ignored: ":12.0" gives
// 5912. Text that does not start with a colon and a number falls back to 5900.
TEST(VncAddress, TheDisplaysVncPort) {
    const struct {
        std::string display;
        int port;
    } cases[] = {{":0", 5900}, {":1", 5901}, {":12.0", 5912}, {"host:3", 5900}, {"", 5900}, {":x", 5900}};
    for (const auto& c : cases) EXPECT_EQ(VncAddress::displayPort(c.display), c.port) << c.display;
}

// Two sides of remote help over a fake desktop; A asks B, answers are handed over by the test.
class RemoteHelpRig : public ::testing::Test {
protected:
    platform::ManualQueue queue;
    bool available = true;
    bool switchedOn = true;
    std::set<std::string> online{"b"};
    std::vector<std::string> sent;  // "to:ask" or "to:answer accept/sharing"
    std::vector<std::string> said;
    std::vector<std::string> opened;
    // Held back until the test calls them, which is how it plays the user's yes or no.
    std::vector<std::function<void(bool)>> consents;
    std::vector<std::string> consentTexts;
    // Read at the moment of the probe, so it must be set before a consent or a repeated answer.
    bool sharing = false;
    int guides = 0;
    std::function<void()> again;
    std::optional<std::string> host = "192.168.0.9";

    // Declared last because its callbacks use the fields above, which thereby exist before it and
    // outlive it.
    RemoteHelp help{{
        .queue = queue,
        .available = [this] { return available; },
        .switchedOn = [this] { return switchedOn; },
        .online = [this](const std::string& id) { return online.contains(id); },
        .send =
            [this](const SocialMessage& message, const std::string& to) {
                // An ask and an answer are written as short strings, so one comparison covers
                // kind, receiver, content and order.
                if (std::holds_alternative<SocialMessage::RemoteAsk>(message.payload)) sent.push_back(to + ":ask");
                if (const auto* answer = std::get_if<SocialMessage::RemoteAnswer>(&message.payload))
                    sent.push_back(to + ":answer " + (answer->accept ? "yes" : "no") + "/" +
                                   (answer->screenSharingOn ? "on" : "off"));
            },
        .nickname = [](const std::string& id) -> std::optional<std::string> {
            if (id == "b") return "하늘";
            return std::nullopt;
        },
        .say = [this](const std::string& text) { said.push_back(text); },
        .consent =
            [this](const std::string& title, const std::string& detail, std::function<void(bool)> answered) {
                consentTexts.push_back(title + " " + detail);
                consents.push_back(std::move(answered));
            },
        .probe = [this](std::function<void(bool)> answered) { answered(sharing); },
        .guide =
            [this](std::function<void()> sendAgain) {
                ++guides;
                again = std::move(sendAgain);
            },
        .remoteHost = [this](const std::string&) { return host; },
        .open = [this](const std::string& url) { opened.push_back(url); },
    }};
};

TEST_F(RemoteHelpRig, AnAskIsSentOnceAndRepeatsWaitForTheLimits) {
    help.ask("nobody");
    EXPECT_TRUE(sent.empty()) << "a friend who is not online gets nothing";
    EXPECT_TRUE(said.empty());
    help.ask("b");
    // The repeat is not sent but is explained to the user, unlike the ask to a friend who is
    // offline, which stays silent.
    help.ask("b");
    EXPECT_EQ(sent, std::vector<std::string>{"b:ask"});
    EXPECT_EQ(said, (std::vector<std::string>{"하늘에게 원격 지원을 요청했어요.", "원격 지원 요청은 잠시 뒤에 다시 보내 주세요."}));
}

TEST_F(RemoteHelpRig, AConsentedAskWithSharingOnOpensTheFriendsAddress) {
    help.asked("b");
    help.asked("b");  // dropped: its consent is still open
    // The question is put on the next turn, so without this there is no consent to answer.
    queue.runPending();
    ASSERT_EQ(consents.size(), 1u);
    // A VNC server here may show the screen without asking again: the question promises no second one.
    EXPECT_EQ(consentTexts, std::vector<std::string>{"하늘이 내 화면을 보고 도와주려 해요. 수락하면 하늘의 컴퓨터에서 화면 공유가 열려요. "
                                                     "이 컴퓨터의 화면 공유(VNC 서버)가 따로 묻도록 설정돼 있지 않으면 바로 보여요."});
    sharing = true;
    consents[0](true);
    EXPECT_EQ(sent, std::vector<std::string>{"b:answer yes/on"});

    // The same object now takes the asking side; the answer opens an address only because this ask
    // is waiting.
    help.ask("b");
    help.answered("b", true, true);
    EXPECT_EQ(opened, std::vector<std::string>{"vnc://192.168.0.9"});
    help.answered("b", true, true);
    EXPECT_EQ(opened.size(), 1u) << "an answer with no ask waiting is dropped";
}

TEST_F(RemoteHelpRig, SharingOffSendsTheGuideAndAnAnswerAgainStillOpensWithin90Seconds) {
    help.asked("b");
    queue.runPending();
    consents.at(0)(true);
    EXPECT_EQ(guides, 0) << "the guide comes on the next turn";
    queue.runPending();
    EXPECT_EQ(guides, 1);
    sharing = true;
    // Checks sharing again instead of repeating the old result, so the second answer says on.
    again();
    EXPECT_EQ(sent, (std::vector<std::string>{"b:answer yes/off", "b:answer yes/on"}));

    help.ask("b");
    // Accepted with sharing off: the ask stays open, and the answer 60 seconds later still falls
    // inside its 90.
    help.answered("b", true, false);
    EXPECT_EQ(said.back(), "상대 컴퓨터에서 화면 공유가 꺼져 있어요, 켜는 방법을 보냈어요");
    queue.advance(std::chrono::duration<double>(60));
    help.answered("b", true, true);
    EXPECT_EQ(opened, std::vector<std::string>{"vnc://192.168.0.9"});
}

TEST_F(RemoteHelpRig, RefusalsAndMissingAddresses) {
    switchedOn = false;
    // The refusal goes out within the call, before any turn of the queue.
    help.asked("b");
    EXPECT_EQ(sent, std::vector<std::string>{"b:answer no/off"}) << "switched off: refused at once, nothing asked";
    EXPECT_TRUE(consents.empty());

    switchedOn = true;
    help.asked("b");
    queue.runPending();
    consents.at(0)(false);
    EXPECT_EQ(sent.back(), "b:answer no/off");

    help.ask("b");
    help.answered("b", false, false);
    EXPECT_EQ(said.back(), "하늘이 지금은 원격 지원을 받지 않아요.");
    // Moves past the 90 seconds of the first ask before the next one.
    queue.advance(std::chrono::duration<double>(91));
    // A name is not a numeric host, so no URL can be built; the user is told and nothing is
    // opened.
    host = "friend.local";
    help.ask("b");
    help.answered("b", true, true);
    EXPECT_EQ(said.back(), "하늘 컴퓨터의 주소를 찾지 못했어요");
    EXPECT_TRUE(opened.empty());
}

}  // namespace kettlemoor
