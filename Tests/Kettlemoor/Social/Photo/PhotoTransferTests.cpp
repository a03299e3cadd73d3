/*
 * Runs photo sending and receiving against a fake hub that records what it is given. A send is
 * checked at once, prepared on a worker, and finished on a manual queue that moves only when the
 * test runs it; only then do parts reach the hub and the photo its chat. Receiving works the other
 * way round: parts are handed in, assembled and checked within the calls, and the photo ends up in
 * the chat, as a visit or as an unread mark. The tests steer both through the hub's flags and the
 * queue's clock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include "Kettlemoor/Social/Photo/PhotoPictures.hpp"
#include "Kettlemoor/Social/Photo/PhotoPrep.hpp"
#include "Kettlemoor/Social/Photo/PhotoTransfer.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/WorkerPool.hpp"
#include "Support/QtTestApp.hpp"

namespace kettlemoor {
namespace {

using namespace photo_pictures;

// Stands in for the friends, the link and the windows: the maps and flags are set by a test, the
// vectors and the unread set are filled by the calls.
struct FakeHub final : PhotoHub {
    std::set<std::string> online;
    std::map<std::string, int> versions;
    std::map<std::string, std::string> nicknames;
    bool linkTakesParts = true;
    bool chatOpen = false;
    bool visitShows = true;

    std::vector<PhotoPart> sent;
    struct Line {
        std::string friendID;
        bool mine;
        PreparedPhoto photo;
    };
    std::vector<Line> chat;
    // Keeps the size of the picture instead of the picture, and the tap so that a test can play
    // the click.
    struct Visit {
        std::string friendID, line, name;
        QSize picture;
        std::function<void()> tap;
    };
    std::vector<Visit> visits;
    std::set<std::string> unread;
    std::vector<std::pair<std::string, std::string>> opened;

    bool isOnline(const std::string& id) const override { return online.contains(id); }
    // A friend missing from the map has no version at all, which is a different case from an old
    // version.
    std::optional<int> version(const std::string& id) const override {
        const auto found = versions.find(id);
        return found == versions.end() ? std::nullopt : std::optional(found->second);
    }
    std::string nickname(const std::string& id) const override {
        const auto found = nicknames.find(id);
        return found == nicknames.end() ? "" : found->second;
    }
    bool send(const PhotoPart& part, const std::string&) override {
        // Recorded even when the link refuses, so sent holds the parts that were offered, not
        // those that arrived.
        sent.push_back(part);
        return linkTakesParts;
    }
    void appendChat(const std::string& id, bool mine, const PreparedPhoto& photo) override { chat.push_back({id, mine, photo}); }
    bool isChatOpen(const std::string&) const override { return chatOpen; }
    bool showVisit(const std::string& id, const std::string& line, const std::string& name, const QImage& picture,
                   std::function<void()> tap) override {
        // A visit that is not shown is not recorded either; the false tells the caller to leave
        // another sign.
        if (!visitShows) return false;
        visits.push_back({id, line, name, picture.size(), std::move(tap)});
        return true;
    }
    void markUnread(const std::string& id) override { unread.insert(id); }
    void openPhoto(const std::string& jpeg, const std::string& title) override { opened.emplace_back(jpeg, title); }
};

class PhotoTransferTest : public testing::Test {
protected:
    PhotoTransferTest() {
        qtTestApp();
        // Friend f can take photos, while old is online with a version one too low.
        hub.online = {"f", "old"};
        hub.versions = {{"f", 3}, {"old", 2}};
        hub.nicknames = {{"f", "nabi"}};
    }

    // The result of one send, once the preparation has come back to the queue.
    std::optional<std::string> sendAndWait(const std::string& bytes, const std::string& to) {
        bool called = false;
        std::optional<std::string> reason;
        transfer.sendPhoto(bytes, to, [&](std::optional<std::string> r) {
            called = true;
            reason = std::move(r);
        });
        // A refusal may already have called back, and then the loop is skipped. Otherwise the
        // worker's result waits in the queue until runPending takes it up on this thread. 12000
        // rounds of 5 ms give a slow machine about a minute.
        for (int i = 0; i < 12000 && !called; ++i) {
            queue.runPending();
            if (!called) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(called);
        return reason;
    }

    void receive(const PreparedPhoto& photo, const std::string& from = "f") {
        for (const auto& part : PhotoPart::split(photo, 5)) transfer.receivedPhoto(part, from);
    }

    // The queue, the pool and the hub are declared before the transfer built on them, so they are
    // destroyed after it. The pool in turn goes before the queue that its work posts to.
    platform::ManualQueue queue;
    platform::WorkerPool workers{1};
    FakeHub hub;
    // A fixed id source lets a test compare the id in each part.
    PhotoTransfer transfer{hub, queue, workers, [] { return 42u; }};
    const std::string picture = encoded(halves(600, 400), "png");
};

TEST_F(PhotoTransferTest, CanPhotoNeedsAFriendOnlineWithVersionThree) {
    EXPECT_TRUE(transfer.canPhoto("f"));
    EXPECT_FALSE(transfer.canPhoto("old"));
    // "gone" lacks only the presence and "quiet" only the version, so each condition is shown to
    // be needed by itself.
    hub.versions["gone"] = 3;
    EXPECT_FALSE(transfer.canPhoto("gone")) << "not online";
    hub.online.insert("quiet");
    EXPECT_FALSE(transfer.canPhoto("quiet")) << "no hello yet";
}

TEST_F(PhotoTransferTest, SendsEveryPartInOrderThenAddsThePhotoToTheChat) {
    EXPECT_EQ(sendAndWait(picture, "f"), std::nullopt);
    ASSERT_FALSE(hub.sent.empty());
    for (std::size_t i = 0; i < hub.sent.size(); ++i) {
        // The index counts from 0 in the order of sending, without gaps.
        EXPECT_EQ(hub.sent[i].index, static_cast<std::int64_t>(i));
        EXPECT_EQ(hub.sent[i].id, 42u);
    }
    ASSERT_EQ(hub.chat.size(), 1u);
    EXPECT_TRUE(hub.chat[0].mine);
    EXPECT_EQ(decoded(hub.chat[0].photo.full).size(), QSize(600, 400));
}

TEST_F(PhotoTransferTest, RefusesAtOnceWhatCannotGoOut) {
    std::vector<std::optional<std::string>> answers;
    auto keep = [&](std::optional<std::string> reason) { answers.push_back(std::move(reason)); };
    // The queue is never run here, so both answers must come from inside sendPhoto.
    transfer.sendPhoto(picture, "old", keep);
    transfer.sendPhoto(picture, "nobody", keep);
    EXPECT_EQ(answers, (std::vector<std::optional<std::string>>{"친구가 지금 사진을 받을 수 없어요.",
                                                                "친구가 지금 사진을 받을 수 없어요."}));
    EXPECT_TRUE(transfer.photoSentAt.empty()) << "a refused send does not count for the gap";
}

TEST_F(PhotoTransferTest, WaitsThreeSecondsBetweenSendsEvenAfterAFailedOne) {
    EXPECT_EQ(sendAndWait("not a picture", "f"), "사진 파일만 보낼 수 있어요.");
    // Refused at 2.9 s and let through at 3.0 s. The refused try does not start the wait afresh,
    // or the last send would be too early as well.
    queue.clock().setUptime(queue.clock().uptime() + 2.9);
    std::optional<std::string> early;
    transfer.sendPhoto(picture, "f", [&](std::optional<std::string> reason) { early = std::move(reason); });
    EXPECT_EQ(early, "잠깐 뒤에 다시 보내 주세요.");
    queue.clock().setUptime(queue.clock().uptime() + 0.1);
    EXPECT_EQ(sendAndWait(picture, "f"), std::nullopt);
}

TEST_F(PhotoTransferTest, APhotoWhosePartsFoundNoLinkIsReportedAsNotSent) {
    // Preparation still succeeds, so the reason can come only from the answers of send, and the
    // chat has to wait for those.
    hub.linkTakesParts = false;
    EXPECT_EQ(sendAndWait(picture, "f"), "친구가 지금 사진을 받을 수 없어요.");
    EXPECT_TRUE(hub.chat.empty()) << "the user is not shown a photo the friend never got";
}

TEST_F(PhotoTransferTest, AFriendWhoWentOfflineDuringPreparationGetsNothing) {
    bool called = false;
    std::optional<std::string> reason;
    transfer.sendPhoto(picture, "f", [&](std::optional<std::string> r) {
        called = true;
        reason = std::move(r);
    });
    // The first check has passed by now, and the result cannot be taken up before runPending. The
    // friend therefore has to be looked up again after the preparation.
    hub.online.erase("f");
    for (int i = 0; i < 12000 && !called; ++i) {
        queue.runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // If the loop ran out of time, reason would still be empty and fail here.
    EXPECT_EQ(reason, "친구가 지금 사진을 받을 수 없어요.");
    EXPECT_TRUE(hub.sent.empty());
}

TEST_F(PhotoTransferTest, APreparationThatOutlivesItsTransferReportsNothing) {
    bool called = false;
    auto gone = std::make_unique<PhotoTransfer>(hub, queue, workers);
    gone->sendPhoto(picture, "f", [&](std::optional<std::string>) { called = true; });
    // The worker may be busy with this transfer's photo at this moment, so what it posts back must
    // cope with the transfer being gone.
    gone.reset();
    std::atomic<bool> drained = false;  // one worker: this runs after the preparation posted back
    workers.run([&] { drained = true; });
    for (int i = 0; i < 12000 && !drained; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(drained);
    // Runs what the preparation posted, which is where a callback into the destroyed transfer
    // would show.
    queue.runPending();
    EXPECT_FALSE(called);
    EXPECT_TRUE(hub.sent.empty());
}

TEST_F(PhotoTransferTest, AReceivedPhotoComesAsAVisitThatOpensIt) {
    const auto prepared = std::get<PreparedPhoto>(PhotoPrep::prepare(picture));
    receive(prepared);
    ASSERT_EQ(hub.chat.size(), 1u);
    EXPECT_FALSE(hub.chat[0].mine);
    // Equal byte for byte: the received JPEGs are passed on without being encoded again.
    EXPECT_EQ(hub.chat[0].photo, prepared);
    ASSERT_EQ(hub.visits.size(), 1u);
    EXPECT_EQ(hub.visits[0].line, "사진을 보냈어요");
    EXPECT_EQ(hub.visits[0].name, "nabi");
    // The thumbnail of 600 x 400: 400 * 320 / 600 = 213.3, so 213.
    EXPECT_EQ(hub.visits[0].picture, QSize(320, 213));
    hub.visits[0].tap();
    EXPECT_EQ(hub.opened, (std::vector<std::pair<std::string, std::string>>{{prepared.full, "nabi"}}));
}

TEST_F(PhotoTransferTest, WhereTheReceivedPhotoGoes) {
    const auto prepared = std::get<PreparedPhoto>(PhotoPrep::prepare(picture));
    struct Case {
        const char* name;
        std::string from;
        bool chatOpen, visitShows;
        std::size_t visits;
        bool unread;
        std::string visitor;
    };
    const Case cases[] = {
        {"chat window open", "f", true, true, 0, false, ""},
        {"quiet: no visit", "f", false, false, 0, true, ""},
        {"sender not a paired friend", "stranger", false, true, 1, false, "친구"},
    };
    for (const auto& c : cases) {
        // A new hub for each case keeps the counts apart. It lists nobody as online and no
        // versions, so receiving depends on neither.
        FakeHub fresh;
        fresh.nicknames = hub.nicknames;
        fresh.chatOpen = c.chatOpen;
        fresh.visitShows = c.visitShows;
        PhotoTransfer receiver(fresh, queue, workers);
        for (const auto& part : PhotoPart::split(prepared, 5)) receiver.receivedPhoto(part, c.from);
        EXPECT_EQ(fresh.chat.size(), 1u) << c.name;
        EXPECT_EQ(fresh.visits.size(), c.visits) << c.name;
        EXPECT_EQ(fresh.unread.contains(c.from), c.unread) << c.name;
        // The name is compared just for the stranger, who has no nickname and gets the general
        // word for a friend.
        if (!c.visitor.empty() && !fresh.visits.empty()) {
            EXPECT_EQ(fresh.visits[0].name, c.visitor) << c.name;
        }
    }
}

TEST_F(PhotoTransferTest, DropsAssembledPhotosThatAreNotSmallJPEGs) {
    const auto prepared = std::get<PreparedPhoto>(PhotoPrep::prepare(picture));
    struct Case {
        const char* name;
        PreparedPhoto photo;
    };
    // Both pictures have to pass. The second and third cases pair a bad full picture with a good
    // thumbnail, and the last does the reverse with 400 pixels where 320 are meant.
    const Case cases[] = {
        {"not a picture at all", {std::string(40'000, 'x'), std::string(1'000, 'y')}},
        {"PNG full picture", {encoded(halves(64, 64), "png"), prepared.thumb}},
        {"2051-pixel full picture", {encoded(halves(2051, 8), "jpeg"), prepared.thumb}},
        {"full-size picture as thumbnail", {prepared.full, encoded(halves(400, 300), "jpeg")}},
    };
    for (const auto& c : cases) {
        // There is no queue to run: a photo that was let through would be in the chat as soon as
        // the last part is handed in.
        receive(c.photo);
        EXPECT_TRUE(hub.chat.empty()) << c.name;
        EXPECT_TRUE(hub.visits.empty()) << c.name;
    }
}

}  // namespace
}  // namespace kettlemoor
