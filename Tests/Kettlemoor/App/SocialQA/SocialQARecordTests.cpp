/*
 * Feeds messages, playback reports and questions to a SocialQARecord and checks the lists,
 * counters and voice statistics it keeps. Times are plain numbers of seconds handed in by the
 * test. Printed lines pass through SocialQALines to a CapturedQALines, which has to be alive while
 * the record is used for them to be collected. A chat of "qa-voice" and a number opens the voice
 * statistics, and later packets, plays and the end of the talk are counted against that start.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Kettlemoor/App/SocialQA/SocialQARecord.hpp"
#include "SocialQALinesFixture.hpp"
#include "Support/CommaDecimalLocale.hpp"

using namespace kettlemoor;
using M = SocialMessage;

TEST(SocialQARecord, RecordsEachKindOfArrivalAndPrintsItsLine) {
    struct Case {
        SocialMessage message;
        std::vector<std::string> printed;
    };
    // Play and Bye print nothing, yet Play is still counted, as plays and lastPlay show after the
    // loop.
    const std::vector<Case> cases{
        {M::Chat{"QA 안녕"}, {"chat in QA 안녕"}},
        {M::StarTaken{7}, {"starTaken in 7"}},
        {M::RemoteAnswer{.accept = true, .screenSharingOn = false}, {"remoteAnswer in accept=true screenSharingOn=false"}},
        {M::Emote{EmoteKind::poop}, {"emote in poop"}},
        {M::Doodle{}, {"doodle in"}},
        {M::Hit{3}, {"hit in 3"}},
        {M::Ko{6}, {"ko in 6"}},
        {M::PlayEnd{}, {"playEnd in"}},
        {M::VoiceEnd{}, {"voiceEnd in"}},
        {M::Play{}, {}},
        {M::Bye{}, {}},
    };
    CapturedQALines printed;
    SocialQARecord record;
    for (const auto& c : cases) {
        // One record takes all the rows so that the totals can be checked afterwards; clearing the
        // lines keeps each row's comparison to its own output.
        printed.lines.clear();
        record.got(c.message, 42);
        EXPECT_EQ(printed.lines, c.printed) << c.message.name();
    }
    EXPECT_EQ(record.chats, (std::vector<std::string>{"QA 안녕"}));
    EXPECT_EQ(record.taken, (std::vector<std::int64_t>{7}));
    EXPECT_EQ(record.answers, (std::vector<std::pair<bool, bool>>{{true, false}}));
    EXPECT_EQ(record.emotes, (std::vector<EmoteKind>{EmoteKind::poop}));
    // lastEmote holds the arrival time given to got, not the emote itself.
    EXPECT_EQ(record.lastEmote, 42);
    EXPECT_EQ(record.kos, (std::vector<std::int64_t>{6}));
    EXPECT_EQ(record.doodles, 1);
    EXPECT_EQ(record.hits, 1);
    EXPECT_EQ(record.playEnds, 1);
    EXPECT_EQ(record.plays, 1);
    EXPECT_EQ(record.lastPlay, 42);
    EXPECT_FALSE(record.voice) << "a talk's end before any qa-voice chat is not counted";
}

TEST(SocialQARecord, VoiceStatisticsStartAtTheQaVoiceChatWhoseRestIsANumber) {
    CapturedQALines printed;
    SocialQARecord record;
    // Packets and plays that come before the start chat are dropped, not saved up: frames is still
    // 0 once the statistics open.
    record.got(M::Voice{.seq = 1, .pcm = {}}, 10);
    record.heard(1, 10);
    record.got(M::Chat{"qa-voice soon"}, 10);
    EXPECT_FALSE(record.voice) << "packets, plays and a chat that is no number change nothing but chats";
    EXPECT_EQ(record.chats.size(), 1U);

    record.got(M::Chat{"qa-voice 100.25"}, 100.3);
    ASSERT_TRUE(record.voice);
    // The start is the time written in the chat, not 100.3, the moment at which the chat arrived.
    EXPECT_EQ(record.voice->t0, 100.25);
    EXPECT_EQ(record.voice->frames, 0);
    EXPECT_EQ(printed.lines.back(), "chat in qa-voice 100.25");
}

TEST(SocialQARecord, TheLinesAndTheQaVoiceChatKeepTheirPointUnderADecimalCommaLocale) {
    testsupport::CommaDecimalLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no decimal-comma locale on this machine";
    EXPECT_EQ(SocialQALines::format("silence gap %.2fs", 5.0), "silence gap 5.00s");
    // The text is both formatted and read back under the comma locale, so writing and parsing must
    // each keep to the point.
    const std::string sent = SocialQALines::format("qa-voice %.6f", 100.25);
    EXPECT_EQ(sent, "qa-voice 100.250000");
    CapturedQALines printed;
    SocialQARecord record;
    record.got(M::Chat{sent}, 100.3);
    ASSERT_TRUE(record.voice) << "the other copy read no start time";
    EXPECT_EQ(record.voice->t0, 100.25);
}

TEST(SocialQARecord, VoicePacketsCountGapsAndLatencyFromTheFirstPacket) {
    struct Case {
        std::vector<std::uint32_t> seqs;
        std::int64_t outOfOrder;
    };
    // A packet is in order when its number is the previous one plus one, so 5 then 7 counts once
    // and so does a repeated 5. The first packet has nothing to follow, so starting at 5 is no
    // gap. The sum is taken in 32 bits, which makes 0 the right successor of the largest value.
    const std::vector<Case> cases{
        {{5, 6, 7}, 0},
        {{5, 7}, 1},
        {{5, 5}, 1},
        {{std::numeric_limits<std::uint32_t>::max(), 0}, 0},  // wraps around
    };
    CapturedQALines printed;
    for (const auto& c : cases) {
        SocialQARecord record;
        record.got(M::Chat{"qa-voice 100"}, 100);
        for (const auto seq : c.seqs) record.got(M::Voice{.seq = seq, .pcm = {}}, 101);
        ASSERT_TRUE(record.voice);
        EXPECT_EQ(record.voice->outOfOrder, c.outOfOrder) << c.seqs.front() << " then " << c.seqs.back();
        EXPECT_EQ(record.voice->frames, static_cast<std::int64_t>(c.seqs.size()));
        EXPECT_EQ(record.voice->first, c.seqs.front());
        EXPECT_EQ(record.voice->last, c.seqs.back());
    }
    SocialQARecord record;
    record.got(M::Chat{"qa-voice 100"}, 100);
    record.got(M::Voice{.seq = 9, .pcm = {}}, 100.05);
    record.got(M::Voice{.seq = 10, .pcm = {}}, 100.05);
    // Each packet holds 20 ms of audio counted from t0: the first ends at 100.02, the second at 100.04.
    ASSERT_EQ(record.voice->latency.size(), 2U);
    // Latency is the arrival time minus the end of the packet's audio: 100.05 - 100.02 = 0.03,
    // then 100.05 - 100.04 = 0.01. A packet's place is counted from the first number received,
    // here 9, not from 0. The tolerance absorbs the binary rounding of these decimals.
    EXPECT_NEAR(record.voice->latency[0], 0.03, 1e-9);
    EXPECT_NEAR(record.voice->latency[1], 0.01, 1e-9);
}

TEST(SocialQARecord, PlayedPacketsCountAsLateOnlyPastThirtyAndAHalfSeconds) {
    CapturedQALines printed;
    SocialQARecord record;
    record.got(M::Chat{"qa-voice 100"}, 100);
    // With t0 at 100 this is exactly 30.5 s, the last moment that is not late. The two packets
    // reported at 130.6 are late but are added to played as well, giving 5.
    record.heard(3, 130.5);
    EXPECT_EQ(record.voice->played, 3);
    EXPECT_EQ(record.voice->playedLate, 0);
    record.heard(2, 130.6);
    EXPECT_EQ(record.voice->played, 5);
    EXPECT_EQ(record.voice->playedLate, 2);
    record.got(M::VoiceEnd{}, 131);
    EXPECT_EQ(record.voice->ended, 131);
}

TEST(SocialQARecord, FirstRemoteRequestIsRefusedAndEveryOtherAnswerIsYes) {
    CapturedQALines printed;
    SocialQARecord record;
    // An invitation asked first does not use up the one refusal, which belongs to "remote" alone.
    EXPECT_TRUE(record.decide("invite"));
    EXPECT_FALSE(record.decide("remote"));
    EXPECT_TRUE(record.decide("remote"));
    EXPECT_TRUE(record.decide("remote"));
    // The refused request is counted too, and a kind that was not asked about gives 0.
    EXPECT_EQ(record.decisions("remote"), 3);
    EXPECT_EQ(record.decisions("pair"), 0);
    EXPECT_EQ(printed.lines, (std::vector<std::string>{"decide invite yes", "decide remote no", "decide remote yes",
                                                       "decide remote yes"}));
}

TEST(SocialQARecord, ChatLookupsFindWholeTextsAndPrefixes) {
    CapturedQALines printed;
    SocialQARecord record;
    for (const auto* text : {"qa-draw a 1", "QA 안녕", "qa-draw b 2"}) record.got(M::Chat{text}, 0);
    EXPECT_TRUE(record.chatted("QA 안녕"));
    EXPECT_FALSE(record.chatted("QA"));
    EXPECT_EQ(record.firstChat("qa-draw "), "qa-draw a 1");
    EXPECT_EQ(record.lastChat("qa-draw "), "qa-draw b 2");
    // No match is an empty optional, not an empty text.
    EXPECT_EQ(record.lastChat("qa-lunch "), std::nullopt);
}

TEST(SocialQARecord, EachInvitationTagIsDueOnceAfterItsChat) {
    CapturedQALines printed;
    SocialQARecord record;
    EXPECT_FALSE(record.inviteDue("silence")) << "not before the host asked";
    record.got(M::Chat{"qa-go silence"}, 0);
    // Asking about a tag whose chat has not come uses nothing up: "offline" is still due once its
    // own chat arrives.
    EXPECT_FALSE(record.inviteDue("offline"));
    EXPECT_TRUE(record.inviteDue("silence"));
    EXPECT_FALSE(record.inviteDue("silence")) << "once only";
    record.got(M::Chat{"qa-go silence"}, 1);
    EXPECT_FALSE(record.inviteDue("silence")) << "a second chat asks nothing new";
    record.got(M::Chat{"qa-go offline"}, 2);
    EXPECT_TRUE(record.inviteDue("offline"));
}
