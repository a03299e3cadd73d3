#include "Kettlemoor/Social/Voice/VoicePlayer.hpp"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "Kettlemoor/Social/Voice/VoiceCodec.hpp"
#include "Platform/ManualQueue.hpp"

namespace kettlemoor {

// A player over a sound stream that counts what it is given. The stream says it opened on the
// queue's next turn, or, while `answering` is off, when the test answers for it.
class VoicePlayerRig : public ::testing::Test {
protected:
    struct Stream : VoicePlayer::Output {
        explicit Stream(VoicePlayerRig& rig) : rig(rig) { ++rig.opened; }
        void play(std::span<const float> samples) override {
            rig.samples += samples.size();
            if (!samples.empty()) rig.heard.push_back(int(std::lround(samples[0] * 32768 / 257)));
        }
        bool running() const override { return true; }
        VoicePlayerRig& rig;
    };

    platform::ManualQueue queue;
    bool answering = true;
    std::vector<std::function<void(bool)>> answers;  // the opens not answered yet
    std::vector<int> heard;                           // the number of each chunk played, from 1 to 127
    bool allowed = true;
    bool quiet = false;
    bool quietMode = false;
    int opened = 0;
    std::size_t samples = 0;
    std::vector<std::pair<std::string, std::string>> notices, visits;
    std::vector<std::pair<std::string, VoicePlayer::Tally>> told;
    VoicePlayer player{{
        .queue = queue,
        .allowed = [this] { return allowed; },
        .quiet = [this] { return quiet; },
        .quietMode = [this] { return quietMode; },
        .notice = [this](const std::string& id, const std::string& text) { notices.emplace_back(id, text); },
        .nickname = [](const std::string& id) -> std::optional<std::string> {
            if (id == "a") return "하늘";
            return std::nullopt;
        },
        .visit = [this](const std::string& id, const std::string& line) { visits.emplace_back(id, line); },
        .open =
            [this](std::function<void(bool)> opened) {
                if (answering) {
                    queue.post([opened] { opened(true); });
                } else {
                    answers.push_back(std::move(opened));
                }
                return std::make_unique<Stream>(*this);
            },
        .told = [this](const std::string& id, const VoicePlayer::Tally& tally) { told.emplace_back(id, tally); },
    }};

