/*
 * Runs SocialLink end to end over an in-memory network and checks when a link becomes ready, what
 * it delivers and how it closes. LinkBench puts a listening and a dialing machine on one manual
 * queue, so a test decides when traffic moves and time passes, and Reports collects the callbacks
 * of one side. A dialer proves the key in its first frame; the accepted link hands that proof to
 * identify, whose answer makes it a friend link, a pairing link or a closed one. Callbacks are
 * attached before start, so that no early event is lost.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Social/Core/SocialCrypto.hpp"
#include "Kettlemoor/Social/Core/SocialLink.hpp"
#include "Kettlemoor/Social/Core/SocialWire.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Net/MemoryPskNetwork.hpp"

namespace kettlemoor {
namespace {

using platform::PskConnection;

// The result is dereferenced unchecked, so the body must be one that frame accepts; the largest
// used here is exactly 65,536 bytes.
Bytes framed(const std::string& body) { return *SocialWire::frame(body); }

SocialMessage chat(std::string text) { return SocialMessage::Chat{std::move(text)}; }

// What one side's link reported.
struct Reports {
    int ready = 0;
    std::vector<SocialMessage> messages;
    std::vector<PairStep> steps;
    std::vector<bool> closes;  // wrongKey of every onClose
    int unreadable = 0;

    // The lambdas capture this, so the Reports object must stay alive and in place for as long as
    // the link can call back.
    void watch(SocialLink& link) {
        link.onUnreadable = [this](SocialLink&) { ++unreadable; };
        link.onReady = [this](SocialLink&) { ++ready; };
        link.onMessage = [this](SocialLink&, const SocialMessage& message) { messages.push_back(message); };
        link.onPair = [this](SocialLink&, const PairStep& step) { steps.push_back(step); };
        link.onClose = [this](SocialLink&, bool wrongKey) { closes.push_back(wrongKey); };
    }
};

// A listener machine that wraps every accepted connection in a SocialLink, and a second machine to
// dial it from.
struct LinkBench {
    // Both networks run on this queue and the links read its clock. Nothing is delivered until
    // runPending, and time stands still until advance.
    platform::ManualQueue queue;
    platform::MemoryPskNetwork server{queue, "10.0.0.1"};
    // Built from the server so that the two share one network and the client can reach the
    // server's listener.
    platform::MemoryPskNetwork client{server, "10.0.0.2"};
    const Bytes key = Bytes(32, 7);
    const std::string identity = "3f2a9c0d1e4b";
    std::shared_ptr<platform::PskListener> listener;
    std::shared_ptr<SocialLink> accepted;
    Reports acceptedReports;
    // Who the accepted link says proved the key; none names nobody.
    std::optional<std::string> answer = "a";

    LinkBench() {
        // The listener knows a single identity and key, so a dial with another key already fails
        // in the handshake, before any proof is sent.
        listener = server.listen({{key, identity}});
        // Order matters here: identify and the reports must be in place before start, because the
        // first frame is judged by identify and may be reported at once.
        listener->setNewConnectionHandler([this](std::shared_ptr<PskConnection> connection) {
            accepted = SocialLink::accepted(std::move(connection), queue.clock());
            accepted->identify = [this](const Bytes& proof, const Bytes& exporter) -> std::optional<std::string> {
                // The expected proof is computed again from this connection's exporter value, so a
                // proof made for another connection does not match.
                if (!SocialCrypto::sameBytes(proof, SocialCrypto::proof(key, exporter))) return std::nullopt;
                return answer;
            };
            acceptedReports.watch(*accepted);
            accepted->start();
        });
        listener->start();
    }

    platform::NetEndpoint where() const { return server.endpointOf(*listener); }

    // Takes the key as a parameter so that a test can dial with a wrong one. The queue runs before
    // the return, so the handshake, the proof and the other side's reaction to it are already over
    // when the caller looks.
    std::shared_ptr<SocialLink> dial(Reports& reports, Bytes withKey) {
        auto link = SocialLink::dial(client, where(), identity, "b", std::move(withKey), queue.clock());
        reports.watch(*link);
        link->start();
        queue.runPending();
        return link;
    }

    // A connection that has proved the key and sends whatever a test gives it.
    std::shared_ptr<PskConnection> provedConnection() {
        auto raw = client.dial(where(), {key, identity});
        raw->start();
        // The handshake has to finish before the exporter value can be read for the proof.
        queue.runPending();
        // The length 32 is passed because the proof is raw bytes and may contain a zero. The
        // temporary proof lives until the end of the statement, so the pointer holds while the
        // string copies from it.
        raw->send(framed(std::string(reinterpret_cast<const char*>(SocialCrypto::proof(key, *SocialLink::exporter(*raw)).data()), 32)));
        queue.runPending();
        return raw;
    }
};

TEST(SocialLink, ClosesOnFramesThatAreNoMessageButSkipsOneKeyObjects) {
    // The JSON around the filler takes 17 bytes, so the filler is 65,519 long and the whole body
    // exactly 65,536, the largest that may pass.
    std::string filler(65'536 - std::string(R"({"wave":{"x":""}})").size(), 'x');
    struct Case {
        const char* name;
        Bytes bytes;
        bool closes;
        int reported;  // frames reported unreadable
    };
    // The length header is four bytes, highest first: 00 01 00 01 is 65,537, one over the limit,
    // so the link closes on the header alone and no frame is reported. A length of 0 is a complete
    // frame with an empty body, so it is reported and then closes the link.
    const Case cases[] = {
        {"a header announcing 65,537 bytes", {0x00, 0x01, 0x00, 0x01}, true, 0},
        {"a frame of length 0", {0x00, 0x00, 0x00, 0x00}, true, 1},
        {"an object with two keys", framed(R"({"chat":{"_0":"a"},"bye":{}})"), true, 1},
        {"an array", framed("[]"), true, 1},
        {"text that is no JSON", framed("{\"chat\""), true, 1},
        {"an object with no key", framed("{}"), true, 1},
        {"an unknown kind", framed(R"({"wave":{}})"), false, 1},
        {"a known kind it cannot read", framed(R"({"chat":{"_0":5}})"), false, 1},
        {"an emote that is none", framed(R"({"emote":{"_0":"dance"}})"), false, 1},
        {"a frame of 65,536 bytes", framed(R"({"wave":{"x":")" + filler + R"("}})"), false, 1},
    };
    for (const auto& c : cases) {
        LinkBench bench;
        auto raw = bench.provedConnection();
        // The proof has been used up as the first frame by now, so the bytes of the case are read
        // as a message and not as a proof.
        ASSERT_TRUE(bench.accepted && bench.accepted->ready()) << c.name;
        raw->send(c.bytes);
        // A good message behind the odd frame shows whether reading goes on. No time passes
        // between the two, so a skipped chat frame must not use up the rate allowance of the next
        // chat.
        raw->send(framed(*chat("after").encode()));
        bench.queue.runPending();

        EXPECT_EQ(bench.accepted->isClosed(), c.closes) << c.name;
        // Exactly one close, and not as a wrong key, since the key had been proved.
        EXPECT_EQ(bench.acceptedReports.closes, c.closes ? std::vector<bool>{false} : std::vector<bool>{}) << c.name;
        const auto expected = c.closes ? std::vector<SocialMessage>{} : std::vector<SocialMessage>{chat("after")};
        EXPECT_EQ(bench.acceptedReports.messages, expected) << c.name;
        EXPECT_EQ(bench.acceptedReports.unreadable, c.reported) << c.name;
    }
}

TEST(SocialLink, TheFirstFrameDecidesWhatTheAcceptedLinkIs) {
    struct Case {
        const char* name;
        std::optional<std::string> identified;
        bool ready;
        bool pairing;
        std::optional<std::string> friendID;
        int onReady;
    };
    // The answer "pair" is special: it opens a pairing link without a friendID and without
    // onReady, while "a" becomes the friendID. No answer closes the link.
    const Case cases[] = {
        {"a friend's key", "a", true, false, "a", 1},
        {"the pairing key", "pair", true, true, std::nullopt, 0},
        {"no key", std::nullopt, false, false, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        LinkBench bench;
        bench.answer = c.identified;
        Reports dialer;
        // The key is right in each case, so the handshake succeeds and only the answer of identify
        // differs.
        auto link = bench.dial(dialer, bench.key);
        ASSERT_TRUE(bench.accepted) << c.name;

        // The dialer counts as ready once its proof is sent. In the refused case it is ready and
        // closed at the same time, so ready alone does not tell that a link can be used.
        EXPECT_TRUE(link->ready()) << c.name << ": the dialer does not wait for an answer";
        EXPECT_EQ(dialer.ready, 1) << c.name;
        EXPECT_EQ(bench.accepted->ready(), c.ready) << c.name;
        EXPECT_EQ(bench.accepted->isClosed(), !c.ready) << c.name;
        EXPECT_EQ(bench.accepted->isPairing, c.pairing) << c.name;
        EXPECT_EQ(bench.accepted->friendID, c.friendID) << c.name;
        EXPECT_EQ(bench.acceptedReports.ready, c.onReady) << c.name;
        EXPECT_EQ(link->isClosed(), !c.ready) << c.name << ": the peer's close ends the dialer's stream";
        if (c.ready) {
            EXPECT_EQ(link->remoteHost(), "10.0.0.1") << c.name;
            EXPECT_EQ(bench.accepted->remoteHost(), "10.0.0.2") << c.name;
        }
    }
}

TEST(SocialLink, AJoinerSendsItsFirstStepRightAfterTheProof) {
    LinkBench bench;
    bench.answer = "pair";
    Reports dialer;
    // Built by hand because the bench's dial starts the link at once, and the pairing fields must
    // be set before that. The joiner has no friend id to give yet, hence nullopt.
    auto link = SocialLink::dial(bench.client, bench.where(), bench.identity, std::nullopt, bench.key,
                                 bench.queue.clock());
    link->isPairing = true;
    link->firstPair = PairStep::yes();
    dialer.watch(*link);
    link->start();
    bench.queue.runPending();

    EXPECT_EQ(dialer.ready, 0) << "a pairing link is no friend link";
    ASSERT_TRUE(bench.accepted);
    EXPECT_EQ(bench.acceptedReports.steps, std::vector<PairStep>{PairStep::yes()});

    bench.accepted->sendPair(PairStep::reveal(std::string(32, 'k')));
    bench.queue.runPending();
    EXPECT_EQ(dialer.steps, std::vector<PairStep>{PairStep::reveal(std::string(32, 'k'))});

    link->send(chat("hi"));  // not a step: the host closes the link on it
    bench.queue.runPending();
    EXPECT_TRUE(bench.accepted->isClosed());
}

TEST(SocialLink, DropsMessagesOverTheRateLimitAndStaysOpen) {
    LinkBench bench;
    Reports dialer;
    auto link = bench.dial(dialer, bench.key);
    link->send(chat("one"));
    link->send(chat("two"));
    bench.queue.runPending();
    // Without this second "three" would fall into the same moment as "one" and be dropped like
    // "two".
    bench.queue.advance(std::chrono::seconds(1));
    link->send(chat("three"));
    bench.queue.runPending();

    // "two" is lost for good: it is neither queued for later nor a reason to close.
    EXPECT_EQ(bench.acceptedReports.messages, (std::vector<SocialMessage>{chat("one"), chat("three")}));
    EXPECT_FALSE(bench.accepted->isClosed());
}

TEST(SocialLink, NeverSendsABodyOverTheFrameLimit) {
    LinkBench bench;
    Reports dialer;
    auto link = bench.dial(dialer, bench.key);
    // The frame must be withheld by the sender, because a header announcing more than 65,536 bytes
    // would make the other side close. "small" goes out at the same clock time, so the withheld
    // chat does not count against the rate.
    link->send(chat(std::string(70'000, 'a')));
    link->send(chat("small"));
    bench.queue.runPending();

    EXPECT_EQ(bench.acceptedReports.messages, std::vector<SocialMessage>{chat("small")});
    EXPECT_FALSE(bench.accepted->isClosed());
    EXPECT_FALSE(link->isClosed());
}

TEST(SocialLink, OnlyAFailedHandshakeOfTheAcceptedSideReportsAWrongKey) {
    LinkBench bench;
    Reports dialer;
    // The bench key is made of sevens, this one of eights.
    auto link = bench.dial(dialer, Bytes(32, 8));

    EXPECT_EQ(dialer.closes, std::vector<bool>{false});
    // The accepted link exists although the handshake failed, so the listener hands a connection
    // over before its key is checked.
    ASSERT_TRUE(bench.accepted);
    EXPECT_EQ(bench.acceptedReports.closes, std::vector<bool>{true});
    EXPECT_EQ(dialer.ready + bench.acceptedReports.ready, 0);

    Reports nowhere;
    // Dialing an endpoint without a listener still returns a link; the failure arrives through
    // onClose after start, and not as a wrong key.
    auto lost = SocialLink::dial(bench.client, {"10.0.0.9", 1, std::nullopt}, bench.identity, "b", bench.key,
                                 bench.queue.clock());
    nowhere.watch(*lost);
    lost->start();
    bench.queue.runPending();
    EXPECT_EQ(nowhere.closes, std::vector<bool>{false}) << "nobody listening";
}

TEST(SocialLink, ClosesOnceAndDeliversNothingAfterwards) {
    LinkBench bench;
    Reports dialer;
    auto link = bench.dial(dialer, bench.key);
    bench.accepted->close(false);
    // The first close decides: the second call, with the opposite flag, must neither report again
    // nor change what was reported.
    bench.accepted->close(true);
    // Sent before the queue runs, so the dialer has not yet seen the close and the message meets a
    // link that is already shut.
    link->send(chat("late"));
    bench.queue.runPending();

    EXPECT_EQ(bench.acceptedReports.closes, std::vector<bool>{false});
    EXPECT_TRUE(bench.acceptedReports.messages.empty());
    EXPECT_EQ(dialer.closes, std::vector<bool>{false}) << "the stream ended on the other side";
}

}  // namespace
}  // namespace kettlemoor
