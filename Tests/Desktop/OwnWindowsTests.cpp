/*
 * Shows real Qt widgets of several kinds and checks which of them desktop::ownWindows lists, which
 * ownWindowAt finds at a point and when ownWindowsChanged fires. Expected frames go through the
 * shared screen space first, because the functions under test answer in global coordinates with y
 * pointing up. The tests need the Qt application from qtTestApp before they make a widget. Windows
 * are shown, moved, hidden, deleted and given new flags, so that a list kept from an earlier call
 * would show up as a wrong answer.
 */
#include "Desktop/Windows/OwnWindows.hpp"

#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>
#include <memory>

#include "Desktop/Screens.hpp"
#include "Support/QtTestApp.hpp"

namespace {

// frameGeometry includes the decorations and has its origin at the top left with y pointing down;
// toGlobal turns it into the form that ownWindows returns.
desktop::Rect globalFrame(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    return desktop::Screens::shared().space().toGlobal(
        desktop::Rect{double(frame.x()), double(frame.y()), double(frame.width()), double(frame.height())});
}

// Compares the whole frame as it is now, so a window listed at an old place or size counts as not
// listed.
bool listed(const QWidget& window) {
    const auto frames = desktop::ownWindows();
    return std::find(frames.begin(), frames.end(), globalFrame(window)) != frames.end();
}

}  // namespace

// The windows the user works in are listed (and told of as they change); the character's panels,
// bubbles and menus are not.
TEST(OwnWindows, TheWindowsTheUserWorksInAreListedAndToldOfAsTheyChange) {
    qtTestApp();
    struct Case {
        const char* name;
        Qt::WindowFlags flags;
        bool worked;
    };
    const Case cases[] = {
        {"a normal window (the dashboard)", Qt::Window, true},
        {"a dialog (a file dialog, a message box)", Qt::Dialog, true},
        {"a titled tool window (lunch, nearby, chat)", Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint, true},
        {"a frameless panel (a bubble)", Qt::Tool | Qt::FramelessWindowHint, false},
        {"an overlay above all", Qt::Tool | Qt::X11BypassWindowManagerHint, false},
        {"a menu", Qt::Popup, false},
    };
    int told = 0;
    // The callback writes to told by reference, so told is declared first and outlives the
    // connection.
    const auto heard = desktop::ownWindowsChanged().connect([&] { ++told; });
    for (const auto& c : cases) {
        auto window = std::make_unique<QWidget>(nullptr, c.flags);
        window->setGeometry(130, 140, 220, 160);
        // Cleared after the geometry is set, so only what showing the window brings about is
        // counted.
        told = 0;
        window->show();
        // No events are processed between show() and these checks, so the list and the signal must
        // already be right when show() returns.
        EXPECT_EQ(desktop::worksIn(*window), c.worked) << c.name;
        EXPECT_EQ(listed(*window), c.worked) << c.name;
        EXPECT_EQ(told > 0, c.worked) << c.name << ": told as it is shown";
        told = 0;
        window->move(150, 170);
        // Lets Qt deliver what the move has queued before the count is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(told > 0, c.worked) << c.name << ": told as it moves";
        EXPECT_EQ(listed(*window), c.worked) << c.name << ": listed where it moved to";

        told = 0;
        window->hide();
        // As with showing, hiding must take effect before hide() returns.
        EXPECT_FALSE(listed(*window)) << c.name << ": not once hidden";
        EXPECT_EQ(told > 0, c.worked) << c.name << ": told as it is hidden";
    }
}

