/*
 * Checks what outside links and finished to-dos make the assistant do. Link parsing and the rate
 * limit are tested by themselves first, then together in the center, where the switch, the limit
 * and the text decide whether something is said. Progress readings run through the queue and are
 * compared with the last one kept, so cheers depend on the order of the checks. Hooks record each
 * effect in a list.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Assistant/Chat/AssistantCenter.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Assistant/Integrations/AssistantURL.hpp"
#include "Kettlemoor/Assistant/Integrations/URLSayLimiter.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {
namespace {

using namespace std::chrono_literals;

// Scheme and host are matched in any case, but the parameter name must be lower case. The first
// text parameter counts, and text that is empty after trimming is the same as none.
TEST(AssistantURLSay, TakesTheTrimmedTextOfOurSchemesSayLinkOnly) {
    struct Case {
        const char* url;
        std::optional<std::string> text;
    };
    // Splitting comes before decoding, so "a%26b%3Dc" gives "a&b=c" and not a new parameter. A
    // plus stays a plus, and a query behind # belongs to the fragment and is not read.
    const Case cases[] = {
        {"bramblewick://say?text=%20%20%EC%95%88%EB%85%95%0A%20", "안녕"},
        {"bramblewick://say?text=안녕", "안녕"},
        {"BRAMBLEWICK://SAY?text=hi", "hi"},
        {"bramblewick://say/?from=shortcut&text=a%26b%3Dc&text=second", "a&b=c"},
        {"bramblewick://say?text=a+b", "a+b"},
        {"bramblewick://say?TEXT=hi", std::nullopt},
        {"bramblewick://say?text", std::nullopt},
        {"bramblewick://say?text=%20%0A", std::nullopt},
        {"bramblewick://say", std::nullopt},
        {"bramblewick://speak?text=hi", std::nullopt},
        {"https://say?text=hi", std::nullopt},
        {"bramblewick:say?text=hi", std::nullopt},
        {"bramblewick://say#?text=hi", std::nullopt},
        {"no url at all", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(AssistantURL::sayText(c.url), c.text) << c.url;
}

// The limit counts characters, not bytes: each one here takes three bytes, so the 200 kept ones
// are 600 bytes long.
TEST(AssistantURLSay, KeepsTheFirstTwoHundredCharactersAndRepairsBrokenBytes) {
    std::string encoded;
    for (int i = 0; i < 500; ++i) encoded += "%EA%B0%80";  // 가
    const auto text = AssistantURL::sayText("bramblewick://say?text=" + encoded);
    ASSERT_TRUE(text);
    EXPECT_EQ(tessel::text::characterCount(*text), 200u);
    // The byte FF cannot occur in UTF-8 and becomes the replacement character EF BF BD. The
    // literal is split before "b" because b is a hex digit and would otherwise be read as part of
    // the \xBD escape.
    EXPECT_EQ(AssistantURL::sayText("bramblewick://say?text=a%FFb"), "a\xEF\xBF\xBD" "b");
}

// Only the host is looked at, so the scheme may be any. It must be exactly "meet" in lower case,
// unlike the say link, which also accepts capitals.
TEST(AssistantURLMeet, AnyLinkWhoseHostIsMeetIsAnInvitation) {
    struct Case {
        const char* url;
        bool meet;
    };
    const Case cases[] = {{"bramblewick://meet?code=ABCD", true}, {"https://meet/join", true},
                          {"bramblewick://MEET?code=A", false}, {"bramblewick://say?text=meet", false},
                          {"https://meet.example.com/x", false}, {"meet", false}};
    for (const auto& c : cases) EXPECT_EQ(AssistantURL::isMeet(c.url), c.meet) << c.url;
}

// Two rules at once: a gap since the last link let through, and a count within the past hour.
// Refused links enter neither.
TEST(URLSayLimiter, LetsOneThroughPerThirtySecondsAndTenPerHour) {
    URLSayLimiter limiter;
    const double t0 = 1'800'000'000;
    EXPECT_TRUE(limiter.allow(t0));
    EXPECT_FALSE(limiter.allow(t0 + 10)) << "ten seconds later";
    EXPECT_FALSE(limiter.allow(t0 + 29.9));
    EXPECT_TRUE(limiter.allow(t0 + 31)) << "a refused one is not counted";
    // Adds eight to the two already allowed, which makes ten, each 31 seconds after the one
    // before.
    for (int i = 2; i < 10; ++i) EXPECT_TRUE(limiter.allow(t0 + 31 * i)) << i;
    // The last one passed at t0 + 279, which is 61 seconds earlier, so only the hourly count can
    // refuse this.
    EXPECT_FALSE(limiter.allow(t0 + 31 * 10 + 30)) << "the eleventh within the hour";
    // The first is now exactly 3600 seconds old and no longer counts, which leaves nine.
    EXPECT_TRUE(limiter.allow(t0 + 3600)) << "the first has left the hour";

    URLSayLimiter turnedBack;
    EXPECT_TRUE(turnedBack.allow(t0));
    // If the entry at t0 were kept, the gap would be -100 seconds and the link would be refused
    // until the clock caught up.
    EXPECT_TRUE(turnedBack.allow(t0 - 100)) << "a clock set back forgets what lies in its future";
}

struct CenterFixture : ::testing::Test {
    platform::ManualQueue queue;
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    AssistantSettings settings{store};
    std::optional<TodoProgress> reading;
    std::vector<bool> enabledAsked;
    std::vector<PoseCard> celebrations;
    std::vector<std::pair<std::string, PoseCard>> cheers;
    std::vector<std::string> said;
    std::vector<std::string> invitations;
    tessel::PersonaStyle style = tessel::PersonaStyle::bright;
    // Held by pointer so that a test can destroy it early, and declared last because its hooks
    // write to the members above.
    std::unique_ptr<AssistantCenter> center;

    CenterFixture() {
        queue.clock().setNow(1'800'000'000);
        AssistantCenter::Hooks hooks;
        hooks.todayProgress = [this](double, bool enabled) {
            enabledAsked.push_back(enabled);
            return reading;
        };
        hooks.persona = [this] { return tessel::Persona{"마를로", style, {"멍!"}}; };
        hooks.celebrate = [this](PoseCard card) { celebrations.push_back(card); };
        hooks.cheer = [this](const std::string& text, PoseCard card) { cheers.emplace_back(text, card); };
        hooks.say = [this](const std::string& text) { said.push_back(text); };
        hooks.openMeet = [this](const std::string& url) { invitations.push_back(url); };
        center = std::make_unique<AssistantCenter>(settings, queue, std::move(hooks));
    }

    // Sets what the next reading returns before asking for it, then runs the queue, because the
    // check itself only happens there.
    void check(std::optional<TodoProgress> progress) {
        reading = progress;
        center->checkProgress();
        queue.runPending();
    }
};

// A cheer needs a rise over the last known count, 1 to 2 or 2 to 3. Reaching the total also sets
// off the celebration, which a partial rise does not.
TEST_F(CenterFixture, CheersOnlyWhenTheDoneCountRoseSinceTheLastReading) {
    settings.reminders.set(true);
    check(TodoProgress{1, 3});
    EXPECT_TRUE(cheers.empty()) << "the first reading after start only records";
    EXPECT_EQ(center->progress(), (TodoProgress{1, 3}));

    check(TodoProgress{2, 3});
    ASSERT_EQ(cheers.size(), 1u);
    EXPECT_EQ(cheers[0].first, "멍! (벌써 2/3! 잘 가고 있어.)");
    EXPECT_EQ(cheers[0].second, PoseCard::proud);
    EXPECT_TRUE(celebrations.empty());

    check(TodoProgress{2, 3});
    EXPECT_EQ(cheers.size(), 1u) << "nothing newly done";

    // If the missing reading had wiped the 2/3, the next one would count as a first reading and
    // 3/3 would pass without a cheer.
    check(std::nullopt);
    EXPECT_EQ(center->progress(), (TodoProgress{2, 3})) << "a missing reading keeps the last one";

    check(TodoProgress{3, 3});
    ASSERT_EQ(cheers.size(), 2u);
    EXPECT_EQ(cheers[1].first, "멍! (오늘 할 일 3개 완주! 최고야!)");
    EXPECT_EQ(celebrations, std::vector<PoseCard>{PoseCard::proud});
    // One entry for each of the five checks, including those that led to no cheer.
    EXPECT_EQ(enabledAsked, std::vector<bool>(5, true));
}

// With reminders off the reading is still asked for, with false passed along, so it is up to the
// hook what to do then.
TEST_F(CenterFixture, ChecksRunOnTheQueueAndNotAfterTheCenterIsGone) {
    reading = TodoProgress{0, 1};
    center->checkProgress();
    EXPECT_TRUE(enabledAsked.empty()) << "the check waits for the queue";
    queue.runPending();
    EXPECT_EQ(enabledAsked, std::vector<bool>{false}) << "reminders are off";

    center->checkProgress();
    // The check is already queued when the center goes, so the queued work must notice that and do
    // nothing.
    center.reset();
    queue.runPending();
    EXPECT_EQ(enabledAsked.size(), 1u);
}

// The switch is asked before the limiter: the link refused while off uses up no turn, or the next
// one would be blocked.
TEST_F(CenterFixture, SayLinksSpeakOnlyWhileAllowedAndWithinTheLimit) {
    center->handleURL("bramblewick://say?text=%20hello%20");
    EXPECT_TRUE(said.empty()) << "the switch is off";
    settings.urlSay.set(true);
    center->handleURL("bramblewick://say?text=%20hello%20");
    EXPECT_EQ(said, std::vector<std::string>{"주소로 온 말: hello"}) << "a link refused while off was not counted";

    queue.advance(10s);
    center->handleURL("bramblewick://say?text=again");
    EXPECT_EQ(said.size(), 1u) << "within thirty seconds";
    // 31 seconds after the link that was spoken. The refused one at 10 seconds does not restart
    // the wait.
    queue.advance(21s);
    center->handleURL("bramblewick://say?text=again");
    EXPECT_EQ(said.back(), "주소로 온 말: again");

    // Waits past the limit first, so the silence that follows is due to the links themselves: one
    // has no text, the other is not ours.
    queue.advance(60s);
    center->handleURL("bramblewick://say?text=");
    center->handleURL("https://example.com/?text=x");
    EXPECT_EQ(said.size(), 2u);
    EXPECT_TRUE(invitations.empty());
}

// The say switch is never turned on here. The link is handed over whole, code included, and is not
// parsed by the center's speaking path.
TEST_F(CenterFixture, InvitationsGoToTheMeetWhateverTheSwitch) {
    center->handleURL("bramblewick://meet?code=ABCD-EFGH");
    EXPECT_EQ(invitations, std::vector<std::string>{"bramblewick://meet?code=ABCD-EFGH"});
    EXPECT_TRUE(said.empty());
}

}  // namespace
}  // namespace kettlemoor
