/*
 * Follows the desk from the window list to the strips on screen: which windows get a friend, where
 * its strip stands, when it hides and when it goes. The tests change the rig's windows, report the
 * change and look at the friends and strips, in places without advancing the queue, to show that
 * the answer came at once. Several also compare question and draw counts before and after a quiet
 * spell, because a desk that polls or redraws for nothing would still look right.
 */
#include "Kettlemoor/App/FolderFriends/FolderFriendsDesk.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/App/FolderFriends/FileManagers.hpp"
#include "Kettlemoor/App/FolderFriends/FolderPerch.hpp"
#include "DeskRig.hpp"

namespace kettlemoor {
namespace folderdesktest {

using namespace std::chrono_literals;
using foldertest::kScreenFrame;
using foldertest::StripPanel;

TEST(FileManagers, TheirWindowClassesAreKnownInAnyCaseAndNoOtherIs) {
    struct Case {
        std::string windowClass;
        bool known;
    };
    // The whole class name must match, apart from case: a trailing blank, an added "-preview" or
    // "-desktop", or an empty name is refused.
    const std::vector<Case> cases{
        {"org.gnome.Nautilus", true}, {"Nautilus", true},  {"Nemo", true},        {"Caja", true},
        {"Thunar", true},             {"Pcmanfm", true},   {"pcmanfm-qt", true},  {"dolphin", true},
        {"org.kde.dolphin", true},    {"DOLPHIN", true},   {"gnome-terminal", false}, {"Nautilus-preview", false},
        {"org.gnome.Nautilus ", false}, {"", false},       {"firefox", false},    {"nemo-desktop", false},
    };
    for (const Case& c : cases) EXPECT_EQ(FileManagers::recognises(c.windowClass), c.known) << '"' << c.windowClass << '"';
}

// The rig is a base class, so each test gets a new desk and can use the rig's members by their
// bare names.
struct Desk : ::testing::Test, foldertest::DeskRig {};

TEST_F(Desk, AFriendSitsOnTheTopEdgeOfTheFrontFileManagerWindowOnly) {
    window(1, "gnome-terminal-server", {800, 100, 400, 300});
    window(2, "org.gnome.Nautilus", {200, 200, 500, 300});
    window(3, "Thunar", {300, 100, 500, 300});
    switchOn();
    EXPECT_EQ(sittingOn(), std::vector<std::uint32_t>{2}) << "the front file manager's window";
    const FolderFriend& f = friendOn(2);
    ASSERT_TRUE(f.panel);
    EXPECT_TRUE(f.panel->isVisible());
    EXPECT_EQ(f.panel->frame(), FolderPerch::panelFrame({200, 200, 500, 300}, f.size, {kScreenFrame}));
    EXPECT_GT(static_cast<const StripPanel&>(*f.panel).draws, 0) << "drawn";

    // The queue runs on so that a repeated class question would show. The count of 2 stands for
    // the terminal and Nautilus; Thunar, behind them, is not asked about.
    queue.advance(3s);
    EXPECT_EQ(classQuestions, 2) << "each window's class is asked once, down to the front file manager's";
}

TEST_F(Desk, WithEveryWindowTheThreeFrontFileManagerWindowsHaveOneEach) {
    window(1, "Nemo", {0, 100, 400, 300});
    window(2, "Caja", {420, 100, 400, 300});
    window(3, "firefox", {0, 450, 400, 300});
    window(4, "dolphin", {840, 100, 400, 300});
    window(5, "Pcmanfm", {840, 450, 400, 300});
    switchOn(true);
    // Firefox uses up no place, so window 4 is the third file manager; window 5 would be the
    // fourth and gets no friend.
    EXPECT_EQ(sittingOn(), (std::vector<std::uint32_t>{1, 2, 4}));
}

TEST_F(Desk, AFriendMovesWithItsWindowWithinAFrameAndHopsDownWhenItCloses) {
    window(2, "Nautilus", {200, 200, 500, 300});
    switchOn();
    ASSERT_EQ(sittingOn().size(), 1u);
    const desktop::Size size = friendOn(2).size;

    frameOf(2) = {260, 150, 500, 300};
    tell({2});
    // The queue has not been advanced since tell(), so the strip must have moved within that call.
    EXPECT_EQ(friendOn(2).panel->frame(), FolderPerch::panelFrame({260, 150, 500, 300}, size, {kScreenFrame}))
        << "on the moved window as soon as the move is told";

    // A share of the strip is kept, since the friend that owns it is gone by the time it is
    // checked again.
    const auto strip = strips.back();
    shown.clear();
    tell({2}, true);
    ASSERT_EQ(desk.friends().size(), 1u) << "still hopping down";
    EXPECT_TRUE(desk.friends().front()->leaving);
    // The hop down takes leaveSeconds; one more frame lets the desk notice that it is over and
    // remove the friend.
    queue.advance(std::chrono::duration<double>(FolderFriendsDesk::leaveSeconds + FolderFriendsDesk::frameSeconds));
    EXPECT_TRUE(desk.friends().empty()) << "gone once down";
    EXPECT_FALSE(strip->shown);
}

TEST_F(Desk, AFriendHidesWhileAWindowCoversItOrItsWindowLeavesNoRoomAbove) {
    window(2, "Nautilus", {200, 200, 500, 300});
    switchOn();
    const auto strip = strips.back();
    ASSERT_TRUE(strip->shown);

    // The y axis points up: window 7 ends at 100, while the friend stands on the edge at 200 + 300
    // = 500. Being in front is therefore not enough to hide it; the window has to cover it.
    shown.insert(shown.begin(), desktop::ListedWindow{7, 99, 0, {0, 0, 400, 100}, 1});
    classes[7] = "gnome-terminal-server";
    tell({}, true);
    EXPECT_TRUE(strip->shown) << "a window in front, away from the friend";
    frameOf(7) = {0, 0, 1440, 900};
    tell({7});
    EXPECT_FALSE(strip->shown) << "moved to cover it";
    EXPECT_EQ(sittingOn(), std::vector<std::uint32_t>{2}) << "but it stays";
    shown.erase(shown.begin());
    tell({7}, true);
    EXPECT_TRUE(strip->shown) << "out again once it closed";

    frameOf(2) = {200, 600, 500, 300};  // its top at the screen's top
    tell({2});
    EXPECT_FALSE(strip->shown) << "no room above the window";
}

TEST_F(Desk, AFriendStaysShownOnItsStillWindow) {
    window(2, "Thunar", {200, 200, 500, 300});
    dice = 0.6;  // it sits, and sits again
    switchOn();
    queue.advance(3s);
    const auto strip = strips.back();
    ASSERT_TRUE(strip->shown);
    // Readings are taken after 3 seconds, when the landing and the list change caused by showing
    // the strip are past. The strip itself is listed in front of the folder window, so a desk that
    // took it for a covering window would keep hiding and showing its friend.
    const int shownOrHidden = strip->shownOrHidden;
    const int asked = lists + frameQuestions;
    for (int second = 0; second < 5; ++second) {
        queue.advance(1s);
        EXPECT_TRUE(strip->shown) << "shown after " << second + 1 << " s";
    }
    EXPECT_EQ(strip->shownOrHidden, shownOrHidden) << "never hidden and shown again";
    EXPECT_EQ(lists + frameQuestions, asked) << "nothing asked of the windows";
}

TEST_F(Desk, SwitchedOffEveryFriendLeavesAndNothingIsAskedAnyMore) {
    window(2, "Nautilus", {200, 200, 500, 300});
    switchOn();
    const auto strip = strips.back();
    FolderPrefs prefs = store.prefs.get();
    prefs.on = false;
    store.prefs.set(prefs);
    queue.advance(200ms);
    EXPECT_TRUE(desk.friends().empty());
    EXPECT_FALSE(strip->shown);
    const int asked = lists + frameQuestions;
    // The window moves and the change is reported, so the unchanged count shows that the desk no
    // longer reacts, not just that nothing happened.
    frameOf(2) = {260, 150, 500, 300};
    tell({2}, true);
    queue.advance(5s);
    EXPECT_EQ(lists + frameQuestions, asked) << "no window is looked at while off";
}

TEST_F(Desk, AFriendPlaysThereAsksNothingOfStillWindowsAndIsNotDrawnAgainWhileItSitsStill) {
    window(2, "Nautilus", {200, 200, 500, 300});
    dice = 0.6;
    switchOn();
    queue.advance(3s);  // landed, then its first thought (after 2.2 s) sat it down for 6.4 s
    EXPECT_EQ(friendOn(2).walk.state, MeadowWalk::State::sit);
    const int draws = strips.back()->draws;
    queue.advance(2s);
    EXPECT_EQ(strips.back()->draws, draws) << "sitting still on a still window";

    dice = 0.25;
    const int asked = lists + frameQuestions;
    // It sat down at about 2.2 seconds for 6.4, so until roughly 8.6. The 2 seconds above end well
    // before that, and these 5 go past it, where the new dice value makes it walk.
    queue.advance(5s);
    EXPECT_NE(friendOn(2).walk.x, 0.4 * 500) << "up again, it walked off";
    EXPECT_GT(strips.back()->draws, draws);
    EXPECT_EQ(lists + frameQuestions, asked) << "nothing is asked of the windows while none changes";
}

}  // namespace folderdesktest
}  // namespace kettlemoor