    // A chunk whose samples carry its number, then the queue's turn.
    void chunk(std::uint32_t seq, const std::string& from = "a", std::size_t bytes = VoiceCodec::chunkBytes) {
        player.receive(SocialMessage::Voice{seq, std::string(bytes, char(seq % 128 ? seq % 128 : 1))}, from);
        queue.runPending();
    }
    void answer(bool opened) {
        ASSERT_FALSE(answers.empty());
        const auto opening = answers.front();
        answers.erase(answers.begin());
        opening(opened);
    }
    std::size_t chunksPlayed() const { return samples / (VoiceCodec::chunkBytes / 2); }
};

TEST_F(VoicePlayerRig, ATalkStartsAfterThreeChunksAndStopsASecondAfterItsEnd) {
    chunk(2);
    chunk(1);
    EXPECT_EQ(opened, 0) << "waiting for the third chunk";
    chunk(3);
    EXPECT_EQ(chunksPlayed(), 3u);
    EXPECT_EQ(player.speaking(), "a");
    EXPECT_EQ(visits, (std::vector<std::pair<std::string, std::string>>{{"a", "🔊 하늘 말하는 중"}}));
    player.receive(SocialMessage::VoiceEnd{}, "a");
    queue.advance(std::chrono::duration<double>(0.9));
    EXPECT_TRUE(player.playing());
    queue.advance(std::chrono::duration<double>(0.2));
    EXPECT_FALSE(player.playing());
    EXPECT_FALSE(player.speaking());
}

TEST_F(VoicePlayerRig, NeverMoreThanHalfASecondWaitsToBeHeard) {
    // A flood at one instant fills half a second, give or take the chunk the sums of 0.02 round to;
    // after 0.1 s there is room for 0.1 s more.
    for (std::uint32_t seq = 1; seq <= 200; ++seq) chunk(seq);
    EXPECT_NEAR(double(chunksPlayed()) * VoiceCodec::chunkSeconds, 0.5, 0.021);
    queue.advance(std::chrono::duration<double>(0.1));
    for (std::uint32_t seq = 201; seq <= 220; ++seq) chunk(seq);
    EXPECT_NEAR(double(chunksPlayed()) * VoiceCodec::chunkSeconds, 0.6, 0.021);
}

TEST_F(VoicePlayerRig, ChunksThirtySecondsIntoATalkAreNotPlayed) {
    std::uint32_t seq = 0;
    for (int i = 0; i < 3; ++i) chunk(++seq);
    for (int step = 0; step < 1500; ++step) {  // 30 s of chunks in real time
        queue.advance(std::chrono::duration<double>(0.02));
        chunk(++seq);
    }
    const std::size_t played = chunksPlayed();
    queue.advance(std::chrono::duration<double>(0.02));
    chunk(++seq);
    EXPECT_EQ(chunksPlayed(), played);
    EXPECT_LE(played, 1503u);
}

TEST_F(VoicePlayerRig, MalformedChunksAreIgnoredBeforeAnythingElse) {
    chunk(1, "a", 642);
    chunk(2, "a", 641);
    chunk(3, "a", 639);
    EXPECT_FALSE(player.speaking());
    EXPECT_TRUE(visits.empty());
    chunk(4, "a", 2);
    chunk(5, "a", 0);
    chunk(6, "a", 640);
    EXPECT_EQ(samples, 1u + 0u + 320u) << "any even length up to 640 bytes plays";
}

TEST_F(VoicePlayerRig, ANewSpeakerCutsOffTheOneBefore) {
    for (std::uint32_t seq = 1; seq <= 3; ++seq) chunk(seq, "a");
    for (std::uint32_t seq = 50; seq <= 52; ++seq) chunk(seq, "b");
    EXPECT_EQ(player.speaking(), "b");
    EXPECT_EQ(opened, 2) << "the first stream was closed";
    ASSERT_EQ(visits.size(), 2u);
    EXPECT_EQ(visits[1], (std::pair<std::string, std::string>{"b", "🔊 친구 말하는 중"}));
    player.receive(SocialMessage::VoiceEnd{}, "a");
    queue.advance(std::chrono::duration<double>(0.5));
    EXPECT_EQ(player.speaking(), "b") << "the old speaker's end changes nothing";
}

TEST_F(VoicePlayerRig, WhileQuietOneNoticeGoesIntoTheChatPerTalk) {
    quiet = true;
    quietMode = true;
    for (std::uint32_t seq = 1; seq <= 5; ++seq) chunk(seq);
    player.receive(SocialMessage::VoiceEnd{}, "a");
    quietMode = false;
    chunk(6);
    chunk(7);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(notices, (std::vector<std::pair<std::string, std::string>>{
                           {"a", "쉿 모드라 무전을 듣지 않았어요"}, {"a", "회의 중이라 무전을 듣지 않았어요"}}));
}

TEST_F(VoicePlayerRig, WithTheWalkieTalkieOffNothingHasAnEffect) {
    allowed = false;
    quiet = true;
    for (std::uint32_t seq = 1; seq <= 3; ++seq) chunk(seq);
    player.receive(SocialMessage::VoiceEnd{}, "a");
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(visits.empty());
}

// What a talk's end tells must add up to what came, so that a voice dropped by the rules can be
// told from one that was lost.
TEST_F(VoicePlayerRig, EachTalkTellsOnceWhatBecameOfItsChunks) {
    chunk(1);
    chunk(2);
    chunk(3);
    chunk(2);  // a repeat
    for (std::uint32_t seq = 4; seq <= 40; ++seq) chunk(seq);  // a burst at one instant
    chunk(30);                                                 // late
    chunk(41, "a", 641);                                       // malformed: not counted at all
    player.receive(SocialMessage::VoiceEnd{}, "a");
    ASSERT_EQ(told.size(), 1u);
    const auto& [id, tally] = told[0];
    EXPECT_EQ(id, "a");
    EXPECT_EQ(tally.received, 42u);
    EXPECT_EQ(tally.late, 2u);
    EXPECT_EQ(tally.played, chunksPlayed());
    EXPECT_EQ(tally.played + tally.ahead, 40u);
    EXPECT_GT(tally.ahead, 0u);
    EXPECT_EQ(tally.overLong, 0u);
    queue.advance(std::chrono::duration<double>(1.5));
    EXPECT_EQ(told.size(), 1u) << "the stream closing after the end tells nothing more";

    // A talk cut off by another speaker is told when it is cut, one still waiting for its start too.
    chunk(100, "a");
    chunk(101, "a");
    chunk(7, "b");
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1].first, "a");
    EXPECT_EQ(told[1].second.received, 2u);
    EXPECT_EQ(told[1].second.played, 0u);
    player.stop();
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[2].first, "b");
}

