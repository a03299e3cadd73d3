/*
 * Checks what the quick ask says and shows for each chip. The first tests call the static text
 * functions directly; the others build a quickask::Rig, set its switches, call ask and read the
 * published answer, card, chip and turn. Replies from the reminders, and calendar reads when
 * holdReads is set, wait in the rig until the test calls them, which lets a test choose the order
 * in which answers finish. An answer is published when it is ready rather than when it was asked
 * for, and each one published raises the turn by one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/App/QuickAsk/FriendQuickAsk.hpp"
#include "Kettlemoor/Assistant/Engines/TemplateEngine.hpp"
#include "QuickAskRig.hpp"

using kettlemoor::FriendQuickAsk;
using kettlemoor::PoseCard;
using kettlemoor::TodoProgress;
using Chip = FriendQuickAsk::Chip;

TEST(FriendQuickAsk, GreetsByTheHour) {
    struct Case {
        int hour;
        const char* casual;
    };
    // Hours on both sides of the changes at 5, 11, 14, 18 and 22. The night greeting runs across
    // midnight, so 22, 0 and 4 share it.
    const Case cases[] = {
        {4, "밤이 깊었네. 뭐 도와줄까?"},        {5, "좋은 아침! 뭐 궁금해?"},     {10, "좋은 아침! 뭐 궁금해?"},
        {11, "점심 먹었어? 뭐 궁금해?"},         {13, "점심 먹었어? 뭐 궁금해?"},  {14, "오후도 힘내! 뭐 궁금해?"},
        {17, "오후도 힘내! 뭐 궁금해?"},         {18, "오늘 하루 어땠어? 뭐 궁금해?"}, {21, "오늘 하루 어땠어? 뭐 궁금해?"},
        {22, "밤이 깊었네. 뭐 도와줄까?"},       {0, "밤이 깊었네. 뭐 도와줄까?"},
    };
    for (const auto& c : cases) EXPECT_EQ(FriendQuickAsk::greeting(c.hour, false), c.casual) << "hour " << c.hour;
    EXPECT_EQ(FriendQuickAsk::greeting(12, true), "점심 먹었어요? 뭐 궁금해요?");
    EXPECT_EQ(FriendQuickAsk::greeting(3, true), "밤이 깊었네요. 뭐 도와줄까요?");
}

TEST(FriendQuickAsk, NamesTheNextEventWithTheParticleItsTitleTakes) {
    // Prints the date as a bare number, so 1430 appears in the text as it was given and no time
    // zone plays a part.
    const auto clock = [](double date) { return std::to_string(static_cast<int>(date)); };
    using Event = FriendQuickAsk::Event;
    struct Case {
        const char* what;
        std::optional<Event> event;
        bool linked, polite;
        std::string text;
    };
    // A missing link wins even over an event that was found. The ending follows the title's last
    // sound: 회의 ends in a vowel and takes 예요 or 야, 점심 ends in a consonant and takes 이에요 or 이야.
    const Case cases[] = {
        {"not linked, though an event was found", Event{1430, "회의"}, false, false,
         "캘린더가 연결돼 있지 않아서 몰라. 비서 설정에서 캘린더를 켜 줘."},
        {"not linked, polite", std::nullopt, false, true,
         "캘린더가 연결돼 있지 않아서 알 수 없어요. 비서 설정에서 캘린더를 켜 주세요."},
        {"no event", std::nullopt, true, false, "오늘 남은 일정은 없어."},
        {"no event, polite", std::nullopt, true, true, "오늘 남은 일정은 없어요."},
        {"vowel, polite", Event{1430, "회의"}, true, true, "다음 일정은 1430 '회의'예요."},
        {"consonant, polite", Event{900, "점심"}, true, true, "다음 일정은 900 '점심'이에요."},
        {"consonant, casual", Event{1200, "점심"}, true, false, "다음 일정은 1200 '점심'이야."},
        {"vowel, casual", Event{1500, "회의"}, true, false, "다음 일정은 1500 '회의'야."},
    };
    for (const auto& c : cases) EXPECT_EQ(FriendQuickAsk::nextEvent(c.event, c.linked, c.polite, clock), c.text) << c.what;
}

TEST(FriendQuickAsk, ConfettiFollowsTheSeason) {
    using Three = std::array<std::string_view, 3>;
    const Three blossoms{"🌸", "🌷", "✨"}, summer{"🍉", "🌻", "✨"}, leaves{"🍂", "🍁", "✨"}, snow{"⛄️", "❄️", "✨"},
        sparkles{"✨", "💖", "⭐️"};
    // Seasons run 3 to 5, 6 to 8 and 9 to 11, with snow for 12 alone. January and February get the
    // plain sparkles, and so does 0, which is no month.
    const std::pair<int, Three> cases[] = {{1, sparkles}, {2, sparkles}, {3, blossoms}, {5, blossoms}, {6, summer},
                                           {8, summer},   {9, leaves},   {11, leaves},  {12, snow},    {0, sparkles}};
    for (const auto& [month, emoji] : cases) EXPECT_EQ(FriendQuickAsk::confetti(month), emoji) << "month " << month;
}

TEST(FriendQuickAsk, EveryAnswerPicksItsCardStepsTheTurnAndChimesOnlyWhenCheerful) {
    struct Case {
        const char* what;
        Chip chip;
        std::optional<TodoProgress> progress;  // the reminders' reply to the progress chip
        PoseCard card;
    };
    // Proud needs something to have been due: 4 of 4 and even 5 of 4 qualify, while 0 of 0 only
    // cheers, as does a missing reply.
    const Case cases[] = {
        {"all done", Chip::progress, TodoProgress{4, 4}, PoseCard::proud},
        {"more done than counted", Chip::progress, TodoProgress{5, 4}, PoseCard::proud},
        {"some left", Chip::progress, TodoProgress{3, 4}, PoseCard::cheer},
        {"nothing due", Chip::progress, TodoProgress{0, 0}, PoseCard::cheer},
        {"not linked", Chip::progress, std::nullopt, PoseCard::cheer},
        {"what now", Chip::now, std::nullopt, PoseCard::wave},
        {"next event", Chip::next, std::nullopt, PoseCard::wave},
        {"cheer", Chip::cheer, std::nullopt, PoseCard::cheer},
        {"dance", Chip::dance, std::nullopt, PoseCard::dance},
    };
    for (const auto& c : cases) {
        quickask::Rig rig;
        rig.sound = true;
        rig.remindersOn = true;
        rig.store.ask(c.chip);
        // This chip alone waits for the rig to hand over a reply; the others have answered by the
        // time ask returns.
        if (c.chip == Chip::progress) {
            ASSERT_EQ(rig.progressReplies.size(), 1u) << c.what;
            EXPECT_EQ(rig.store.turn(), 0) << c.what << ": nothing is published before the reply";
            rig.progressReplies[0](c.progress);
        }
        EXPECT_EQ(rig.store.card(), c.card) << c.what;
        EXPECT_EQ(rig.store.asked(), c.chip) << c.what;
        EXPECT_EQ(rig.store.turn(), 1) << c.what;
        // The wave is the neutral card and stays silent; proud, cheer and dance each chime once.
        EXPECT_EQ(rig.chimes, c.card == PoseCard::wave ? 0 : 1) << c.what;
    }
}

TEST(FriendQuickAsk, ChimesOnlyWithTheSoundSwitchOn) {
    quickask::Rig rig;
    // The rig starts with the sound off. The same store chimes after the switch is turned on, so
    // the switch is read at each answer and not once at the start.
    rig.store.ask(Chip::cheer);
    EXPECT_EQ(rig.chimes, 0);
    rig.sound = true;
    rig.store.ask(Chip::cheer);
    EXPECT_EQ(rig.chimes, 1);
}

TEST(FriendQuickAsk, ProgressAnswerCarriesTheBarAndTheLinkOnlyWhileRemindersAreOn) {
    for (const bool on : {true, false}) {
        quickask::Rig rig;
        rig.remindersOn = on;
        rig.store.ask(Chip::progress);
        // An empty reply stands for reminders that could not be read, and leaves both the bar and
        // the link out.
        rig.progressReplies.at(0)(on ? std::optional(TodoProgress{3, 4}) : std::nullopt);
        EXPECT_EQ(rig.store.todos(), on);
        EXPECT_EQ(rig.store.progress(), on ? std::optional(TodoProgress{3, 4}) : std::nullopt);
        // Compares with the shared wording function, so this test covers which progress is passed
        // on rather than the words themselves.
        EXPECT_EQ(*rig.store.answer(), TodoProgress::answer(rig.store.progress(), false));
    }
}

TEST(FriendQuickAsk, WhatNowReadsTheRemindersOnlyWithTheSwitchAndFullAccess) {
    const std::string notLinked = "미리알림이 연결돼 있지 않아서 몰라. 비서 설정의 '연동'에서 '미리알림 시간 알림'을 켜 줘.";
    struct Case {
        bool on, access;
    };
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}}) {
        quickask::Rig rig;
        rig.remindersOn = c.on;
        rig.remindersAccess = c.access;
        rig.store.ask(Chip::now);
        EXPECT_TRUE(rig.todoReplies.empty()) << c.on << c.access;
        EXPECT_EQ(*rig.store.answer(), notLinked) << c.on << c.access;
        EXPECT_FALSE(rig.store.todos()) << c.on << c.access;
    }
    quickask::Rig rig;
    rig.remindersOn = rig.remindersAccess = true;
    rig.polite = true;
    rig.store.ask(Chip::now);
    ASSERT_EQ(rig.todoReplies.size(), 1u);
    // The first title becomes the suggestion and the rest follow as bullets, so the order of the
    // reply matters.
    rig.todoReplies[0]({"보고서", "메일"});
    EXPECT_EQ(*rig.store.answer(), "지금은 '보고서'부터 해 보면 좋겠어요.\n• 메일");
    EXPECT_TRUE(rig.store.todos());
    EXPECT_EQ(rig.store.card(), PoseCard::wave);
}

TEST(FriendQuickAsk, NextEventNeedsTheCalendarSwitchAndAccess) {
    struct Case {
        const char* what;
        bool on, access;
        std::optional<FriendQuickAsk::Event> event;
        std::string answer;
    };
    // Dates are seconds into the day, which the rig's clock turns into text: 52200 / 60 = 870
    // minutes, or 14:30. An empty title is replaced by the word 일정, which then takes its ending
    // like a real title.
    const Case cases[] = {
        {"switch on, access denied", true, false, FriendQuickAsk::Event{50400, "회의"},
         "캘린더가 연결돼 있지 않아서 몰라. 비서 설정에서 캘린더를 켜 줘."},
        {"switch off", false, true, FriendQuickAsk::Event{50400, "회의"},
         "캘린더가 연결돼 있지 않아서 몰라. 비서 설정에서 캘린더를 켜 줘."},
        {"an event without a title", true, true, FriendQuickAsk::Event{52200, ""}, "다음 일정은 14:30 '일정'이야."},
        {"nothing left today", true, true, std::nullopt, "오늘 남은 일정은 없어."},
    };
    for (const auto& c : cases) {
        quickask::Rig rig;
        rig.calendarOn = c.on;
        rig.eventsAccess = c.access;
        rig.event = c.event;
        rig.store.ask(Chip::next);
        EXPECT_EQ(*rig.store.answer(), c.answer) << c.what;
    }
}

TEST(FriendQuickAsk, CalendarChipsAnswerOnlyOnceTheCalendarHasBeenRead) {
    quickask::Rig rig;
    rig.holdReads = true;
    rig.calendarOn = rig.eventsAccess = true;
    rig.event = FriendQuickAsk::Event{50400, "회의"};
    // Held back by holdReads, so the cheer asked after it is published first, as turn 1.
    rig.store.ask(Chip::next);
    rig.store.ask(Chip::cheer);
    EXPECT_EQ(rig.store.asked(), Chip::cheer) << "the cheer needs no calendar";
    ASSERT_EQ(rig.readWaits.size(), 1u);
    // Finishing the read publishes the older question as turn 2, in place of the cheer. Its time
    // is 50400 / 3600 = 14 o'clock.
    rig.readWaits[0]();
    EXPECT_EQ(rig.store.asked(), Chip::next);
    EXPECT_EQ(*rig.store.answer(), "다음 일정은 14:00 '회의'야.");
    EXPECT_EQ(rig.store.turn(), 2);
}

TEST(FriendQuickAsk, CheerAndDanceSpeakThroughThePersonaAndCelebrateOnTheDesktop) {
    quickask::Rig rig;
    rig.polite = true;
    rig.store.ask(Chip::cheer);
    rig.store.ask(Chip::dance);
    // One celebration for each chip, in the order asked.
    EXPECT_EQ(rig.celebrated, (std::vector<PoseCard>{PoseCard::cheer, PoseCard::dance}));
    bool found = false;
    // Which dance line is spoken is not fixed, so any polite one will do, in the wrapping that the
    // rig's exclaim adds. Dance was asked last, so answer holds its line and not the cheer's.
    for (const auto& pair : kettlemoor::TemplateEngine::danceLines()) {
        found = found || *rig.store.answer() == "냥 (" + std::string(pair.polite) + ")";
    }
    EXPECT_TRUE(found) << *rig.store.answer();
}

TEST(FriendQuickAsk, RepeatedAndRacingAnswersEachStepTheTurnAndTheLastToFinishIsShown) {
    quickask::Rig rig;
    rig.remindersOn = true;
    rig.store.ask(Chip::progress);
    rig.store.ask(Chip::next);
    rig.store.ask(Chip::next);
    // The progress chip is still waiting for its reply, so only the two calendar answers count,
    // the repeated one included.
    EXPECT_EQ(rig.store.turn(), 2);
    // The oldest question finishes last and takes over the display: what counts is when an answer
    // arrives, not when it was asked for.
    rig.progressReplies.at(0)(TodoProgress{1, 2});
    EXPECT_EQ(rig.store.turn(), 3);
    EXPECT_EQ(rig.store.asked(), Chip::progress);
    EXPECT_EQ(*rig.store.answer(), "오늘 할 일 2개 중 1개 했어. 1개 남았어.");
}

TEST(FriendQuickAsk, AnAnswerArrivingAfterTheStoreIsGoneIsDropped) {
    std::function<void(std::optional<TodoProgress>)> late;
    {
        quickask::Rig rig;
        rig.store.ask(Chip::progress);
        // A copy, since the rig's own list of callbacks goes when the block ends.
        late = rig.progressReplies.at(0);
    }
    late(TodoProgress{1, 1});  // must not touch the destroyed store
}

TEST(FriendQuickAsk, SampleShowsTheProgressAnswerWithoutAPanel) {
    struct Case {
        TodoProgress progress;
        PoseCard card;
    };
    for (const Case c : {Case{{3, 4}, PoseCard::cheer}, Case{{4, 4}, PoseCard::proud}, Case{{0, 0}, PoseCard::cheer}}) {
        quickask::Rig rig;
        rig.polite = true;
        // The hooks and desk point into the rig, so the sample is declared after it and is
        // destroyed before it.
        const auto sample = FriendQuickAsk::sample(c.progress, rig.queue, rig.hooks(), rig.desk());
        EXPECT_EQ(*sample->answer(), TodoProgress::answer(c.progress, true));
        EXPECT_EQ(sample->asked(), Chip::progress);
        EXPECT_EQ(sample->progress(), c.progress);
        EXPECT_FALSE(sample->todos());
        EXPECT_EQ(sample->card(), c.card);
        // A sample is filled in directly instead of being asked, so no turn is counted.
        EXPECT_EQ(sample->turn(), 0);
        EXPECT_EQ(sample->panel(), nullptr);
    }
}
