/*
 * Checks how a phone's answer to a pushed card comes back by polling a message topic. Pushing a
 * card starts the asking, each round of the queue may send one ask, and the body that returns is
 * searched for rejects of pushed cards that still wait. The first two tests hold the answers back
 * and hand them over by choice, which makes the order of asks and answers exact. The last one
 * makes the same trip over real HTTPS to a local server, with a worker thread posting back to the
 * queue.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Kettlemoor/Updates/SelfUpdate/LocalHttpsServer.hpp"
#include "Kettlemoor/Agent/Center/PhoneReplyWatch.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/ProgramEnd.hpp"
#include "Support/LastingQueue.hpp"

using namespace kettlemoor;
using namespace std::chrono_literals;

namespace {

constexpr const char* first = "0A1B2C3D-0000-4000-8000-00000000000A";
constexpr const char* second = "0A1B2C3D-0000-4000-8000-00000000000B";

// Builds one line of the reply stream, ending in a newline so that several can be joined into one
// body: said("reject", first) has the message "reject:" followed by the id.
std::string said(const char* word, const char* id) {
    return std::string(R"({"event":"message","message":")") + word + ":" + id + "\"}\n";
}

// A watch over a card store of its own: the asks it makes wait until the test answers them.
struct Watch : testing::Test {
    platform::ManualQueue queue;
    std::set<std::string> waiting{first, second};
    std::vector<std::string> rejected, asked;
    // answers[i] belongs to asked[i]. Calling it delivers a body; nullopt stands for a service
    // that did not answer.
    std::vector<std::function<void(std::optional<std::string>)>> answers;
    // Declared last, so the queue, the sets and the lists that its hooks use are built before it
    // and outlive it.
    PhoneReplyWatch watch{queue, "https://ntfy.sh/",
                          [this](const std::string& url, std::function<void(std::optional<std::string>)> done) {
                              asked.push_back(url);
                              answers.push_back(std::move(done));
                          },
                          PhoneReplyWatch::Hooks{
                              .replyTopic = [] { return std::string("bramblewick-reply"); },
                              .waiting = [this](const std::string& id) { return waiting.count(id) > 0; },
                              .reject =
                                  [this](const std::string& id) {
                                      rejected.push_back(id);
                                      // Once rejected, the card no longer counts as waiting, just
                                      // as if it had been decided at the computer.
                                      waiting.erase(id);
                                  },
                          }};

    // Goes one second past the interval, so that a round that is due has surely come up.
    void round() { queue.advance(std::chrono::duration<double>(PhoneReplyWatch::interval + 1)); }
};

TEST_F(Watch, ARejectOnThePhoneWithdrawsOnlyThePushedCardThatStillWaits) {
    // A fixed clock makes the query predictable: the ask must reach back 60 seconds before the
    // push, 1767000000 - 60 = 1766999940.
    queue.clock().setNow(1'767'000'000);
    EXPECT_FALSE(watch.asking());
    watch.pushed(first);
    ASSERT_TRUE(watch.asking());
    round();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].rfind("https://ntfy.sh/bramblewick-reply/json?poll=1&since=1766999940", 0), 0u) << asked[0];
    // A later leaves the card waiting; a reject of a card never pushed is no answer to this one.
    answers[0](said("later", first) + said("reject", second));
    EXPECT_TRUE(rejected.empty());
    EXPECT_TRUE(watch.asking());
    round();
    ASSERT_EQ(answers.size(), 2u);
    // The reject is repeated within one body but must be reported once.
    answers[1](said("later", first) + said("reject", first) + said("reject", first));
    EXPECT_EQ(rejected, std::vector<std::string>{first});
    EXPECT_FALSE(watch.asking()) << "nothing is asked once no pushed card waits";
}

TEST_F(Watch, AsksOneAtATimeAndStopsWhenTheCardWasDecidedAtTheComputer) {
    watch.pushed(first);
    round();
    round();
    EXPECT_EQ(asked.size(), 1u) << "a second ask while the first is unanswered";
    answers[0](std::nullopt);  // the service did not answer: asked again next round
    round();
    EXPECT_EQ(asked.size(), 2u);
    // An empty body is still an answer. Without it, the missing third ask could be put down to the
    // rule of one ask at a time instead of the decided card.
    answers[1]("");
    waiting.erase(first);  // approved or cancelled on the computer
    round();
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_FALSE(watch.asking());
    EXPECT_TRUE(rejected.empty());

    watch.pushed("not-a-card");
    EXPECT_FALSE(watch.asking());
}

TEST(PhoneReplyWatchOverHttps, AsksAStandInOfTheServiceAndWithdrawsTheRejectedCard) {
    // The lasting queue has to be installed before the cast below, which throws std::bad_cast if
    // the shared queue is not a ManualQueue.
    installLastingQueue();
    auto& queue = dynamic_cast<platform::ManualQueue&>(platform::MainQueue::shared());
    const std::string tls = std::string(BW_FIXTURES) + "/update-tls";
    updatetest::LocalHttpsServer service(tls, [](const std::string& path) {
        // A wrong topic or query gets a 404 with no reject in it, so the test then fails at the
        // rejected list.
        if (path.rfind("/bramblewick-reply/json?poll=1&since=", 0) != 0) {
            return updatetest::LocalHttpsServer::answer(404, "{\"error\":\"no topic\"}");
        }
        // The "open" event comes first to show that lines other than messages are passed over.
        return updatetest::LocalHttpsServer::answer(200, R"({"event":"open"})" "\n" + said("reject", first));
    });
    std::set<std::string> waiting{first};
    std::vector<std::string> rejected;
    PhoneReplyWatch watch(queue, service.url("/"), PhoneReplyWatch::httpsFetch(tls + "/cert.pem"),
                          PhoneReplyWatch::Hooks{
                              .replyTopic = [] { return std::string("bramblewick-reply"); },
                              .waiting = [&](const std::string& id) { return waiting.count(id) > 0; },
                              .reject =
                                  [&](const std::string& id) {
                                      rejected.push_back(id);
                                      waiting.erase(id);
                                  },
                          });
    watch.pushed(first);
    queue.advance(std::chrono::duration<double>(PhoneReplyWatch::interval + 1));
    // The answer comes from another thread, and this queue runs posted work only when told to.
    // Each turn waits 10 ms of real time and then runs what has arrived, giving up after 6000
    // turns, about a minute.
    for (int i = 0; i < 6000 && rejected.empty(); ++i) {
        std::this_thread::sleep_for(10ms);
        queue.runPending();
    }
    EXPECT_EQ(rejected, std::vector<std::string>{first});
    EXPECT_FALSE(watch.asking());
    ASSERT_EQ(service.requests().size(), 1u);
    // The ask's worker gives up its claim on the program just after it has posted the answer: the
    // case ends once it has, so that no later case finds the worker still at work.
    for (int i = 0; i < 6000 && platform::ProgramEnd::claims() > 0; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(platform::ProgramEnd::claims(), 0);
}

}  // namespace