// A sound server that does not answer holds the stream's open, never the player: the talk goes on
// arriving, the freshest half second of it waits, and what became of each chunk adds up.
TEST_F(VoicePlayerRig, WhileTheStreamOpensTheFreshestHalfSecondWaitsForIt) {
    answering = false;
    std::uint32_t seq = 0;
    for (int i = 0; i < 43; ++i) {
        chunk(++seq);
        queue.advance(std::chrono::duration<double>(0.02));
    }
    EXPECT_EQ(opened, 1) << "one open at a time";
    EXPECT_EQ(chunksPlayed(), 0u);
    answer(true);
    ASSERT_EQ(heard.size(), 25u) << "half a second waited";
    EXPECT_EQ(heard.front(), 19);
    EXPECT_EQ(heard.back(), 43);
    queue.advance(std::chrono::duration<double>(0.02));
    chunk(++seq);
    EXPECT_EQ(heard.back(), 44) << "once open, a chunk plays as it comes";
    player.receive(SocialMessage::VoiceEnd{}, "a");
    ASSERT_EQ(told.size(), 1u);
    const VoicePlayer::Tally& tally = told[0].second;
    EXPECT_EQ(tally.received, 44u);
    EXPECT_EQ(tally.played, 26u);
    EXPECT_EQ(tally.ahead, 18u);
    EXPECT_EQ(tally.unopened, 0u);
}

// A stream that does not open, or whose answer comes after its talk, plays nothing; what waited
// for it is counted, and the talk's next chunk opens the stream again.
TEST_F(VoicePlayerRig, ChunksForAStreamThatDidNotOpenAreCounted) {
    struct Case {
        const char* name;
        std::function<void()> after;  // what comes once three chunks wait
    };
    const Case cases[] = {
        {"the open fails", [this] { answer(false); }},
        {"the talk ends, then the stream opens",
         [this] {
             player.receive(SocialMessage::VoiceEnd{}, "a");
             answer(true);
         }},
        {"another speaker cuts in, then the stream opens",
         [this] {
             chunk(50, "b");
             answer(true);
         }},
    };
    answering = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        for (std::uint32_t seq = 1; seq <= 3; ++seq) chunk(seq);
        c.after();
        player.stop();
        EXPECT_EQ(chunksPlayed(), 0u);
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told[0].first, "a");
        EXPECT_EQ(told[0].second.received, 3u);
        EXPECT_EQ(told[0].second.unopened, 3u);
    }

    for (std::uint32_t seq = 1; seq <= 3; ++seq) chunk(seq);
    answer(false);
    chunk(4);
    EXPECT_EQ(opened, 5) << "the talk's next chunk opened the stream again";
    answer(true);
    EXPECT_EQ(chunksPlayed(), 1u);
}

}  // namespace kettlemoor
