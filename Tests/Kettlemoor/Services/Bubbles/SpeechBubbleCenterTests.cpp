/*
 * Drives a SpeechBubbleCenter on virtual time and checks which lines it accepts, which it shows
 * and which it keeps for later. A line is tidied first, then weighed against the mute, the line
 * now showing and the ten-minute rule for repeats. Options change that outcome: held lines block,
 * asked lines pass the mute, and losses stay until dismissed or withdrawn. The answer of say means
 * accepted, which isn't the same as visible: a line may wait behind a loss or still have to pass
 * the main queue. The tests therefore check the answer and the shown text separately.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "TesselCore/Text/Text.hpp"

using namespace kettlemoor;

namespace {

struct World {
    platform::ManualQueue queue;
    bool muted = false;
    bool voice = false;
    // Both callbacks read the fields when they are called, so a test can switch muted or voice
    // between two lines.
    SpeechBubbleCenter bubbles{queue, [this] { return muted; }, [this] { return voice; }};

    bool say(const std::string& text, std::string_view source = SpeechSource::pet, SpeechOptions options = {}) {
        return bubbles.say(text, source, std::move(options));
    }
    void wait(double seconds) { queue.advance(std::chrono::duration<double>(seconds)); }
    std::string shown() const { return bubbles.current() ? bubbles.current()->text : ""; }
};

SpeechOptions held(std::optional<double> seconds = std::nullopt) {
    SpeechOptions options;
    options.hold = true;
    options.seconds = seconds;
    return options;
}
SpeechOptions asked() {
    SpeechOptions options;
    options.asked = true;
    return options;
}
// Like a step of a guided tour: it holds for a minute, was asked for and can be closed.
SpeechOptions hintAsked() {
    SpeechOptions options = held(60);
    options.asked = true;
    options.closable = true;
    return options;
}
SpeechOptions repeating() {
    SpeechOptions options;
    options.repeats = true;
    return options;
}
// One syllable is one character but three bytes in UTF-8, so a limit counted in bytes would show
// up as a wrong length.
std::string syllables(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += "가";
    return text;
}

}  // namespace

TEST(SpeechBubbleCenter, AHeldLineBlocksOrdinaryLinesForItsDuration) {
    struct Case {
        std::size_t characters;
        std::optional<double> seconds;
        double blocks;
    };
    // Without a given duration the length decides: 10 characters block for 6 s, 60 for 9 s and 200
    // for 15 s. A given duration is taken as it is, even when it is shorter than 6 s.
    const Case cases[] = {{10, std::nullopt, 6}, {60, std::nullopt, 9}, {200, std::nullopt, 15}, {10, 60, 60}, {10, 2, 2}};
    for (const auto& c : cases) {
        World world;
        ASSERT_TRUE(world.say(syllables(c.characters), SpeechSource::system, held(c.seconds)));
        // Just before the end the line is refused, and exactly at the end it is accepted. The same
        // words can be tried twice because a refusal doesn't start the ten minutes for them.
        world.wait(c.blocks - 0.1);
        EXPECT_FALSE(world.say("짧은 말")) << c.characters << " characters, seconds " << c.seconds.value_or(0);
        world.wait(0.1);
        EXPECT_TRUE(world.say("짧은 말")) << c.characters << " characters, seconds " << c.seconds.value_or(0);
    }
}

TEST(SpeechBubbleCenter, NewLinesReplaceTheCurrentOneExceptOrdinaryOverHeld) {
    World world;
    EXPECT_TRUE(world.say("하나"));
    EXPECT_TRUE(world.say("둘")) << "an ordinary line never waits for an ordinary one";
    EXPECT_TRUE(world.say("셋", SpeechSource::system, held(30)));
    EXPECT_TRUE(world.say("넷", SpeechSource::system, held(30))) << "a held line replaces a held one at once";
    EXPECT_FALSE(world.say("다섯", SpeechSource::system, asked())) << "asked lines still wait for a held one";
    EXPECT_EQ(world.shown(), "넷");
}

TEST(SpeechBubbleCenter, MutedLinesAreRefusedUnlessAskedAndLeaveNoStamp) {
    World world;
    world.muted = true;
    EXPECT_FALSE(world.say("조용히"));
    // Asking gets a line past the mute, but it is stamped like any other, so the plain repeat a
    // second later fails even with the mute off.
    EXPECT_TRUE(world.say("조용히", SpeechSource::pet, asked()));
    world.muted = false;
    world.wait(1);
    EXPECT_FALSE(world.say("조용히")) << "the asked line stamped the key";

    World waiting;
    ASSERT_TRUE(waiting.say("기다려", SpeechSource::system, held(10)));
    EXPECT_FALSE(waiting.say("안녕"));
    waiting.wait(10);
    EXPECT_TRUE(waiting.say("안녕")) << "a line refused by the hold did not start its ten minutes";
}

TEST(SpeechBubbleCenter, TheSameLineFromTheSameSourceWaitsTenMinutes) {
    World world;
    EXPECT_TRUE(world.say("안녕"));
    // The ten minutes count from the accepted line: refused at 599 s, accepted at 600 s. The
    // refused attempt in between doesn't start them again.
    world.wait(599);
    EXPECT_FALSE(world.say("안녕"));
    EXPECT_TRUE(world.say("안녕", SpeechSource::system)) << "another source has its own key";
    world.wait(1);
    EXPECT_TRUE(world.say("안녕"));

    World again;
    EXPECT_TRUE(again.say("또", SpeechSource::pet, repeating()));
    again.wait(300);
    // A repeating line skips the check but still renews the stamp. With the stamp now at 300 s,
    // the plain line is refused at 899 s and accepted at 900 s.
    EXPECT_TRUE(again.say("또", SpeechSource::pet, repeating()));
    again.wait(599);
    EXPECT_FALSE(again.say("또")) << "the repeating line stamped the key again";
    again.wait(1);
    EXPECT_TRUE(again.say("또"));
}

TEST(SpeechBubbleCenter, TextIsTidiedBeforeEveryTest) {
    World world;
    EXPECT_FALSE(world.say(" \n\t "));
    EXPECT_FALSE(world.bubbles.current());
    const std::string longLine = syllables(250);
    EXPECT_TRUE(world.say(longLine));
    EXPECT_EQ(world.shown(), syllables(200));
    // Cut to 200 characters this is the same line as the one before, although the full texts
    // differ.
    EXPECT_FALSE(world.say(syllables(200) + "나")) << "the repeat key is made of the first 200";
    EXPECT_TRUE(world.say("  끝  ", SpeechSource::system));
    EXPECT_EQ(world.shown(), "끝");
}

// Takes the program's own options rather than building them by hand as the helpers above do, so
// these tests follow what a loss notice really carries.
SpeechOptions lossNotice() { return SpeechOptions::lossNotice(); }

// What the user lost stays told: no hint, tip or greeting takes its place, however long it has
// shown, until the user closes it; a line the user asked for waits and comes up then.
TEST(SpeechBubbleCenter, ALossStaysUntilClosedAndAnAskedLineWaitsForIt) {
    SpeechOptions hint = held(60);
    hint.asked = true;
    hint.closable = true;
    SpeechOptions plainHint = held(60);
    plainHint.closable = true;
    // The four differ in being held and in being asked for. Only the asking decides whether a line
    // waits; holding makes no difference against a loss.
    const struct {
        const char* name;
        SpeechOptions options;
        bool waits;
    } others[] = {{"an ordinary line", {}, false}, {"a held hint", plainHint, false},
                  {"an asked held line", hint, true}, {"an asked line", asked(), true}};
    for (const auto& other : others) {
        World world;
        ASSERT_TRUE(world.say("설정을 옮겨 두었어요", SpeechSource::system, lossNotice()));
        // The waits add up to 1, 61 and 3661 s after the loss was told. Each text carries its
        // number, so the rule against repeats can't be what refuses it.
        for (const int later : {1, 60, 3600}) {
            world.wait(later);
            const std::string text = "다른 말 " + std::to_string(later);
            EXPECT_EQ(world.say(text, SpeechSource::pet, other.options), other.waits) << other.name << " after " << later << " s";
            EXPECT_EQ(world.shown(), "설정을 옮겨 두었어요") << other.name << " after " << later << " s";
        }
        world.bubbles.dismiss();
        // Each asked line took the place of the one waiting before it, so of the three only the
        // one told at 3600 is left. Lines that weren't asked for are gone for good.
        EXPECT_EQ(world.shown(), other.waits ? "다른 말 3600" : "") << other.name << " once the loss is closed, the last asked";
        EXPECT_FALSE(world.bubbles.current() && world.bubbles.current()->loss) << other.name;
    }
}

// Losses told together are each said, in the order they were told; the same loss told again while
// it shows is news and is said again at once, while one that waits keeps its one turn. Of the
// lines asked for meanwhile only the last waits, behind the losses.
TEST(SpeechBubbleCenter, LossesToldTogetherAreEachSaidInTurn) {
    World world;
    ASSERT_TRUE(world.say("설정 파일을 옮겨 두었어요", SpeechSource::system, lossNotice()));
    ASSERT_TRUE(world.say("따라 하기 첫 줄", SpeechSource::system, hintAsked()));
    ASSERT_TRUE(world.say("포스트잇 파일을 옮겨 두었어요", SpeechSource::system, lossNotice()));
    ASSERT_TRUE(world.say("따라 하기 둘째 줄", SpeechSource::system, hintAsked()));
    // This loss is already waiting and was followed by another hint. Telling it again is accepted
    // but adds no second turn.
    ASSERT_TRUE(world.say("포스트잇 파일을 옮겨 두었어요", SpeechSource::system, lossNotice()));
    // The words stay the same when the shown loss is told again, so only a new id reveals that it
    // was put up afresh.
    const auto first = world.bubbles.current()->id;
    ASSERT_TRUE(world.say("설정 파일을 옮겨 두었어요", SpeechSource::system, lossNotice()));
    EXPECT_NE(world.bubbles.current()->id, first) << "the shown loss told again is shown again";

    std::vector<std::string> said;
    // Closes one line after the other until nothing comes up. The three expected lines come from
    // six accepted ones: one loss was told again while showing, one while waiting, and the first
    // hint gave way to the second.
    while (world.bubbles.current()) {
        said.push_back(world.shown());
        world.wait(1);
        world.bubbles.dismiss();
    }
    const std::vector<std::string> expected{"설정 파일을 옮겨 두었어요", "포스트잇 파일을 옮겨 두었어요", "따라 하기 둘째 줄"};
    EXPECT_EQ(said, expected);
}

// A loss that is over goes, whether it shows or waits: the next one waiting comes up in its place.
// Only a loss of those words from that source is taken back.
TEST(SpeechBubbleCenter, AWithdrawnLossGoesWhetherShownOrWaiting) {
    World world;
    ASSERT_TRUE(world.say("설정을 저장할 수 없어요", SpeechSource::system, lossNotice()));
    ASSERT_TRUE(world.say("포스트잇을 저장하지 못했어요", SpeechSource::system, lossNotice()));
    ASSERT_TRUE(world.say("포스트잇 파일을 옮겨 두었어요", SpeechSource::system, lossNotice()));
    // Neither this call nor the next matches: here the source is wrong, there the words are only a
    // part. The third does, since its trailing space is tidied away. That the waiting loss really
    // went shows two steps later, when the third loss comes up directly after the first.
    world.bubbles.withdraw("포스트잇을 저장하지 못했어요", SpeechSource::pet);
    world.bubbles.withdraw("포스트잇을  저장하지", SpeechSource::system);
    world.bubbles.withdraw("포스트잇을 저장하지 못했어요 ", SpeechSource::system);
    EXPECT_EQ(world.shown(), "설정을 저장할 수 없어요") << "a waiting loss is taken back in its place";
    world.bubbles.withdraw("설정을 저장할 수 없어요", SpeechSource::system);
    EXPECT_EQ(world.shown(), "포스트잇 파일을 옮겨 두었어요") << "the shown loss gives way to the next";
    world.bubbles.withdraw("포스트잇 파일을 옮겨 두었어요", SpeechSource::system);
    EXPECT_FALSE(world.bubbles.current());

    ASSERT_TRUE(world.say("그냥 하는 말", SpeechSource::system));
    world.bubbles.withdraw("그냥 하는 말", SpeechSource::system);
    EXPECT_EQ(world.shown(), "그냥 하는 말") << "only a loss is taken back";
}

// A path too long for the bubble gives up its middle, so the words after it still show; the line
// keeps its 200 characters.
TEST(SpeechBubbleCenter, ALongPathIsShortenedInTheMiddleSoTheLineKeepsItsEnd) {
    // The loop alone brings the path to 355 characters, well past the 200 a line may have, so each
    // case below has to be shortened.
    std::string deep = "/home";
    for (int i = 0; i < 40; ++i) deep += "/folder" + std::to_string(i);
    const std::string file = deep + "/Kettlemoor/Kettlemoor.plist.unreadable";
    struct Case {
        const char* name;
        std::string text;
        std::string ending;
    };
    const Case cases[] = {
        {"the settings notice", "설정 파일을 읽을 수 없어서 " + file + "로 옮겨 두고 기본 설정으로 시작했어요.",
         "/Kettlemoor.plist.unreadable로 옮겨 두고 기본 설정으로 시작했어요."},
        {"a path at the end", "여기에 두었어요: " + file, "/Kettlemoor.plist.unreadable"},
        {"the longest of two paths", "/tmp/a에서 " + file + "로 옮겼어요", "/Kettlemoor.plist.unreadable로 옮겼어요"},
    };
    for (const auto& c : cases) {
        World world;
        ASSERT_TRUE(world.say(c.text, SpeechSource::system));
        const std::string shown = world.shown();
        // Counted in characters, since the syllables and the ellipsis take several bytes each.
        // Exactly 200 means the path gives up no more than it must.
        EXPECT_EQ(tessel::text::characterCount(shown), 200u) << c.name << ": " << shown;
        EXPECT_TRUE(shown.ends_with(c.ending)) << c.name << ": " << shown;
        EXPECT_NE(shown.find("/home/folder0"), std::string::npos) << c.name << " keeps the path's start: " << shown;
        EXPECT_NE(shown.find("…"), std::string::npos) << c.name << ": " << shown;
    }
    World words;
    ASSERT_TRUE(words.say(syllables(150) + " /a/b " + syllables(100)));
    // 150 syllables, the six characters around the path and 44 more syllables make 200.
    EXPECT_EQ(words.shown(), syllables(150) + " /a/b " + syllables(44)) << "a path too short to give up room: cut at the end";
}

TEST(SpeechBubbleCenter, LinesFromAnotherThreadAreDecidedOnTheMainQueue) {
    World world;
    world.muted = true;
    bool answer = false;
    // Joining before the queue runs keeps the order fixed: the line is handed over first and
    // decided afterwards, when runPending reads the mute.
    std::thread([&] { answer = world.say("배경"); }).join();
    EXPECT_TRUE(answer) << "true although the main queue will refuse it";
    world.queue.runPending();
    EXPECT_FALSE(world.bubbles.current());
    world.muted = false;
    // The same words are accepted now because the refusal on the queue left no stamp.
    std::thread([&] { world.say("배경"); }).join();
    EXPECT_FALSE(world.bubbles.current());
    world.queue.runPending();
    EXPECT_EQ(world.shown(), "배경");
}

TEST(SpeechBubbleCenter, DismissTakesTheLineDownAndAcceptedLinesCarryTheirOptions) {
    World world;
    // Dismissing with nothing showing must leave things as they are.
    world.bubbles.dismiss();
    EXPECT_FALSE(world.bubbles.current());
    int taps = 0;
    SpeechOptions options;
    options.card = PoseCard::proud;
    options.closable = true;
    options.under = true;
    options.anchor = [] { return desktop::Point{10, 20}; };
    options.tap = [&] { ++taps; };
    ASSERT_TRUE(world.say("봐요", SpeechSource::assistant, options));
    const SpeechLine& line = *world.bubbles.current();
    EXPECT_EQ(line.source, "assistant");
    EXPECT_EQ(line.date, world.queue.clock().now());
    EXPECT_EQ(line.card, PoseCard::proud);
    EXPECT_TRUE(line.closable && line.under && !line.atIcon);
    EXPECT_EQ(line.anchor(), (desktop::Point{10, 20}));
    line.tap();
    // Exactly one tap, the one made here: accepting and showing the line didn't call the handler.
    EXPECT_EQ(taps, 1);
    world.bubbles.dismiss();
    EXPECT_FALSE(world.bubbles.current());
}

TEST(SpeechBubbleCenter, ReadsAloudOnlyWhenAskedAndTheVoiceIsOn) {
    World world;
    std::vector<std::string> spoken;
    auto listening = world.bubbles.readAloud.connect([&](const std::string& text) { spoken.push_back(text); });
    SpeechOptions aloud;
    aloud.aloud = true;
    // The first line wants to be read but the voice is off, the second has the voice but doesn't
    // ask for it. Only the third meets both conditions. All three are shown, since ordinary lines
    // replace each other.
    world.say("하나", SpeechSource::pet, aloud);
    world.voice = true;
    world.say("둘");
    world.say("셋", SpeechSource::pet, aloud);
    EXPECT_EQ(spoken, std::vector<std::string>{"셋"});
}

TEST(SpeechBubbleCenter, TheProgramsMuteFollowsTheAssistantQuietModeAndMeetings) {
    constexpr double now = 1'750'000'000;
    struct Case {
        std::optional<double> mutedUntil;
        std::optional<bool> quiet;
        bool meeting;
        bool muted;
    };
    // The mute ends at its own moment: until now + 60 is still muted, until exactly now is not. A
    // missing quiet setting counts as off, and each of the three reasons is enough alone.
    const Case cases[] = {
        {std::nullopt, std::nullopt, false, false}, {now + 60, std::nullopt, false, true},
        {now, std::nullopt, false, false},          {now - 1, false, false, false},
        {std::nullopt, true, false, true},          {std::nullopt, std::nullopt, true, true},
    };
    for (const auto& c : cases) {
        platform::MemorySettingsStore store;
        // Keys are written only when the case has a value, so an absent setting is tested as well
        // as a false one.
        if (c.mutedUntil) store.set("assistant.mutedUntil", platform::SettingsValue::Date{*c.mutedUntil});
        if (c.quiet) store.set("quiet.mode", *c.quiet);
        EXPECT_EQ(SpeechBubbleCenter::mutedBy(store, now, c.meeting), c.muted)
            << "until " << c.mutedUntil.value_or(0) - now << " quiet " << c.quiet.value_or(false) << " meeting " << c.meeting;
    }
}
