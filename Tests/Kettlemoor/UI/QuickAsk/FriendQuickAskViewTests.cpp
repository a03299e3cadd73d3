/*
 * Checks the quick-ask panel: the numbers behind its bar, confetti and width, what it shows for an
 * answer, where its buttons lead, and how its animation moves on. The rig supplies a store whose
 * to-do replies the test gives by hand, and a queue the test steps itself, so no check waits on a
 * real clock. A typical test asks a chip, replies, lays the panel out again and presses a label,
 * then reads the store or the view.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "Kettlemoor/UI/QuickAsk/FriendQuickAskView.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Kettlemoor/App/QuickAsk/QuickAskRig.hpp"
#include "Support/HostLabels.hpp"
#include "ViewKit/Host/ViewHost.hpp"

using namespace std::chrono_literals;
using kettlemoor::FriendQuickAsk;
using kettlemoor::FriendQuickAskView;
using kettlemoor::QuickAskMotion;
using kettlemoor::QuickAskTextSize;
using kettlemoor::TodoProgress;
using Chip = FriendQuickAsk::Chip;

namespace {

// The base is built first, so its store and queue exist when view and host take them; motion must
// likewise stay above view.
struct ViewRig : quickask::Rig {
    std::shared_ptr<platform::MemorySettingsStore> defaults = std::make_shared<platform::MemorySettingsStore>();
    kettlemoor::MotionStore motion{defaults};
    // Read through a lambda on each query, so a test can change it after the view is built.
    bool reduced = false;
    int remindersOpened = 0, assistantOpened = 0;
    std::optional<std::string> noTodoProgram;  // what the desktop says when it has none
    FriendQuickAskView view{store, motion,
                            {.reduceMotion = [this] { return reduced; },
                             .art = [](kettlemoor::PoseCard) { return std::optional<FriendQuickAskView::Avatar>(); },
                             .openTodos =
                                 [this] {
                                     // Counts the attempt even when no program is found. An empty
                                     // result closes the panel; a text keeps it open and becomes
                                     // the answer.
                                     ++remindersOpened;
                                     return noTodoProgram;
                                 },
                             .openAssistant = [this] { ++assistantOpened; }}};
    // The host is given the rig's queue, so work it puts off runs only when a test steps that
    // queue.
    viewkit::ViewHost host{[this] { return view.body(); }, {}, &queue};

    bool has(const std::string& label) {
        const auto all = hostlabels::labels(host);
        return std::find(all.begin(), all.end(), label) != all.end();
    }
    // An answer changes the panel's natural size, so this runs again before a press, to give the
    // buttons their place.
    void layOut() { host.setSize(host.fittingSize()); }
};

}  // namespace

TEST(FriendQuickAskView, ProgressBarFillIsAtLeastASliverAndNeverPastTheBar) {
    struct Case {
        TodoProgress progress;
        double fill;
    };
    // The bar is 200 wide. Nothing done still shows 6, one of four gives 50, and five of four
    // would be 250 but stops at 200.
    const Case cases[] = {{{0, 4}, 6}, {{1, 4}, 50}, {{3, 4}, 150}, {{4, 4}, 200}, {{5, 4}, 200}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(FriendQuickAskView::barFill(c.progress, 200), c.fill) << c.progress.done << "/" << c.progress.total;
    }
}

TEST(FriendQuickAskView, ConfettiFliesUpForTheNegativeAnglesAndFlatterThanItSpreads) {
    const auto up = FriendQuickAskView::pieceOffset(0, 1);  // -160 degrees, the far distance
    // The cosine of -160 degrees is about -0.94 and the sine about -0.342. The height is cut to
    // 0.6 of the spread, so the piece lands near (-65.8, -14.4); a negative y is upward.
    EXPECT_NEAR(up.x, -70 * 0.9397, 0.01);
    EXPECT_NEAR(up.y, -70 * 0.342 * 0.6, 0.01);
    const auto down = FriendQuickAskView::pieceOffset(5, 0.6);  // 150 degrees, the near distance
    // The second argument scales the distance: 52 * 0.6 is 31.2, which at 150 degrees gives about
    // (-27.0, 9.4), below the start.
    EXPECT_NEAR(down.x, -52 * 0.6 * 0.866, 0.01);
    EXPECT_NEAR(down.y, 52 * 0.6 * 0.5 * 0.6, 0.01);
}

TEST(FriendQuickAskView, PanelIsFortyPointsWiderThanTheContentForEachTextSize) {
    // Less the forty points, the content is 268, 300 and 330 wide.
    const std::pair<QuickAskTextSize, double> cases[] = {
        {QuickAskTextSize::small, 308}, {QuickAskTextSize::regular, 340}, {QuickAskTextSize::large, 370}};
    for (const auto& [size, width] : cases) {
        ViewRig rig;
        rig.motion.quickAskTextSize.set(size);
        EXPECT_DOUBLE_EQ(rig.host.fittingSize().width(), width) << static_cast<int>(size);
    }
}

TEST(FriendQuickAskView, ShowsTheBarTheCountAndTheLinkOnlyWhenTheAnswerHasThem) {
    struct Case {
        const char* what;
        std::optional<TodoProgress> progress;
        bool remindersOn;
        bool bar, link;
    };
    // Zero of zero is an answer without a bar, as there is nothing to fill, yet it keeps the link.
    // A missing progress value drops both.
    const Case cases[] = {
        {"three of four", TodoProgress{3, 4}, true, true, true},
        {"nothing due", TodoProgress{0, 0}, true, false, true},
        {"not linked", std::nullopt, false, false, false},
    };
    for (const auto& c : cases) {
        ViewRig rig;
        rig.remindersOn = c.remindersOn;
        rig.store.ask(Chip::progress);
        // Asking leaves a callback in progressReplies and the test plays the reminders by calling
        // it; at(0) throws if the question was never passed on.
        rig.progressReplies.at(0)(c.progress);
        rig.layOut();
        EXPECT_EQ(rig.has("오늘 할 일"), c.bar) << c.what;
        EXPECT_EQ(rig.has("할 일 보기"), c.link) << c.what;
        for (const Chip chip : tessel::allCases<Chip>()) EXPECT_TRUE(rig.has(FriendQuickAsk::title(chip))) << c.what;
    }
}

TEST(FriendQuickAskView, TheLinkAndTheMoreButtonCloseThePanelAfterHandingOver) {
    ViewRig rig;
    rig.remindersOn = true;
    rig.store.toggle(nullptr, std::nullopt, rig.anchor());
    rig.store.ask(Chip::progress);
    rig.progressReplies.at(0)(TodoProgress{1, 2});
    rig.layOut();
    ASSERT_TRUE(hostlabels::press(rig.host, "할 일 보기"));
    EXPECT_EQ(rig.remindersOpened, 1);
    EXPECT_FALSE(rig.store.shown());

    // The link closed the panel, so it is opened again before the second button can be tried.
    rig.store.toggle(nullptr, std::nullopt, rig.anchor());
    rig.layOut();
    ASSERT_TRUE(hostlabels::press(rig.host, "더 물어보기", true));
    EXPECT_EQ(rig.assistantOpened, 1);
    EXPECT_FALSE(rig.store.shown());
}

TEST(FriendQuickAskView, WithoutATaskProgramTheLinkSaysWhichWereTriedAndThePanelStays) {
    ViewRig rig;
    rig.remindersOn = true;
    rig.noTodoProgram = "찾아본 프로그램: org.gnome.Todo";
    rig.store.toggle(nullptr, std::nullopt, rig.anchor());
    rig.store.ask(Chip::progress);
    rig.progressReplies.at(0)(TodoProgress{1, 2});
    rig.layOut();
    ASSERT_TRUE(hostlabels::press(rig.host, "할 일 보기"));
    EXPECT_EQ(rig.remindersOpened, 1);
    // The press did run, as the count shows, but the returned text keeps the panel up and replaces
    // the progress answer.
    EXPECT_TRUE(rig.store.shown());
    EXPECT_EQ(rig.store.answer(), "찾아본 프로그램: org.gnome.Todo");
    EXPECT_FALSE(rig.has("할 일 보기")) << "the link that found nothing gives way to what was tried";
}

TEST(FriendQuickAskView, AChipAsksItsQuestion) {
    ViewRig rig;
    rig.layOut();
    ASSERT_TRUE(hostlabels::press(rig.host, FriendQuickAsk::title(Chip::dance)));
    EXPECT_EQ(rig.store.asked(), Chip::dance);
}

TEST(FriendQuickAskView, EachTurnPopsAndCheerfulCardsThrowAShortBurst) {
    struct Case {
        const char* what;
        QuickAskMotion motion;
        bool reduced;
        Chip chip;
        bool pops, bursts;
    };
    // A pop needs motion that is neither still nor reduced; a burst also needs a cheerful card, so
    // the bouncy next chip pops without one.
    const Case cases[] = {
        {"bouncy cheer", QuickAskMotion::bouncy, false, Chip::cheer, true, true},
        {"gentle dance", QuickAskMotion::gentle, false, Chip::dance, true, true},
        {"bouncy next: a wave card", QuickAskMotion::bouncy, false, Chip::next, true, false},
        {"still", QuickAskMotion::still, false, Chip::cheer, false, false},
        {"reduced motion", QuickAskMotion::bouncy, true, Chip::cheer, false, false},
    };
    for (const auto& c : cases) {
        ViewRig rig;
        rig.motion.quickAskMotion.set(c.motion);
        rig.reduced = c.reduced;
        rig.store.ask(c.chip);
        rig.queue.runPending();  // the turn is seen, and the pop runs on the next pass
        // True in every case: after the pass the text is back, or it was never hidden.
        EXPECT_TRUE(rig.view.popped()) << c.what;
        EXPECT_EQ(rig.view.burst(), c.bursts) << c.what;
        EXPECT_EQ(rig.view.flying(), c.bursts) << c.what;
        // Called directly to catch the moment between hiding and showing, which a queue pass would
        // step over. Where nothing pops, the text must stay visible throughout.
        rig.view.react();
        EXPECT_EQ(rig.view.popped(), !c.pops) << c.what << ": the text hides until the next pass";
        EXPECT_FALSE(rig.view.flying()) << c.what;
        rig.queue.runPending();
        EXPECT_TRUE(rig.view.popped()) << c.what;
        // Long enough for the burst's end to run on the queue; cards without a burst stay without
        // one.
        rig.queue.advance(750ms);
        EXPECT_FALSE(rig.view.burst()) << c.what << ": the burst is over";
    }
}

TEST(FriendQuickAskView, AskingTheSameChipAgainReplaysThePop) {
    ViewRig rig;
    rig.store.ask(Chip::cheer);
    // Lets the first burst finish, so the one seen below can only belong to the second question.
    // The chip has the same value both times, so a view that reacted just to a changed chip would
    // miss the repeat.
    rig.queue.advance(1s);
    rig.store.ask(Chip::cheer);
    rig.queue.advance(1ms);
    EXPECT_TRUE(rig.view.burst()) << "a new burst for the repeated answer";
}
