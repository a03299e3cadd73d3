/*
 * Puts a FocusWidget into a ViewHost without a window and checks what it shows for each state of
 * the timer. Tests change the center or press a button by its label, lay the host out again and
 * look for labels and frames. The goal line and bar are checked as plain calculations, without a
 * rig.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "FocusRig.hpp"
#include "Support/HostLabels.hpp"
#include "Kettlemoor/UI/Focus/FocusWidget.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Host/ViewHost.hpp"

using kettlemoor::FocusTask;
using kettlemoor::FocusWidget;

namespace {

struct WidgetRig : FocusRig {
    // Comes before the host, whose body function calls into it, so it is built first and destroyed
    // last.
    FocusWidget widget{*center, [] { return false; }};
    viewkit::ViewHost host{[this] { return widget.body(); }, {}, &queue};

    WidgetRig() { qtTestApp(); }
    // Doesn't lay out by itself; call layOut() after a change, before asking.
    bool has(const std::string& label) {
        const auto all = hostlabels::labels(host);
        return std::find(all.begin(), all.end(), label) != all.end();
    }
    void layOut() { host.setSize(host.fittingSize()); }
    // The top of the first view labelled `label`, after a fresh layout; NaN when none is.
    double top(const std::string& label) {
        layOut();
        host.rebuild();
        for (const auto& item : host.accessibleItems())
            if (item.info.label == label) return item.frame.top();
        // Any comparison with NaN is false, so a missing label fails the order checks instead of
        // passing as 0.
        return std::nan("");
    }
};

}  // namespace

TEST(FocusWidget, GoalLineAndBar) {
    struct Case {
        double elapsed;
        std::int64_t goal;
        const char* line;
        double fill;
    };
    // The bar is 120 wide in proportion to the goal, never under 6 or over 120: 1470 of 1500
    // seconds fill 117.6, and a full hour against 25 minutes stays at 120. The line rounds up, so
    // the last 30 seconds still read as one minute.
    const Case cases[] = {
        {0, 25, "목표까지 25분", 6},
        {24 * 60 + 30, 25, "목표까지 1분", 120 * 1470.0 / 1500},
        {25 * 60, 25, "목표 달성! 🎉", 120},
        {60 * 60, 25, "목표 달성! 🎉", 120},
        {30, 1, "목표까지 1분", 60},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FocusWidget::goalLine(c.elapsed, c.goal), c.line) << c.elapsed;
        EXPECT_DOUBLE_EQ(FocusWidget::goalFill(c.elapsed, c.goal, 1), c.fill) << c.elapsed;
    }
    EXPECT_DOUBLE_EQ(FocusWidget::goalFill(0, 25, 1.25), 6) << "the least fill does not scale";
    // The full width does scale: 120 * 1.25 = 150.
    EXPECT_DOUBLE_EQ(FocusWidget::goalFill(25 * 60, 25, 1.25), 150);
}

TEST(FocusWidget, ShowsWhatTheTimerHolds) {
    struct Case {
        const char* name;
        bool session;
        std::optional<FocusTask> task;
        bool paused;
        std::vector<std::string> shown;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"running without a task", true, std::nullopt, false, {"집중 1분째", "일시정지", "그만하기"}, {"이어서 하기", "진행 중", "다 했어요"}},
        {"paused", true, std::nullopt, true, {"잠깐 쉬는 중, 1분", "이어서 하기", "그만하기"}, {"일시정지"}},
        {"a reminder task", true, FocusTask{"r1", "메일 답장"}, false, {"진행 중", "메일 답장", "다 했어요"}, {}},
        {"a task that is no reminder", true, FocusTask{std::nullopt, "메일 답장"}, false, {"진행 중", "메일 답장"}, {"다 했어요"}},
    };
    for (const auto& c : cases) {
        WidgetRig rig;
        rig.center->start(c.task);
        // 90 seconds read as 1 minute, since elapsed time counts whole minutes only.
        rig.wait(90);
        if (c.paused) rig.center->pause();
        rig.layOut();
        for (const auto& label : c.shown) EXPECT_TRUE(rig.has(label)) << c.name << ": " << label;
        for (const auto& label : c.absent) EXPECT_FALSE(rig.has(label)) << c.name << ": " << label;
    }
}

TEST(FocusWidget, WithoutSessionOrTaskItIsOnlyItsMargin) {
    WidgetRig rig;
    // No session was started, so the host's fitting size is the margin alone.
    EXPECT_EQ(rig.host.fittingSize(), QSizeF(16, 16));
}

TEST(FocusWidget, ButtonsDriveTheTimer) {
    WidgetRig rig;
    rig.center->start(FocusTask{"r1", "메일 답장"});
    rig.wait(65);
    rig.layOut();
    ASSERT_TRUE(hostlabels::press(rig.host, "일시정지"));
    EXPECT_TRUE(rig.center->session()->paused());
    rig.wait(30);
    rig.layOut();
    EXPECT_TRUE(rig.has("잠깐 쉬는 중, 1분"));
    ASSERT_TRUE(hostlabels::press(rig.host, "이어서 하기"));
    EXPECT_FALSE(rig.center->session()->paused());
    // The label can't tell 65 seconds from 95, as both read 1 minute; this exact value shows that
    // the 30 paused seconds were left out.
    EXPECT_DOUBLE_EQ(rig.center->session()->elapsed(rig.queue.clock().now()), 65) << "resumes from the frozen clock";

    ASSERT_TRUE(hostlabels::press(rig.host, "다 했어요"));
    EXPECT_EQ(rig.completed, std::vector<std::string>{"r1"});
    // The rig posts its answer to the queue, so the task stays on the card until this runs.
    rig.queue.runPending();  // the reminders store answers
    rig.layOut();
    EXPECT_FALSE(rig.has("진행 중"));

    ASSERT_TRUE(hostlabels::press(rig.host, "그만하기"));
    EXPECT_FALSE(rig.center->running());
    // Pausing, resuming and completing the task must not hide the bubble; only stopping does, and
    // once.
    EXPECT_EQ(rig.hides, 1);
}

// Pointed up at a character above it, the card with its buttons comes first and the task pill
// under it, in the same size, so the card's place is worked out the same either way.
TEST(FocusWidget, PointedUpTheCardTopsThePill) {
    WidgetRig rig;
    rig.center->start(FocusTask{std::nullopt, "메일 답장"});
    const QSizeF size = rig.host.fittingSize();
    EXPECT_LT(rig.top("메일 답장"), rig.top("그만하기")) << "pointing down, the pill stands above the card";
    rig.widget.pointUp(true);
    EXPECT_GT(rig.top("메일 답장"), rig.top("그만하기"));
    // FocusBubble places the card by its size, so turning it must not change that size.
    EXPECT_EQ(rig.host.fittingSize(), size);
}

TEST(FocusWidget, LongTaskTitleStaysOnOneCutLine) {
    WidgetRig rig;
    const std::string title = "아주 길고 긴 할 일 제목이 끝없이 이어지는 오늘의 가장 중요한 보고서 작성과 검토와 제출";
    rig.center->setSize(kettlemoor::FocusSize::large);
    rig.center->start(FocusTask{std::nullopt, title});
    rig.layOut();
    rig.host.rebuild();
    bool found = false;
    for (const auto& item : rig.host.accessibleItems()) {
        // Matching the whole title also shows that the label keeps the full text although the
        // drawn line is cut.
        if (item.info.label != title) continue;
        found = true;
        // Large scales by 1.25, so the pill may be 250 wide, and a height under 30 leaves no room
        // for two lines of 15.
        EXPECT_LE(item.frame.width(), 200 * 1.25 + 0.01);
        EXPECT_LT(item.frame.height(), 12 * 1.25 * 2);
    }
    // Without this the loop would pass when no item carries the title.
    EXPECT_TRUE(found);
}