TEST(OwnWindows, TheWindowAtAPointIsTheShownOneThere) {
    qtTestApp();
    QWidget window(nullptr, Qt::Tool | Qt::WindowTitleHint);
    window.setGeometry(300, 200, 200, 100);
    window.show();
    QCoreApplication::processEvents();
    // Read after the events of showing are processed, so that the test uses the frame the window
    // has ended up with.
    const desktop::Rect frame = globalFrame(window);
    const desktop::Point inside{frame.midX(), frame.midY()};
    EXPECT_EQ(desktop::ownWindowAt(inside), frame);
    EXPECT_EQ(desktop::ownWindowAt({frame.maxX() + 5, frame.midY()}), std::nullopt) << "beside it";
    window.hide();
    EXPECT_EQ(desktop::ownWindowAt(inside), std::nullopt) << "once it is hidden";
}

// A frameless window counted as worked in (a sticky note, always on top) is listed and found at a
// point by what it shows, its shadow's margin left out; another frameless panel still is not.
TEST(OwnWindows, ACountedFramelessWindowIsListedLessItsMargin) {
    qtTestApp();
    QWidget note(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Counted before it is first shown, so the note is already known when the signal for showing
    // it comes.
    desktop::countAsWorkedIn(note, 8);
    note.setGeometry(300, 200, 216, 216);
    int told = 0;
    const auto heard = desktop::ownWindowsChanged().connect([&] { ++told; });
    note.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(desktop::worksIn(note));
    EXPECT_GT(told, 0) << "told as it is shown";
    const desktop::Rect whole = globalFrame(note);
    // The margin of 8 comes off each side, so a frame of 216 by 216 leaves 200 by 200, moved in by
    // 8.
    const desktop::Rect shown{whole.x + 8, whole.y + 8, whole.width - 16, whole.height - 16};
    const auto frames = desktop::ownWindows();
    EXPECT_NE(std::find(frames.begin(), frames.end(), shown), frames.end()) << "listed as what it shows";
    EXPECT_EQ(desktop::ownWindowAt({shown.midX(), shown.midY()}), shown);
    // 3 points from the left edge lies inside the frame but within the margin of 8, so the note is
    // not found there.
    EXPECT_EQ(desktop::ownWindowAt({whole.minX() + 3, whole.midY()}), std::nullopt) << "on its shadow";

    // The panel is frameless like the note but was never passed to countAsWorkedIn, and that call
    // is what makes the difference.
    QWidget panel(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    panel.setGeometry(600, 200, 100, 100);
    panel.show();
    EXPECT_FALSE(listed(panel)) << "a panel not counted";
    note.hide();
    EXPECT_EQ(desktop::ownWindowAt({shown.midX(), shown.midY()}), std::nullopt) << "once it is hidden";
}

// The list is kept between calls: a window made after it was read, one deleted while shown and
// one whose kind changes must still be seen as they are now.
TEST(OwnWindows, TheKeptListFollowsWindowsMadeDeletedAndRetyped) {
    qtTestApp();
    (void)desktop::ownWindows();  // read once before the window is made

    auto later = std::make_unique<QWidget>(nullptr, Qt::Window);
    later->setGeometry(120, 110, 200, 150);
    later->show();
    EXPECT_TRUE(listed(*later)) << "a window made after the list was read";
    // The frame is kept by value, as the widget can no longer be asked once it is deleted.
    const desktop::Rect frame = globalFrame(*later);
    // Deleted without a hide() first, so the list must not keep a pointer to it or its old frame.
    later.reset();
    const auto frames = desktop::ownWindows();
    EXPECT_EQ(std::find(frames.begin(), frames.end(), frame), frames.end()) << "a shown window deleted";
    EXPECT_EQ(desktop::ownWindowAt({frame.midX(), frame.midY()}), std::nullopt);

    QWidget panel(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    panel.setGeometry(320, 210, 180, 120);
    panel.show();
    EXPECT_FALSE(listed(panel));
    panel.setWindowFlags(Qt::Tool | Qt::WindowTitleHint);
    // setWindowFlags hides a widget that is shown, so it has to be shown again after each change
    // of flags.
    panel.show();
    EXPECT_TRUE(listed(panel)) << "a panel that became a titled tool window";
    panel.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    panel.show();
    EXPECT_FALSE(listed(panel)) << "and back";
}
