/*
 * Drives the tray icon's controller without a tray: clicks open the popover or the menu, and
 * sleep, session and close signals are raised by hand. Item hands the controller an environment
 * whose callbacks count into Item's own fields, so a test acts through c() and then reads the
 * counters, the memory or the windows. Animation time passes as the manual queue is advanced,
 * while the time of a close comes from the field now. The holdOpen flag is static and shared by
 * all controllers, so Item clears it when it ends.
 */
#include "Kettlemoor/App/Shell/StatusItemController.hpp"

#include <chrono>
#include <memory>
#include <vector>

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSystemTrayIcon>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include "Kettlemoor/Metrics/Samplers/SystemMonitor.hpp"
#include "Platform/ManualQueue.hpp"
#include "Kettlemoor/App/StatusMenu/StatusMenuTestSupport.hpp"
#include "Support/QtTestApp.hpp"

namespace kettlemoor {
namespace {

using namespace std::chrono_literals;

// Blank pixels are enough, since the tests look at the index of a frame and not at its picture.
SpriteImagePtr frame() {
    return SpriteImage::bitmaps(34, 20, {*tessel::RGBAImage::blank(34, 20)});
}

// Samples the running system, with the disk read at once instead of on the worker pool.
MetricsSources onThisThread() {
    MetricsSources sources;
    sources.background = [](std::function<void()> work) { work(); };
    return sources;
}

// A controller over a manual queue, with counters for what it reaches outside itself.
struct Item {
    // Comes first because the widgets further down cannot be made without an application object.
    QApplication& app = qtTestApp();
    testing::Stores stores;
    platform::ManualQueue queue;
    SystemMonitor monitor{1.0, queue, onThisThread()};
    PopoverMemory memory;
    std::int64_t flows = 0;
    QWidget colorPanel;
    std::vector<DashboardPage> dashboards;
    int runawayStarts = 0, runawayStops = 0, activityMonitors = 0, recents = 0, quits = 0;
    double now = 1'000'000;
    platform::Signal<> closeRequest, screensDidSleep, screensDidWake, systemWillSleep, systemDidWake,
        sessionDidResign, sessionDidBecome;
    // Comes last because environment() hands out references and pointers to the members above,
    // which must be built by then. It is also destroyed first, while everything it refers to still
    // exists.
    std::unique_ptr<StatusItemController> controller = std::make_unique<StatusItemController>(monitor, stores.settings, environment());

    StatusItemController::Environment environment() {
        // Designated initialisers must follow the order in which Environment declares its fields,
        // so a new field goes in at its own place and not simply at the end.
        return {
            .queue = queue,
            .memory = memory,
            .makeDashboard =
                [this](const DashboardPage& page) {
                    // One entry for each dashboard built, so the size of the list tells how often
                    // that happened and its last entry which page was asked for.
                    dashboards.push_back(page);
                    return new QLabel("dashboard");
                },
            .permissionFlows = [this] { return flows; },
            .colorPanel = [this] { return &colorPanel; },
            .startRunaway = [this] { ++runawayStarts; },
            .stopRunaway = [this] { ++runawayStops; },
            .openActivityMonitor = [this] { ++activityMonitors; },
            .openRecentLog = [this] { ++recents; },
            .desktopItems = [] { return std::vector<QAction*>{new QAction("커서 친구"), new QAction("바탕화면 러그")}; },
            .quit = [this] { ++quits; },
            .now = [this] { return now; },
            .frameDuration = [](const PoseFilter&, double) { return 0.2; },
            .closeRequest = &closeRequest,
            .screensDidSleep = &screensDidSleep,
            .screensDidWake = &screensDidWake,
            .systemWillSleep = &systemWillSleep,
            .systemDidWake = &systemDidWake,
            .sessionDidResign = &sessionDidResign,
            .sessionDidBecome = &sessionDidBecome,
        };
    }

