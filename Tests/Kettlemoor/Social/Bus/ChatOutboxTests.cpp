/*
 * Checks ChatOutbox, which queues chat lines per friend and hands them to a send callback one
 * after another. A line is delivered once the link takes it or, for a friend who confirms, once
 * the confirmation arrives; until then it holds back the lines after it. Time moves only through
 * advance() on a manual queue, so gaps and resends can be compared as exact times.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "Kettlemoor/Social/Bus/ChatOutbox.hpp"
#include "Platform/ManualQueue.hpp"

using namespace kettlemoor;

namespace {

// An outbox over a manual queue whose link takes lines while `up`, recording what went when.
struct Post {
    platform::ManualQueue queue;
    bool up = true;
    bool confirms = false;
    std::vector<std::pair<double, std::string>> sent;  // uptime, text
    std::vector<std::string> delivered;
    // The callbacks capture this, so a Post must stay where it was built. The members they use are
    // declared before the outbox, which means they exist before it and outlive it.
    ChatOutbox outbox{queue,
                      {.send =
                           [this](const std::string&, const ChatOutbox::Line& line) {
                               // A refused line leaves no trace in sent, and the false result
                               // tells the outbox to keep it.
                               if (up) sent.emplace_back(queue.clock().uptime(), line.text);
                               return up;
                           },
                       .confirms = [this](const std::string&) { return confirms; },
                       .delivered = [this](const std::string&, const ChatOutbox::Line& line) {
                           delivered.push_back(line.text);
                       }}};

    void advance(double seconds) { queue.advance(std::chrono::duration<double>(seconds)); }
    double start = queue.clock().uptime();
    std::vector<double> sentAfterStart() const {
        std::vector<double> at;
        for (const auto& [time, text] : sent) at.push_back(time - start);
        return at;
    }
};

}  // namespace

TEST(ChatOutbox, LinesLeaveInOrderAtLeastTheGapApart) {
    Post post;
    post.outbox.post("f", {"1", "하나"});
    post.advance(0.5);
    post.outbox.post("f", {"2", "둘"});
    post.outbox.post("f", {"3", "셋"});
    post.outbox.post("g", {"4", "다른 친구"});
    post.advance(10);
    // The gap applies per friend: the line to g leaves at once at 0.5, while the second line to f
    // waits for the gap after the first and the third for another.
    EXPECT_EQ(post.sentAfterStart(), (std::vector<double>{0, 0.5, ChatOutbox::gap, 2 * ChatOutbox::gap}));
    EXPECT_EQ(post.delivered, (std::vector<std::string>{"하나", "다른 친구", "둘", "셋"}));
    EXPECT_TRUE(post.outbox.waiting("f").empty());
}

TEST(ChatOutbox, ALineNotTakenWaitsWithThoseAfterItUntilTheFriendIsBack) {
    Post post;
    post.up = false;
    post.outbox.post("f", {"1", "하나"});
    post.outbox.post("f", {"2", "둘"});
    post.advance(60);
    EXPECT_TRUE(post.sent.empty());
    EXPECT_EQ(post.outbox.waiting("f"), (std::vector<ChatOutbox::Line>{{"1", "하나"}, {"2", "둘"}}));

    post.up = true;
    post.outbox.resume("f");
    post.advance(10);
    EXPECT_EQ(post.delivered, (std::vector<std::string>{"하나", "둘"}));

    post.up = false;
    post.outbox.post("f", {"3", "셋"});
    post.outbox.forget("f");
    // The link is up again before resume, so a line still held could go out; the count staying at
    // 2 shows it was dropped.
    post.up = true;
    post.outbox.resume("f");
    EXPECT_EQ(post.delivered.size(), 2u) << "the lines of a friend removed are dropped";
}

TEST(ChatOutbox, ALineAFriendConfirmsWaitsForItsConfirmationAndHoldsTheNext) {
    Post post;
    post.confirms = true;
    post.outbox.post("f", {"1", "하나"});
    post.outbox.post("f", {"2", "둘"});
    // The first send is at 0 and the resends come one and two periods later; the extra 0.1 makes
    // sure the third is included.
    post.advance(ChatOutbox::confirmWithin * 2 + 0.1);
    EXPECT_EQ(post.sent, (std::vector<std::pair<double, std::string>>{{post.start, "하나"},
                                                                      {post.start + ChatOutbox::confirmWithin, "하나"},
                                                                      {post.start + 2 * ChatOutbox::confirmWithin, "하나"}}));
    EXPECT_TRUE(post.delivered.empty());

    post.outbox.confirmed("f", "2");
    EXPECT_TRUE(post.delivered.empty()) << "only the line on its way is confirmed";
    post.outbox.confirmed("f", "1");
    EXPECT_EQ(post.delivered, std::vector<std::string>{"하나"});
    post.advance(ChatOutbox::gap);
    EXPECT_EQ(post.sent.back().second, "둘");
    post.outbox.confirmed("f", "2");
    EXPECT_EQ(post.delivered, (std::vector<std::string>{"하나", "둘"}));
    // The count is taken after the last confirmation, so a resend timer left running would show up
    // within the 60 seconds.
    const auto sends = post.sent.size();
    post.advance(60);
    EXPECT_EQ(post.sent.size(), sends);
}
