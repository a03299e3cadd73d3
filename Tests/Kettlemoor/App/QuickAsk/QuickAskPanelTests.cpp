/*
 * Checks when the quick ask's panel opens, moves, follows its character and closes. Each case
 * builds a quickask::Rig, opens the panel with toggle, then changes the rig's head, lift or
 * pointer or sends a press, and lets the manual queue run before looking at shown. Presses arrive
 * by two paths: those in other programs through the rig's pressAnywhere, those in this program as
 * Qt mouse events sent to a QWindow. Qt has to be set up before a test makes its own widgets, so
 * such tests call qtTestApp first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include "Desktop/Windows/OverlayWindow.hpp"
#include "Kettlemoor/App/QuickAsk/FriendQuickAsk.hpp"
#include "Kettlemoor/UI/Focus/FirstClickHost.hpp"
#include "QuickAskRig.hpp"

using namespace std::chrono_literals;
using desktop::Point;
using kettlemoor::FriendQuickAsk;
using Chip = FriendQuickAsk::Chip;

namespace {

// Delivers the press to the native window directly, before sendEvent returns, so the widget need
// not be shown. The window must exist: callers make sure of it with winId or by opening the panel.
void press(QWindow* window) {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}

}  // namespace

TEST(QuickAskPanel, ToggleClosesForTheSameCharacterAndMovesOverForAnother) {
    qtTestApp();
    QWidget first, second;
    using Key = std::optional<FriendQuickAsk::Key>;
    struct Case {
        const char* what;
        QWidget* owner;
        Key key;
        bool shown;
    };
    // A key holds either a number or a string, so the number 1 and the string "1" are different
    // keys and the panel moves over between them.
    const Key one = FriendQuickAsk::Key{std::size_t{1}};
    const Case cases[] = {
        {"same window and key", &first, one, false},
        {"same window, another key", &first, FriendQuickAsk::Key{std::size_t{2}}, true},
        {"same window, a key of another kind", &first, FriendQuickAsk::Key{std::string("1")}, true},
        {"same window, no key", &first, std::nullopt, true},
        {"another window, same key", &second, one, true},
        {"no window, same key", nullptr, one, true},
    };
    for (const auto& c : cases) {
        quickask::Rig rig;
        rig.store.toggle(&first, one, rig.anchor());
        ASSERT_TRUE(rig.store.shown()) << c.what;
        // Gives the second toggle an answer to clear or to keep, and brings the turn to 1.
        rig.store.ask(Chip::cheer);
        // Kept only to compare addresses: the second toggle must reuse this panel, whether it
        // closes or moves over.
        const auto* panel = rig.store.panel();
        rig.store.toggle(c.owner, c.key, rig.anchor());
        EXPECT_EQ(rig.store.shown(), c.shown) << c.what;
        EXPECT_EQ(rig.store.panel(), panel) << c.what << ": one panel serves every character";
        if (c.shown) {
            EXPECT_EQ(rig.store.key(), c.key) << c.what;
            EXPECT_FALSE(rig.store.answer().has_value()) << c.what << ": a fresh show greets again";
            EXPECT_EQ(rig.store.card(), kettlemoor::PoseCard::wave) << c.what;
            EXPECT_EQ(rig.store.turn(), 1) << c.what << ": the turn is kept";
        } else {
            EXPECT_TRUE(rig.store.answer().has_value()) << c.what << ": closing keeps the answer";
        }
    }
}

TEST(QuickAskPanel, WithoutOwnerOrKeyToggleClosesAndAfterCloseItShowsAgain) {
    quickask::Rig rig;
    // No owner and no key still count as a character of their own: the next identical toggle
    // matches this one and closes the panel.
    rig.store.toggle(nullptr, std::nullopt, rig.anchor());
    EXPECT_TRUE(rig.store.shown());
    rig.store.toggle(nullptr, std::nullopt, rig.anchor());
    EXPECT_FALSE(rig.store.shown());
    rig.store.close();  // harmless when hidden
    rig.store.toggle(nullptr, std::nullopt, rig.anchor());
    EXPECT_TRUE(rig.store.shown());
    EXPECT_EQ(rig.hosted, 2) << "every show puts in a fresh view";
}

TEST(QuickAskPanel, StandsAboveTheHeadRaisedOverTheFocusBubbleAndFollows) {
    quickask::Rig rig;
    rig.lift = 90;
    rig.store.toggle(nullptr, std::nullopt, rig.anchor());
    const auto frame = rig.store.panel()->frame();
    EXPECT_EQ(frame.size(), (desktop::Size{300, 120}));
    // Centred on the head at x 700: 700 - 300 / 2 = 550. The bottom edge lies 4 below the head
    // plus the lift: 400 + 90 - 4 = 486. After the move the same sums give 200 - 150 = 50 and 300
    // + 0 - 4 = 296.
    EXPECT_EQ(frame.origin(), (Point{550, 486}));
    rig.head = Point{200, 300};
    rig.lift = 0;
    // The panel follows on a timer, so the new head and lift take effect only once the queue has
    // moved on.
    rig.queue.advance(50ms);
    EXPECT_EQ(rig.store.panel()->frame().origin(), (Point{50, 296}));
}

TEST(QuickAskPanel, ClosesOnceItsCharacterIsGone) {
    quickask::Rig rig;
    rig.store.toggle(nullptr, std::nullopt, rig.anchor());
    // An anchor that answers with no point means that the character has gone.
    rig.head.reset();
    rig.queue.advance(50ms);
    EXPECT_FALSE(rig.store.shown());
    EXPECT_EQ(rig.queue.scheduledCount(), 0u) << "no timer is left running";
}

TEST(QuickAskPanel, EveryLeftOrRightPressInAnotherProgramClosesItAtOnce) {
    struct Case {
        const char* what;
        int button;
        bool overProgram;
        bool shown;
    };
    // Buttons are numbered 1 for left, 2 for middle and 3 for right. A press over this program is
    // left alone on this path, since it also arrives as a Qt event.
    const Case cases[] = {
        {"left press elsewhere", 1, false, false},
        {"right press elsewhere", 3, false, false},
        {"middle press elsewhere", 2, false, true},
        {"press over this program", 1, true, true},
    };
    for (const auto& c : cases) {
        quickask::Rig rig;
        rig.store.toggle(nullptr, std::nullopt, rig.anchor());
        ASSERT_TRUE(rig.pressAnywhere) << c.what;
        rig.overProgram = c.overProgram;
        rig.pressAnywhere(c.button);  // reported as it happens, however short
        rig.queue.runPending();
        EXPECT_EQ(rig.store.shown(), c.shown) << c.what;
        // Closing lets go of the token from the rig's watchPresses, whose deleter clears
        // pressAnywhere. A shared_ptr made with a deleter runs it even when the pointer it holds
        // is null.
        EXPECT_EQ(rig.pressAnywhere != nullptr, c.shown) << c.what << ": the desktop is watched only while open";
    }
}

TEST(QuickAskPanel, APressInThisProgramClosesItUnlessOnThePanelOrTheOwner) {
    qtTestApp();
    QWidget owner, other;
    owner.resize(40, 40);
    other.resize(40, 40);
    // Asking for the id makes Qt create the native window, without which windowHandle would be
    // null for a widget that was never shown.
    owner.winId();
    other.winId();
    struct Case {
        const char* what;
        QWindow* window;
        bool shown;
    };
    // The owner is spared so that a press on the character does not close the panel before the
    // character's own handling can toggle it.
    for (const auto& c : {Case{"another window", other.windowHandle(), false}, Case{"the owner", owner.windowHandle(), true}}) {
        quickask::Rig rig;
        rig.store.toggle(&owner, std::nullopt, rig.anchor());
        press(c.window);
        rig.queue.runPending();
        EXPECT_EQ(rig.store.shown(), c.shown) << c.what;
    }
    // Tested apart from the table because the panel's window exists only once toggle has opened
    // it.
    quickask::Rig rig;
    rig.store.toggle(&owner, std::nullopt, rig.anchor());
    QWidget* panel = rig.store.panel()->window();
    ASSERT_NE(panel, nullptr);
    press(panel->windowHandle());
    rig.queue.runPending();
    EXPECT_TRUE(rig.store.shown()) << "the panel itself";
}
