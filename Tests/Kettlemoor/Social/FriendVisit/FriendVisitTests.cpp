/*
 * Checks the visit of a friend's character on the desktop: when it is held back, where it stands,
 * what it says and when it leaves. FriendVisit gets its surroundings as callbacks and a Stage, so
 * FakeStage and the FriendVisitShow fixture can record what show does while a ManualQueue supplies
 * the time. A successful show looks up the friend, puts the visitor on the stage with a line to
 * say and has it leave eight seconds later. The last test runs the real VisitPanel with its Qt
 * widgets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Kettlemoor/Social/FriendVisit/FriendVisit.hpp"
#include "Kettlemoor/UI/FriendVisit/VisitClickView.hpp"
#include "Kettlemoor/UI/FriendVisit/VisitPanel.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/QtTestApp.hpp"

namespace kettlemoor {
namespace {

using namespace std::chrono_literals;

SocialFriend buddy(const std::string& id, const std::string& nickname) {
    SocialFriend made;
    made.id = id;
    made.nickname = nickname;
    return made;
}

TEST(FriendVisitQuiet, HoldsForQuietModeAMeetingInFrontOrARecorderRunning) {
    struct Case {
        const char* name;
        std::optional<platform::SettingsValue> quietMode;
        std::optional<std::string> front;
        std::vector<std::string> running;
        bool quiet;
    };
    // A meeting counts when it is the front application, so one running behind leaves visits on; a
    // recorder counts from the running list, wherever its window is. Ids have to match in case as
    // well, while the setting is read leniently: the text yes means true.
    const Case cases[] = {
        {"nothing", std::nullopt, "org.gnome.Nautilus", {"org.gnome.Nautilus"}, false},
        {"quiet mode on", true, std::nullopt, {}, true},
        {"quiet mode off", false, "org.gnome.Nautilus", {}, false},
        {"quiet mode as the text yes", std::string("yes"), std::nullopt, {}, true},
        {"meeting in front", std::nullopt, "us.zoom.xos", {"us.zoom.xos"}, true},
        {"meeting running behind", std::nullopt, "org.gnome.Nautilus", {"us.zoom.xos", "org.gnome.Nautilus"}, false},
        {"recorder running behind", std::nullopt, "org.gnome.Nautilus", {"com.obsproject.obs-studio"}, true},
        {"recorder without a front application", std::nullopt, std::nullopt, {"com.obsproject.obs-studio"}, true},
        {"front application id in another case", std::nullopt, "US.ZOOM.XOS", {}, false},
        {"recorder id in another case", std::nullopt, std::nullopt, {"com.obsproject.OBS-Studio"}, false},
        {"recorder in front counts as running", std::nullopt, "com.loom.desktop", {"com.loom.desktop"}, true},
    };
    for (const auto& c : cases) {
        platform::MemorySettingsStore defaults;
        // An empty quietMode leaves the key unset, a case of its own beside an explicit false.
        if (c.quietMode) defaults.set("quiet.mode", *c.quietMode);
        const FriendVisit::Desk desk{.frontApp = [&] { return c.front; }, .runningApps = [&] { return c.running; }};
        EXPECT_EQ(FriendVisit::quiet(defaults, desk), c.quiet) << c.name;
    }
}

TEST(FriendVisitQuiet, QuietModeLooksAtNoApplication) {
    platform::MemorySettingsStore defaults;
    defaults.set("quiet.mode", true);
    bool asked = false;
    // Both callbacks leave a mark when run, so asked staying false proves that the setting alone
    // decided.
    const FriendVisit::Desk desk{.frontApp = [&] { asked = true; return std::optional<std::string>(); },
                                 .runningApps = [&] { asked = true; return std::vector<std::string>{}; }};
    EXPECT_TRUE(FriendVisit::quiet(defaults, desk));
    EXPECT_FALSE(asked);
}

// The panel as the visit drives it.
struct FakeStage final : FriendVisit::Stage {
    desktop::Rect visible{0, 0, 1440, 900};
    desktop::Size visitorSize{68, 40};
    std::optional<desktop::Rect> frame;  // while shown
    std::string visitor;
    std::function<void()> click;
    // Visitor ids in the order presented. orderOut clears frame but leaves this, visitor and click
    // as they were.
    std::vector<std::string> presented;

    desktop::Rect visibleFrame() const override { return visible; }
    void present(const SocialFriend& f, const std::function<desktop::Point(desktop::Size)>& origin,
                 std::function<void()> onClick) override {
        // The stage knows the visitor's size and the visit knows the place, so the origin is asked
        // for with that size.
        const desktop::Point at = origin(visitorSize);
        frame = desktop::Rect{at.x, at.y, visitorSize.width, visitorSize.height};
        visitor = f.id;
        click = std::move(onClick);
        presented.push_back(f.id);
    }
    void orderOut() override { frame.reset(); }
    std::optional<desktop::Rect> shownFrame() const override { return frame; }
};

struct Said {
    std::string text;
    SpeechOptions options;
};

class FriendVisitShow : public ::testing::Test {
protected:
    FriendVisitShow() {
        auto made = std::make_unique<FakeStage>();
        // Taken before the move, which leaves made empty; the pointer stays valid as long as visit
        // owns the stage.
        stage = made.get();
        visit = std::make_unique<FriendVisit>(
            queue, std::move(made),
            FriendVisit::Services{
                .findFriend = [this](std::string_view id) -> std::optional<SocialFriend> {
                    for (const auto& f : friends) {
                        if (f.id == id) return f;
                    }
                    return std::nullopt;
                },
                .say =
                    [this](std::string text, SpeechOptions options) {
                        // Recorded before the answer is given, so a refused line counts in said
                        // too.
                        said.push_back({text, options});
                        return accepts;
                    },
                .openChat = [this](const std::string& id) { opened.push_back(id); },
                .quiet = [this] { return quiet; },
            });
    }

    // Runs the hide that visit schedules; declared before visit so that it is destroyed after it.
    platform::ManualQueue queue;
    FakeStage* stage = nullptr;
    std::unique_ptr<FriendVisit> visit;
    std::vector<SocialFriend> friends{buddy("a", "보리"), buddy("b", "콩이")};
    std::vector<Said> said;
    std::vector<std::string> opened;
    bool accepts = true;
    bool quiet = false;
};

TEST_F(FriendVisitShow, StandsAtTheBottomRightAndSaysTheLineForEightSeconds) {
    stage->visible = {100, 30, 1440, 870};
    ASSERT_TRUE(visit->show("a", "안녕", true));
    // The visitor keeps 40 points from the right edge and 8 from the bottom. The visible frame's
    // own origin has to be added: x = 1432 and y = 38.
    EXPECT_EQ(stage->frame, (desktop::Rect{100 + 1440 - 68 - 40, 30 + 8, 68, 40}));
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text, "보리: 안녕");
    EXPECT_TRUE(said[0].options.repeats);
    EXPECT_EQ(said[0].options.seconds, 8.0);
    EXPECT_FALSE(said[0].options.hold || said[0].options.aloud || said[0].options.under || said[0].options.asked);
    ASSERT_TRUE(said[0].options.anchor);
    // Speech is anchored at the visitor's top centre: 1432 + 68 / 2 = 1466 and 38 + 40 = 78.
    EXPECT_EQ(said[0].options.anchor(), (desktop::Point{1540 - 40 - 34, 38 + 40}));

    ASSERT_TRUE(visit->show("b", "사진을 보냈어요", false));
    // With false as the last argument the line goes out without the nickname in front.
    EXPECT_EQ(said[1].text, "사진을 보냈어요");
    stage->orderOut();
    // The anchor is a callback that looks at the stage when asked, so it follows the panel after
    // show has returned.
    EXPECT_EQ(said[0].options.anchor(), std::nullopt) << "no anchor while the panel is hidden";
}

TEST_F(FriendVisitShow, HidesEightSecondsAfterTheLatestVisit) {
    ASSERT_TRUE(visit->show("a", "하나", true));
    queue.advance(3s);
    // Moves the hide from 8 s to 3 + 8 = 11 s; the checks below fall at 8, 10.99 and 11 s.
    ASSERT_TRUE(visit->show("b", "둘", true));
    EXPECT_EQ(stage->visitor, "b");
    queue.advance(5s);
    EXPECT_TRUE(stage->frame) << "8 s after the first visit the second is still there";
    queue.advance(2.99s);
    EXPECT_TRUE(stage->frame);
    queue.advance(0.01s);
    EXPECT_FALSE(stage->frame);
}

TEST_F(FriendVisitShow, ShowsNothingForAnUnknownFriendOrWhileQuiet) {
    ASSERT_TRUE(visit->show("a", "하나", true));
    queue.advance(4s);
    EXPECT_FALSE(visit->show("nobody", "둘", true));
    quiet = true;
    EXPECT_FALSE(visit->show("b", "셋", true));
    // One entry each in said and presented shows that both refusals came before a visitor was
    // placed or a line offered.
    EXPECT_EQ(said.size(), 1u);
    EXPECT_EQ(stage->presented, std::vector<std::string>{"a"});
    queue.advance(4s);
    EXPECT_FALSE(stage->frame) << "the first visit's hide still runs on time";
}

TEST_F(FriendVisitShow, ARefusedLineHidesTheNewVisitorButKeepsOneWhoseTimeRuns) {
    accepts = false;
    EXPECT_FALSE(visit->show("a", "  \n ", true));
    EXPECT_FALSE(stage->frame) << "shown and taken away at once";
    // A hide left in the queue here could later cut short a visit that was accepted in the
    // meantime.
    EXPECT_EQ(queue.scheduledCount(), 0u);

    accepts = true;
    ASSERT_TRUE(visit->show("a", "하나", true));
    queue.advance(2s);
    accepts = false;
    EXPECT_FALSE(visit->show("b", "둘", true));
    EXPECT_EQ(stage->visitor, "a");
    EXPECT_TRUE(stage->frame);
    // 2 + 6 = 8 s after the accepted visit: the refused one neither extended nor cancelled its
    // time.
    queue.advance(6s);
    EXPECT_FALSE(stage->frame) << "the earlier visitor leaves at its own time";

    EXPECT_FALSE(visit->show("b", "셋", true));
    EXPECT_FALSE(stage->frame) << "no visitor to bring back once its time is up";
}

TEST_F(FriendVisitShow, AClickOnTheVisitorOpensThatFriendsChat) {
    ASSERT_TRUE(visit->show("a", "하나", true));
    ASSERT_TRUE(visit->show("b", "둘", true));
    stage->click();
    EXPECT_EQ(opened, std::vector<std::string>{"b"});
}

// Every visitor view of every window, other tests' panels included.
std::set<VisitClickView*> visitorViews() {
    // A set keeps the pointers sorted, which set_difference needs of both its inputs.
    std::set<VisitClickView*> views;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (auto* view : top->findChildren<VisitClickView*>()) views.insert(view);
    }
    return views;
}

TEST(VisitPanel, HoldsOneNamedVisitorSizedByItsFramesThatAClickOpens) {
    qtTestApp();
    // Taken before the panel is made, so that the views of other tests can be subtracted below.
    const auto elsewhere = visitorViews();
    platform::ManualQueue queue;
    VisitPanel panel(queue);
    EXPECT_EQ(panel.shownFrame(), std::nullopt);
    int clicks = 0;
    std::optional<desktop::Size> asked;
    panel.present(
        buddy("a", "보리"),
        [&](desktop::Size size) {
            asked = size;
            return desktop::Point{500, 8};
        },
        [&] { ++clicks; });
    ASSERT_EQ(asked, (desktop::Size{68, 40})) << "the built-in dog at pixel size 2";
    EXPECT_EQ(panel.shownFrame(), (desktop::Rect{500, 8, 68, 40}));

    // Adds 10 where the first callback adds 1, so the final count tells which one ran: 10 means
    // the second alone.
    panel.present(buddy("b", "콩이"), [](desktop::Size) { return desktop::Point{400, 8}; }, [&] { clicks += 10; });
    std::vector<VisitClickView*> visitors;
    // The test runs no event loop in between, so a replaced view still waiting under the panel for
    // deferred deletion would be counted here.
    std::ranges::set_difference(visitorViews(), elsewhere, std::back_inserter(visitors));
    ASSERT_EQ(visitors.size(), 1u) << "the second visitor replaced the first";
    EXPECT_EQ(visitors[0]->accessibleName().toStdString(), "콩이");
    visitors[0]->click();
    EXPECT_EQ(clicks, 10);

    panel.orderOut();
    EXPECT_EQ(panel.shownFrame(), std::nullopt);
}

}  // namespace
}  // namespace kettlemoor