    StatusItemController& c() { return *controller; }
    ~Item() { StatusItemController::holdOpen = false; }
};

TEST(StatusItemController, LeftClicksToggleThePopoverAndRightOrControlClicksOpenTheMenu) {
    Item item;
    item.c().buttonClicked(Qt::LeftButton, Qt::NoModifier);
    ASSERT_TRUE(item.c().popoverShown());
    // Detailed sampling follows the popover: on while it is shown, off again once it closes.
    EXPECT_TRUE(item.monitor.detailed);

    item.c().buttonClicked(Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(item.c().popoverShown());
    EXPECT_FALSE(item.monitor.detailed);
    item.c().buttonClicked(Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(item.c().popoverShown());
    EXPECT_EQ(item.dashboards.size(), 2u) << "every opening builds a fresh dashboard";

    struct Case { const char* name; Qt::MouseButton button; Qt::KeyboardModifiers modifiers; };
    const Case cases[] = {{"right click", Qt::RightButton, Qt::NoModifier},
                          {"control click", Qt::LeftButton, Qt::ControlModifier}};
    for (const auto& c : cases) {
        // The popover is put up before each click, so the checks show that opening the menu also
        // closes it.
        item.c().showPopover();
        item.c().buttonClicked(c.button, c.modifiers);
        EXPECT_FALSE(item.c().popoverShown()) << c.name;
        EXPECT_TRUE(item.c().menu().isVisible()) << c.name;
        item.c().menu().hide();
    }
}

TEST(StatusItemController, ThePopoverStartsOnTheRequestedOrTheRememberedPage) {
    Item item;
    const DashboardPage settings{DashboardPage::Kind::settings, ""};
    const DashboardPage pet{DashboardPage::Kind::pet, ""};
    item.memory.page = settings;
    // Ten seconds ago is well within the 120 that the memory keeps by default, so the stored page
    // still counts.
    item.memory.closedAt = item.now - 10;
    item.c().showPopover();
    ASSERT_EQ(item.dashboards.size(), 1u);
    EXPECT_EQ(item.dashboards.back(), settings);

    item.c().showPopover(pet);  // a page asked for while shown changes nothing
    EXPECT_EQ(item.dashboards.size(), 1u);

    item.c().closePopover();
    // Closing stamps the memory with the environment's time, from which the next opening works out
    // how old it is.
    EXPECT_EQ(item.memory.closedAt, item.now);
    // The page asked for wins over the remembered one, although the memory is zero seconds old
    // here.
    item.c().showPopover(pet);
    EXPECT_EQ(item.dashboards.back(), pet);
}

TEST(StatusItemController, ThePopoverStaysOpenWhileSomethingOfTheProgramNeedsIt) {
    struct Case {
        const char* name;
        bool colorPanel, modal, holdOpen;
        std::int64_t flows;
        bool closes;
    };
    // Each row after the first sets a single reason, which shows that any one of them is enough to
    // keep the popover open. The first row shows that without a reason it may close.
    const Case cases[] = {
        {"nothing", false, false, false, 0, true},      {"colour panel", true, false, false, 0, false},
        {"modal window", false, true, false, 0, false}, {"held open", false, false, true, 0, false},
        {"permission flow", false, false, false, 1, false},
    };
    for (const auto& c : cases) {
        // A new controller and new flags for every row, so no reason carries over into the next.
        Item item;
        item.c().showPopover();
        item.colorPanel.setVisible(c.colorPanel);
        QDialog modal;
        if (c.modal) {
            modal.setModal(true);
            modal.show();
        }
        StatusItemController::holdOpen = c.holdOpen;
        item.flows = c.flows;
        EXPECT_EQ(item.c().popoverShouldClose(), c.closes) << c.name;
        modal.hide();
    }
}

TEST(StatusItemController, ClosingDuringAPermissionFlowClosesAtOnceAndRemembersIt) {
    Item item;
    item.c().showPopover();
    item.flows = 1;
    item.colorPanel.show();
    // An open colour panel or a running flow makes popoverShouldClose answer no, but an explicit
    // close does not ask. It takes the colour panel down too, and notes that a flow was running.
    item.c().closePopover();
    EXPECT_FALSE(item.c().popoverShown());
    EXPECT_TRUE(item.c().closedDuringFlow());
    EXPECT_FALSE(item.colorPanel.isVisible());

    Item held;
    held.c().showPopover();
    StatusItemController::holdOpen = true;
    held.c().closePopover();  // an explicit close lets go of the hold first
    EXPECT_FALSE(held.c().popoverShown());
    // The hold alone does not count as a flow, so this close is not remembered as one made during
    // it.
    EXPECT_FALSE(held.c().closedDuringFlow());
    EXPECT_FALSE(StatusItemController::holdOpen);
}

TEST(StatusItemController, ACloseRequestClosesThePopover) {
    Item item;
    item.c().showPopover();
    item.closeRequest.emit();
    EXPECT_FALSE(item.c().popoverShown());
    // The handling of window layers is installed with the popover and has to go with it.
    EXPECT_FALSE(item.c().layeringInstalled());
}

TEST(StatusItemController, OtherWindowsOfTheProgramLowerThePopoverAndItsOwnRaiseIt) {
    Item item;
    item.c().showPopover();
    // A widget has a window handle only once its native window exists, so the popover must be
    // shown before this.
    QWindow* popover = item.c().popover()->windowHandle();
    ASSERT_NE(popover, nullptr);
    ASSERT_TRUE(item.c().layeringInstalled());
    EXPECT_TRUE(popover->flags().testFlag(Qt::WindowStaysOnTopHint));

    // This window has no parent, so it belongs to the program but not to the popover, and using it
    // drops the popover from the top.
    QWidget other;
    other.show();
    item.c().windowWasUsed(other.windowHandle());
    EXPECT_FALSE(popover->flags().testFlag(Qt::WindowStaysOnTopHint));

    // With the popover as its parent, the dialog's window gets the popover's window as its
    // transient parent. That link is what marks the sheet as the popover's own, so it is asserted
    // before the sheet is used.
    QDialog sheet(item.c().popover());
    sheet.show();
    ASSERT_EQ(sheet.windowHandle()->transientParent(), popover);
    item.c().windowWasUsed(sheet.windowHandle());
    EXPECT_TRUE(popover->flags().testFlag(Qt::WindowStaysOnTopHint));

    // Both hooks can be empty, so they are checked before being called. They change the same
    // window flag as the window use above.
    ASSERT_TRUE(PopoverLayer::lower && PopoverLayer::restore);
    PopoverLayer::lower();
    EXPECT_FALSE(popover->flags().testFlag(Qt::WindowStaysOnTopHint));
    PopoverLayer::restore();
    EXPECT_TRUE(popover->flags().testFlag(Qt::WindowStaysOnTopHint));
    sheet.hide();
}

// Sends the press to the native window and not to the widget, as one from the window system
// arrives. The widget must have been shown, or it has no window handle to send to.
void pressIn(QWidget& widget) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget.windowHandle(), &press);
}

TEST(StatusItemController, AClickOutsideClosesThePopoverUnlessItIsHeldOpen) {
    Item item;
    QWidget other;
    other.show();

    item.c().showPopover();
    StatusItemController::holdOpen = true;
    pressIn(other);
    ASSERT_TRUE(item.c().popoverShown());
    // Under the hold, a press outside still lowers the popover although it does not close it.
    EXPECT_FALSE(item.c().popover()->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));

