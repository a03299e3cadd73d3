/*
 * Checks what the pet says and when, together with the helpers that pick, fill and clean its
 * lines. Most pet tests build a PetWorld, give the pet a prepared state, trigger an event by care,
 * focus or passing time, and read the bubble through world.said(). Time comes from the world's own
 * clock, so hours pass without waiting. Some state is static, such as the situation burst and the
 * care hook, and has to be reset around a test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "Kettlemoor/Services/Text/LinePick.hpp"
#include "Kettlemoor/Assistant/Prompt/AssistantPrompt.hpp"
#include "Kettlemoor/Assistant/Settings/LineOverrides.hpp"
#include "Kettlemoor/Metrics/Situation/SituationEngine.hpp"
#include "Kettlemoor/Pet/PetModel.hpp"
#include "PetTestSupport.hpp"
#include "TesselCore/Text/Text.hpp"

using namespace kettlemoor;
using namespace std::chrono_literals;
using pettest::onDay;
using pettest::seoul;

namespace {

constexpr std::int64_t kDay = pettest::kFeedPetWashDay;

// An adopted pet that attended yesterday, so that today's first care also attends.
PetState adoptedPet() {
    PetState state(onDay(kDay), seoul());
    state.adopted = true;
    // Tests about other news set this to kDay instead, so that the attendance line does not come
    // up beside the line they look for.
    state.lastAttendDay = kDay - 1;
    state.attendStreak = 1;
    return state;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(PetLines, EveryEventHasItsKeyAndLines) {
    struct Case {
        PetEvent event;
        const char* key;
        std::vector<std::string> lines;
    };
    // The object particle follows the noun's last sound: 리본 ends in a consonant and takes 을, 아기
    // ends in a vowel and takes 를.
    const Case cases[] = {
        {PetEvent::attended(12, 2), "pet.attended", {"출석 2일째! 코인 12개 받았어요."}},
        {PetEvent::levelUp(5), "pet.levelUp", {"레벨 5까지 컸어요!"}},
        {PetEvent::evolved(PetStage::ribbon), "pet.evolved", {"리본을 얻었어요!"}},
        {PetEvent::evolved(PetStage::baby), "pet.evolved", {"아기를 얻었어요!"}},
        {PetEvent::missionDone(PetMissionKind::feed, 10), "pet.missionDone",
         {"미션 완료: 밥 2번 주기. 코인 10개 받았어요."}},
        {PetEvent::focusDone(15), "pet.focusDone",
         {"25분 집중 끝! 코인 15개 받았어요. 5분 쉬어요.", "집중 한 번 해냈어요! 코인 15개 받았어요. 5분만 쉬어요.",
          "25분 잘 버텼어요. 코인 15개! 이제 5분 쉬어요."}},
        {PetEvent::wentAway(), "pet.wentAway", {"배가 너무 고파서 산책 나갔어요. 편지를 남겼어요."}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PetModel::lineKey(c.event), c.key);
        EXPECT_EQ(PetModel::lines(c.event), c.lines) << c.key;
    }
    for (const auto& event : {PetEvent::hungry(), PetEvent::cameHome(), PetEvent::restDone()}) {
        EXPECT_EQ(PetModel::lines(event).size(), 3u) << PetModel::lineKey(event);
    }
    EXPECT_EQ(PetModel::lines(PetEvent::eyeRest()).size(), 4u);
    EXPECT_EQ(PetModel::lineKey(PetEvent::eyeRest()), "pet.eyeRest");
}

// Care, a signal, an hour of time and a bonus are each tried, since any of them could otherwise
// lead to a line.
TEST(PetLines, APetNeverAdoptedSaysNothing) {
    pettest::PetWorld world;
    auto pet = world.makePet();
    pet->care(PetState::Care::feed);
    world.signals.events.emit(PetSignal::speedTest());
    world.queue.clock().advance(3'600);
    pet->bonus(3, 10);
    EXPECT_FALSE(world.bubbles.current());
}

TEST(PetLines, ThePetSaysTheFirstThingThatHappenedAloud) {
    pettest::PetWorld world;
    world.voice = true;
    std::vector<std::string> aloud;
    auto listening = world.bubbles.readAloud.connect([&](const std::string& text) { aloud.push_back(text); });
    auto pet = world.makePet();
    auto state = adoptedPet();
    // A set awaySince marks the pet as gone, so the feeding brings it home before the day's
    // attendance is counted.
    state.awaySince = state.updated;
    state.food = 5;
    pet->setState(state);
    pet->care(PetState::Care::feed);  // came home, then attended

    ASSERT_TRUE(world.bubbles.current());
    EXPECT_EQ(world.bubbles.current()->source, "pet");
    const auto homeLines = PetModel::lines(PetEvent::cameHome());
    EXPECT_TRUE(std::any_of(homeLines.begin(), homeLines.end(),
                            [&](const std::string& line) { return contains(world.said(), line); }))
        << world.said();
    // One feeding causes two events, but exactly one text is read aloud, the same one the bubble
    // shows.
    EXPECT_EQ(aloud, std::vector<std::string>{world.said()});
}

// The evolution is announced even when the day's attendance follows it in the same feeding.
TEST(PetLines, AnEvolutionIsAnnouncedOverWhateverFollows) {
    pettest::PetWorld world;
    auto pet = world.makePet();
    auto state = adoptedPet();
    state.level = 4;
    // The 3 points of the feeding bring this to 60, enough to leave level 4.
    state.xp = 57;
    state.food = 50;
    pet->setState(state);
    pet->care(PetState::Care::feed);  // +3 experience: level 5 and the ribbon, then attendance
    EXPECT_TRUE(contains(world.said(), "리본을 얻었어요!")) << world.said();
}

TEST(PetLines, TheDaysLastMissionIsCelebrated) {
    pettest::PetWorld world;
    auto pet = world.makePet();
    auto state = adoptedPet();
    state.lastAttendDay = kDay;
    // With feeding and petting already done, the wash below completes the day's missions.
    state.today.done = {PetMissionKind::feed, PetMissionKind::pet};
    pet->setState(state);
    // The burst is static and may be left over from an earlier test; cleared, it can only come
    // from the wash.
    SituationEngine::burst.reset();
    pet->care(PetState::Care::wash);
    // The burst ends 8 seconds after the present time of the world's clock, which stands still
    // during the call.
    EXPECT_EQ(SituationEngine::burst,
              (SituationEngine::Burst{{tessel::ExtraMotion::special}, world.queue.clock().now() + 8}));
    const auto& celebration = PetModel::allDoneLines();
    EXPECT_TRUE(std::any_of(celebration.begin(), celebration.end(),
                            [&](const std::string& line) { return contains(world.said(), line); }))
        << world.said();
}

TEST(PetLines, TheUsersOwnLineIsSaidAsWrittenWithItsPlaceholdersFilled) {
    pettest::PetWorld world(onDay(pettest::kBreaksCleanerFocusDay - 7));
    // {코인} is filled with the 15 coins of the focus reward. {시간} is not a placeholder of this
    // event and stays as written, braces included.
    world.assistant.lines.set({{"pet.focusDone", "{코인}개 벌었다 {시간}"}});
    auto pet = world.makePet();
    auto state = pet->state();
    state.adopted = true;
    pet->setState(state);
    pet->startFocus();
    // 1,500 seconds are the 25 minutes of one focus session.
    world.queue.advance(1'500s);
    EXPECT_EQ(world.said(), "15개 벌었다 {시간}");
}

TEST(PetLines, ALongLineIsCutToTwoHundredCharacters) {
    pettest::PetWorld world;
    std::string longLine;
    for (int i = 0; i < 300; ++i) longLine += "배";
    // The spaces are trimmed off before the cut, so the 200 characters that remain all belong to
    // the line.
    world.assistant.lines.set({{"pet.hungry", "  " + longLine + "  "}});
    auto pet = world.makePet();
    auto state = adoptedPet();
    state.lastAttendDay = kDay;
    state.food = 30;
    pet->setState(state);
    world.queue.clock().advance(2 * 3'600);
    // Passing time does not change the state by itself. A bonus of nothing makes the pet catch up
    // on two hours of decay, which takes its food from 30 down into hunger.
    pet->bonus(0, 0);  // the decay makes it hungry
    EXPECT_EQ(tessel::text::characterCount(world.said()), 200u);
    // 배 takes three bytes in UTF-8, so this compares the first character and shows that no space
    // was left before it.
    EXPECT_EQ(world.said().substr(0, 3), "배");
}

// Hunger is a call for care, told beside the bubble (the companion pushes it to the phone); other
// news is not.
TEST(PetLines, OnlyACallForCareIsToldToThePhoneHook) {
    struct Case {
        const char* name;
        double food;
        bool called;
    };
    const Case cases[] = {
        {"hungry after the decay", 30, true},
        {"fed and content", 90, false},
    };
    for (const Case& c : cases) {
        pettest::PetWorld world;
        std::vector<std::string> called;
        PetModel::calledForCare = [&](const std::string& line) { called.push_back(line); };
        auto pet = world.makePet();
        auto state = adoptedPet();
        state.lastAttendDay = kDay;
        state.food = c.food;
        pet->setState(state);
        world.queue.clock().advance(2 * 3'600);
        pet->bonus(0, 0);
        // The hook is static and holds a reference to the local called, so it is cleared before
        // the checks: a failed ASSERT returns early and would otherwise leave it pointing at a
        // dead vector.
        PetModel::calledForCare = nullptr;
        if (c.called) {
            ASSERT_EQ(called.size(), 1u) << c.name;
            EXPECT_EQ(called[0], world.said()) << c.name;
        } else {
            // The message is built only when the check fails, and then called has a first element.
            EXPECT_TRUE(called.empty()) << c.name << ": " << called.front();
        }
    }
}

TEST(LinePick, NeverPicksTheSameLineTwiceInARow) {
    const std::vector<std::string> lines{"a", "b", "c"};
    std::set<std::string> seen;
    // The first pick has no predecessor to avoid; the loop then compares every pick with the one
    // before it.
    std::string previous = LinePick::pick("test.pick", lines);
    for (int i = 0; i < 200; ++i) {
        const auto next = LinePick::pick("test.pick", lines);
        EXPECT_NE(next, previous);
        seen.insert(next);
        previous = next;
    }
    EXPECT_EQ(seen.size(), 3u);
    // With a single line there is no alternative, so the repeat is allowed, and an empty list
    // gives an empty text.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(LinePick::pick("test.single", {"only"}), "only");
    EXPECT_EQ(LinePick::pick("test.none", {}), "");
}

TEST(AssistantPrompt, UndashReplacesLongDashesByPunctuation) {
    // The replacement depends on what surrounds the dash: a tilde between digits, a comma between
    // words, a plain space after a full stop, a hyphen at the start of a line, and nothing at the
    // end of one. Code in backticks and web addresses keep their dashes, and a text without a long
    // dash keeps even its double spaces.
    const std::pair<const char*, const char*> cases[] = {
        {"no dash,  here ", "no dash,  here "},
        {"3—5시", "3~5시"},
        {"밥 — 먹자", "밥, 먹자"},
        {"끝. — 다음", "끝. 다음"},
        {"마지막 —  \n다음 줄", "마지막\n다음 줄"},
        {"— 첫 항목", "- 첫 항목"},
        {"`a—b` 코드", "`a—b` 코드"},
        {"https://x.kr/a—b", "https://x.kr/a—b"},
        {"끝 ―", "끝"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(AssistantPrompt::undash(in), out) << in;
}

TEST(LineOverrides, FillsOnlyThePlaceholdersItIsGiven) {
    // Only a closed pair of braces around a given name is filled. An unknown name, a name with a
    // space and the unclosed {코인 at the end stay as they are. An empty saved line counts as no
    // line.
    const LineOverrides::Values saved{{"a", "{코인}개, {없음}, {두 단어}, {코인"}, {"empty", ""}};
    EXPECT_EQ(LineOverrides::line("a", {{"코인", "15"}}, saved), "15개, {없음}, {두 단어}, {코인");
    EXPECT_FALSE(LineOverrides::line("empty", {}, saved));
    EXPECT_FALSE(LineOverrides::line("missing", {}, saved));
}

TEST(SpeechBubbleCenter, GatesRepeatsHeldLinesAndMutedLines) {
    platform::ManualQueue queue;
    bool muted = false;
    // muted is captured by reference, so the test can switch it later without building a new
    // center.
    SpeechBubbleCenter bubbles(queue, [&] { return muted; }, [] { return false; });
    EXPECT_TRUE(bubbles.say("안녕", "pet"));
    EXPECT_FALSE(bubbles.say("안녕", "pet")) << "the same line from the same source";
    // A repeat is judged by text and source together, so another source may say the same words at
    // once.
    EXPECT_TRUE(bubbles.say("안녕", "weather"));
    queue.clock().advance(600);
    EXPECT_TRUE(bubbles.say("안녕", "pet")) << "ten minutes later";

    SpeechOptions held;
    // A held line blocks others for its 8 seconds: refused at 7, accepted at 8. The refused
    // attempt does not count as said, or the second try would be stopped as a repeat.
    held.hold = true;
    held.seconds = 8;
    EXPECT_TRUE(bubbles.say("잠깐만", "focus", held));
    queue.clock().advance(7);
    EXPECT_FALSE(bubbles.say("다른 말", "pet"));
    queue.clock().advance(1);
    EXPECT_TRUE(bubbles.say("다른 말", "pet"));

    muted = true;
    EXPECT_FALSE(bubbles.say("조용히", "pet"));
    SpeechOptions asked;
    // A line the user asked for passes the mute. The muted attempt just before left no trace that
    // would make this one a repeat.
    asked.asked = true;
    EXPECT_TRUE(bubbles.say("조용히", "pet", asked));
    EXPECT_EQ(bubbles.current()->text, "조용히");
}
