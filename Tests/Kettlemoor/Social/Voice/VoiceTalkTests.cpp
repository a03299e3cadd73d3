#include "Kettlemoor/Social/Voice/VoiceTalk.hpp"

#include <set>
#include <variant>

#include <gtest/gtest.h>

#include "Platform/ManualQueue.hpp"

namespace kettlemoor {

// A talk over a microphone the test speaks into and a link that records what goes out. The
// microphone says whether it opened on the queue's next turn.
class VoiceTalkRig : public ::testing::Test {
protected:
    struct Mic : VoiceTalk::Capture {
        explicit Mic(VoiceTalkRig& rig) : rig(rig) { ++rig.micsOpen; }
        ~Mic() override { --rig.micsOpen; }
        VoiceTalkRig& rig;
    };

    platform::ManualQueue queue;
    bool allowed = true;
    bool micWorks = true;
    int micsOpen = 0;
    std::set<std::string> online{"a", "b"};
    std::function<void(std::string)> speak;  // into the open microphone
    std::vector<std::pair<std::string, SocialMessage>> sent;
    std::vector<std::string> said;
    std::vector<std::string> told;  // each talk's end: the friend and the chunks sent

    VoiceTalk::Services services() {
        return {
            .queue = queue,
            .allowed = [this] { return allowed; },
            .online = [this](const std::string& id) { return online.contains(id); },
            .send = [this](const SocialMessage& message, const std::string& to) { sent.emplace_back(to, message); },
            .openMicrophone = [this](std::function<void(bool)> opened,
                                     std::function<void(std::string)> captured) -> std::unique_ptr<VoiceTalk::Capture> {
                queue.post([opened, works = micWorks] { opened(works); });
                speak = std::move(captured);
                return std::make_unique<Mic>(*this);
            },
            .say = [this](const std::string& line) { said.push_back(line); },
            .told = [this](const std::string& to, std::size_t chunks) { told.push_back(to + ":" + std::to_string(chunks)); },
        };
    }

    // The numbers of the chunks sent, and "end" for a voiceEnd.
    std::vector<std::string> wire() const {
        std::vector<std::string> out;
        for (const auto& [to, message] : sent) {
            if (const auto* voice = std::get_if<SocialMessage::Voice>(&message.payload)) {
                out.push_back(to + ":" + std::to_string(voice->seq) + "/" + std::to_string(voice->pcm.size()));
            } else if (std::holds_alternative<SocialMessage::VoiceEnd>(message.payload)) {
                out.push_back(to + ":end");
            }
        }
        return out;
    }
};

TEST_F(VoiceTalkRig, ChunksAreNumberedAcrossTalksAndLeftoversAreNotSent) {
    VoiceTalk talk(services());
    talk.begin("a");
    ASSERT_EQ(talk.live.get(), "a");
    speak(std::string(1000, 'x'));  // one chunk, 360 bytes wait
    speak(std::string(280, 'x'));   // 640 with the waiting ones
    speak(std::string(100, 'x'));   // waits, then is dropped by the end
    talk.end();
    talk.begin("b");
    speak(std::string(640, 'y'));
    talk.end();
    EXPECT_EQ(wire(), (std::vector<std::string>{"a:1/640", "a:2/640", "a:end", "b:3/640", "b:end"}));
    EXPECT_EQ(told, (std::vector<std::string>{"a:2", "b:1"}));
    EXPECT_EQ(micsOpen, 0) << "each end closes the microphone";
}

TEST_F(VoiceTalkRig, NumbersWrapAfterTheLargest) {
    VoiceTalk talk(services(), 4294967294u);
    talk.begin("a");
    speak(std::string(640 * 3, 'x'));
    EXPECT_EQ(wire(), (std::vector<std::string>{"a:4294967295/640", "a:0/640", "a:1/640"}));
}

TEST_F(VoiceTalkRig, ATalkEndsItselfAfterThirtySecondsAndTheLateReleaseDoesNothing) {
    VoiceTalk talk(services());
    talk.begin("a");
    queue.advance(std::chrono::duration<double>(29.9));
    EXPECT_EQ(talk.live.get(), "a");
    queue.advance(std::chrono::duration<double>(0.2));
    EXPECT_FALSE(talk.live.get());
    EXPECT_EQ(micsOpen, 0);
    speak(std::string(640, 'x'));  // sound still on its way from the microphone
    talk.end();
    EXPECT_EQ(wire(), std::vector<std::string>{"a:end"});
}

TEST_F(VoiceTalkRig, StartsAreRefusedWhileTalkingOfflineOrNotAllowed) {
    VoiceTalk talk(services());
    talk.begin("nobody");
    EXPECT_FALSE(talk.live.get()) << "not online";
    allowed = false;
    talk.begin("a");
    EXPECT_FALSE(talk.live.get()) << "switched off";
    allowed = true;
    talk.begin("a");
    talk.begin("b");
    EXPECT_EQ(talk.live.get(), "a") << "one talk at a time";
    EXPECT_EQ(micsOpen, 1);
    talk.end();
    talk.end();
    EXPECT_EQ(wire(), std::vector<std::string>{"a:end"}) << "a second end is harmless";
}

TEST_F(VoiceTalkRig, TheFriendGoingOfflineEndsTheTalk) {
    VoiceTalk talk(services());
    talk.begin("a");
    online.erase("b");
    talk.onlineChanged();
    EXPECT_EQ(talk.live.get(), "a") << "another friend left";
    online.erase("a");
    talk.onlineChanged();
    EXPECT_FALSE(talk.live.get());
    EXPECT_EQ(micsOpen, 0);
}

// The press shows the talk at once; a microphone that then does not open withdraws it with a line,
// and the friend, who was sent nothing, is told nothing.
TEST_F(VoiceTalkRig, AMicrophoneThatDoesNotOpenWithdrawsTheTalkWithALine) {
    micWorks = false;
    VoiceTalk talk(services());
    talk.begin("a");
    EXPECT_EQ(talk.live.get(), "a") << "the press does not wait for the microphone";
    queue.runPending();
    EXPECT_FALSE(talk.live.get());
    EXPECT_EQ(micsOpen, 0);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("마이크"), std::string::npos);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(told.empty());
    queue.advance(std::chrono::duration<double>(VoiceTalk::longestTalk + 1));
    EXPECT_TRUE(sent.empty()) << "the withdrawn talk's cut-off is gone";

    micWorks = true;
    talk.begin("b");
    queue.runPending();
    EXPECT_EQ(talk.live.get(), "b") << "the next press talks";
}

// An answer that comes after its talk ended, or after the next talk began, changes nothing.
TEST_F(VoiceTalkRig, AMicrophonesLateAnswerLeavesLaterTalksAlone) {
    micWorks = false;
    VoiceTalk talk(services());
    talk.begin("a");
    talk.end();
    micWorks = true;
    talk.begin("b");
    queue.runPending();  // the first talk's "did not open", then the second's "opened"
    EXPECT_EQ(talk.live.get(), "b");
    EXPECT_TRUE(said.empty());
    EXPECT_EQ(wire(), std::vector<std::string>{"a:end"});
}

TEST_F(VoiceTalkRig, SoundArrivingAfterTheTalkIsGoneIsDropped) {
    std::function<void(std::string)> late;
    {
        VoiceTalk talk(services());
        talk.begin("a");
        late = speak;
    }
    late(std::string(640, 'x'));
    EXPECT_TRUE(wire().empty());
}

}  // namespace kettlemoor