    pressIn(*item.c().popover());
    EXPECT_TRUE(item.c().popoverShown());
    EXPECT_TRUE(item.c().popover()->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));

    // The same press as before now closes the popover, so the hold was the only thing that kept it
    // open.
    StatusItemController::holdOpen = false;
    pressIn(other);
    EXPECT_FALSE(item.c().popoverShown());
}

TEST(StatusItemController, SleepStopsTheSpriteTheMonitorAndTheRunawayTracker) {
    using Signal = platform::Signal<> Item::*;
    struct Case { const char* name; Signal sleep; Signal wake; };
    // The signals are named by pointers to members, so each row can pick its pair out of the Item
    // made for it.
    const Case cases[] = {
        {"displays", &Item::screensDidSleep, &Item::screensDidWake},
        {"machine", &Item::systemWillSleep, &Item::systemDidWake},
        {"session", &Item::sessionDidResign, &Item::sessionDidBecome},
    };
    for (const auto& c : cases) {
        Item item;
        item.c().setFrames({frame(), frame(), frame()}, false);
        ASSERT_TRUE(item.monitor.running()) << c.name;
        ASSERT_TRUE(item.c().frameTimerRunning()) << c.name;

        (item.*c.sleep).emit();
        EXPECT_TRUE(item.c().paused()) << c.name;
        EXPECT_FALSE(item.monitor.running()) << c.name;
        EXPECT_FALSE(item.c().frameTimerRunning()) << c.name;
        EXPECT_EQ(item.runawayStops, 1) << c.name;
        // At 0.2 s a frame, one second would make five steps and leave three frames at index 2, so
        // an index of 0 shows that none was made.
        item.queue.advance(1s);
        EXPECT_EQ(item.c().frameIndex(), 0) << c.name;

        (item.*c.wake).emit();
        EXPECT_TRUE(item.monitor.running()) << c.name;
        EXPECT_TRUE(item.c().frameTimerRunning()) << c.name;
        EXPECT_EQ(item.runawayStarts, 2) << c.name;  // once when made, once on waking
        // Waking started the monitor again, so it is stopped before the Item ends.
        item.monitor.stop();
    }
}

TEST(StatusItemController, FramesAdvanceAtTheirDurationAndWrapAround) {
    Item item;
    item.c().setFrames({frame(), frame(), frame()}, false);
    // One duration of 0.2 s moves from frame 0 to 1; the 400 ms after it make two more steps, to 2
    // and back round to 0.
    item.queue.advance(200ms);
    EXPECT_EQ(item.c().frameIndex(), 1);
    item.queue.advance(400ms);
    EXPECT_EQ(item.c().frameIndex(), 0);
    item.monitor.stop();
}

TEST(StatusItemController, TheMenuShowsAndFlipsTheStoredQuietMode) {
    Item item;
    // Written straight to the store, past the controller, so a tick in the menu proves that the
    // value is read when the menu is shown.
    item.stores.defaults->set("quiet.mode", true);
    item.c().showMenu();
    EXPECT_TRUE(item.c().quietItem().isChecked());
    item.c().menu().hide();

    // Triggering the item turns the stored true into false. Calling menuQuiet further down turns
    // it back, so both ways work from the stored value.
    item.c().quietItem().trigger();
    EXPECT_EQ(item.stores.defaults->boolean("quiet.mode"), false);
    item.c().showMenu();
    EXPECT_FALSE(item.c().quietItem().isChecked());
    item.c().menu().hide();
    item.c().menuQuiet();
    EXPECT_EQ(item.stores.defaults->boolean("quiet.mode"), true);
}

TEST(StatusItemController, TheDesktopSubmenuIsFilledAfreshEachTimeItOpens) {
    Item item;
    for (int opening = 0; opening < 2; ++opening) {
        item.c().menuNeedsUpdate(&item.c().desktopMenu());
        // Every filling gets two new actions, so a second opening that kept the old ones would
        // count four.
        ASSERT_EQ(item.c().desktopMenu().actions().size(), 2) << opening;
        EXPECT_EQ(item.c().desktopMenu().actions()[1]->text(), "바탕화면 러그");
    }
    const auto before = item.c().menu().actions().size();
    // The main menu can be passed to the same method, which must leave its entries as they are.
    item.c().menuNeedsUpdate(&item.c().menu());
    EXPECT_EQ(item.c().menu().actions().size(), before);
}

TEST(StatusItemController, WorksWithoutASystemTray) {
    Item item;
    // This holds only where the test runs without a tray, which is the condition the rest of the
    // test is about.
    EXPECT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    EXPECT_FALSE(item.c().statusItem().icon().isNull());
    item.c().buttonClicked(Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(item.c().popoverShown());
    item.c().menuRecent();
    item.c().menuOpenActivityMonitor();
    item.c().menuQuit();
    EXPECT_EQ(item.recents + item.activityMonitors + item.quits, 3);
    // The controller has to let go of an open popover by itself, with the queue, memory and
    // signals it was given still in place.
    item.controller.reset();  // with the popover open
}

}  // namespace
}  // namespace kettlemoor
