/*
 * Drives a real dashboard window over fixture models and checks its opening, closing, paging,
 * height and button log. The Window struct ties the parts together: the window asks makeView() for
 * its dashboard, which notes the first page, and tests read that list beside the page now on show.
 * Much of the work waits for a later turn, so tests call settle() before they look at its results.
 * The page memory, the character menu and the way to the assistant belong to the whole program, so
 * they are reset or put back around the tests.
 */
#include "Kettlemoor/App/Shell/DashboardWindow.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include "Kettlemoor/App/Buddy/CursorBuddy.hpp"
#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "Kettlemoor/App/Shell/DashboardOpeners.hpp"
#include "Kettlemoor/Cleaner/Clean/CleanerModel.hpp"
#include "Kettlemoor/UI/Components/QARender.hpp"
#include "Kettlemoor/UI/Dashboard/DashboardFixture.hpp"
#include "Kettlemoor/UI/Dashboard/DashboardPet.hpp"
#include "Kettlemoor/UI/Dashboard/SettingsPageStores.hpp"
#include "Support/LastingQueue.hpp"
#include "Support/HostLabels.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Host/HostWidget.hpp"

namespace kettlemoor {
namespace {

using Kind = DashboardPage::Kind;

// The window over the dashboard fixture's models, with a wall clock the test sets; it records
// the first page of every dashboard it makes.
struct Window {
    // The order of the members matters: the window refers to the models above it, and since
    // members are destroyed in reverse, it goes before they do.
    dashtest::Dashboard d;
    dashtest::SettingsPageStores stores;
    dashtest::DashboardPet pet{d.store, *d.settings, d.queue};
    PopoverMemory& memory = PopoverMemory::shared();  // the page switch writes the program's memory
    // In seconds. The window reads it through a callback, so a test can move time on between
    // closing and reopening.
    double now = 1'000'000;
    std::vector<DashboardPage> made;
    // The callbacks capture this, so a Window has to stay where it was made.
    DashboardWindow window{{
        .monitor = d.monitor,
        .memory = memory,
        .queue = d.queue,
        .now = [this] { return now; },
        .makeView = [this](const DashboardPage& first) { return makeView(first); },
        .closeRequest = &marloClosePopover(),  // what pages post before they hand the user elsewhere
    }};

    Window() {
        installLastingQueue();
        // The member is a reference, so this overwrites the shared object itself and wipes the
        // page and closing time an earlier test left there.
        memory = PopoverMemory{};
    }
    ~Window() {
        // Closing leaves deletions for later; settling here runs them while the models the pages
        // refer to still exist.
        window.close();
        settle();
    }

    std::unique_ptr<DashboardView> makeView(const DashboardPage& first) {
        // The length of this list tells how many dashboards were built, its last entry the page
        // the newest one opened on.
        made.push_back(first);
        return std::make_unique<DashboardView>(
            d.monitor, *d.settings, [] {}, first, *d.updater, *d.drift,
            DashboardView::Services{d.speed, d.queue.clock(), d.opener, stores.factory(*d.settings, *d.updater),
                                    [this] { return idleCleaner(); }, &d.customs, &pet.model, &d.security});
    }
    std::shared_ptr<CleanerModel> idleCleaner() {
        CleanerModel::Machine machine;
        // Drops the job instead of running it, so nothing the model sends to the background is
        // carried out during a test.
        machine.background = [](std::function<void()>) {};
        // Two steps: the outer call returns a function, and that one returns the empty list.
        machine.runaways = [] { return [] { return std::vector<RunawayCandidate>{}; }; };
        return std::make_shared<CleanerModel>(std::move(machine), d.store, d.queue);
    }

    // Runs what the window and its pages left for the next turn: rebuilds, fitting, deletions.
    void settle() {
        // One round can leave new work for the next, on the queue or in Qt's event loop, so both
        // are emptied in turn, three times over.
        for (int i = 0; i < 3; ++i) {
            d.queue.runPending();
            QCoreApplication::processEvents();
        }
    }
    void press(Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        // Sends the key straight to the focus widget, so the test does not depend on the desktop
        // making the window active. The window must be open, as there is no widget to ask
        // otherwise.
        QApplication::sendEvent(window.window()->focusWidget(), &event);
        settle();
    }
    // Needs an open window: view() is null once it has closed.
    Kind page() const { return window.view()->page().kind; }
    viewkit::ViewHost& host() { return window.window()->findChild<viewkit::HostWidget*>()->host(); }
};

TEST(DashboardWindow, IsOneOrdinaryWindowTitledWithTheProgramsName) {
    Window w;
    w.window.open();
    w.settle();
    QWidget* first = w.window.window();
    ASSERT_NE(first, nullptr);
    w.window.open();
    EXPECT_EQ(w.window.window(), first);
    // Together with the same pointer, this shows that a second open() rebuilds neither the window
    // nor its dashboard.
    EXPECT_EQ(w.made.size(), 1u);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle().toStdString(), tessel::L("브램블윅"));
    EXPECT_TRUE(first->isWindow());
    EXPECT_FALSE(first->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(first->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(first->width(), 400);
}

TEST(DashboardWindow, TheMonitorSamplesOnlyWhileTheWindowIsOpen) {
    Window w;
    EXPECT_FALSE(w.d.monitor.running());
    w.window.open();
    EXPECT_TRUE(w.d.monitor.running());
    EXPECT_TRUE(w.d.monitor.detailed);
    // No turn of the queue has passed since open(), so the first reading has to be there at once.
    EXPECT_TRUE(w.d.monitor.snapshot.get().has_value()) << "the main page opens with its numbers";
    w.window.close();
    EXPECT_FALSE(w.d.monitor.running());
    EXPECT_FALSE(w.d.monitor.detailed);
    w.window.open();
    EXPECT_TRUE(w.d.monitor.running());
}

TEST(DashboardWindow, ClosesByItsButtonEscapeOnTheMainPageAndACloseRequestAndFreesItsPages) {
    struct Case {
        const char* way;
        std::function<void(Window&)> close;
    };
    const Case cases[] = {
        {"close button", [](Window& w) { w.window.window()->close(); }},
        {"Escape on the main page", [](Window& w) { w.press(Qt::Key_Escape); }},
        {"a page's close request", [](Window&) { marloClosePopover().emit(); }},
    };
    for (const auto& c : cases) {
        Window w;
        w.window.open();
        w.settle();
        // A QPointer becomes null by itself when its widget is deleted, so it can be asked after
        // the window is gone.
        const QPointer<QWidget> shown = w.window.window();
        c.close(w);
        // The state changes at once, before settle(): the window counts as closed and gives up its
        // view, while the widget may last until the queued deletion runs.
        EXPECT_FALSE(w.window.isOpen()) << c.way;
        EXPECT_EQ(w.window.view(), nullptr) << c.way;
        // The closing time is taken from the test's clock; a later reopening is measured from it.
        EXPECT_EQ(w.memory.closedAt, w.now) << c.way;
        w.settle();
        EXPECT_TRUE(shown.isNull()) << c.way << ": the window and its pages are still there";
    }
}

// Takes two presses to close from the settings: the first turns to the main page, the second
// closes from there.
TEST(DashboardWindow, EscapeOnAnotherPageGoesBackAndKeepsTheWindow) {
    Window w;
    w.window.open(DashboardPage{Kind::settings, {}});
    w.settle();
    w.press(Qt::Key_Escape);
    ASSERT_TRUE(w.window.isOpen());
    EXPECT_EQ(w.page(), Kind::main);
    w.press(Qt::Key_Escape);
    EXPECT_FALSE(w.window.isOpen());
}

TEST(DashboardWindow, ReopensOnTheLastPageWithinTheMemorysKeepTime) {
    struct Case {
        double after;
        Kind shown;
    };
    // The limit itself is already too late: 119 seconds after closing the settings come back, at
    // 120 the main page does.
    const Case cases[] = {{0, Kind::settings}, {119, Kind::settings}, {120, Kind::main}, {3600, Kind::main}};
    for (const auto& c : cases) {
        // A fresh Window for each case also clears the memory, so no case sees the page of the one
        // before.
        Window w;
        w.window.open();
        w.window.view()->setPage(DashboardPage{Kind::settings, {}});
        w.window.close();
        w.now += c.after;
        w.window.open();
        // Both checks are needed: the first shows that the dashboard was built on that page, the
        // second that it is still the one on show.
        EXPECT_EQ(w.made.back().kind, c.shown) << c.after << " s after closing";
        EXPECT_EQ(w.page(), c.shown) << c.after << " s after closing";
    }
}

TEST(DashboardWindow, OpensOnAPageAskedForAndAnOpenWindowTurnsToIt) {
    Window w;
    w.window.open(DashboardPage{Kind::assistant, {}});
    EXPECT_EQ(w.made.back().kind, Kind::assistant);
    w.window.open(DashboardPage{Kind::settings, {}});
    // The open window turns to the page with the dashboard it has; a rebuild would have raised the
    // count.
    EXPECT_EQ(w.made.size(), 1u);
    EXPECT_EQ(w.page(), Kind::settings);
    w.window.open();
    EXPECT_EQ(w.page(), Kind::settings) << "opening without a page keeps the one on show";
}

TEST(DashboardWindow, ThePagesWaysToElsewhereCloseItAndTheMailOfAReportDoesNot) {
    struct Case {
        const char* way;
        std::vector<std::string> presses;
        bool staysOpen;
    };
    const Case cases[] = {
        {"the guide's tour start", {"사용법 다시 보기", "말풍선으로 따라 하기"}, false},
        {"the problem report's mail: only the mail link opens", {"문제 보내기", "메일로 보내기"}, true},
    };
    for (const auto& c : cases) {
        Window w;
        w.window.open(DashboardPage{Kind::settings, {}});
        w.settle();
        QARender::fullHeight = true;  // the help rows far down the page within reach
        w.host().setSize({400, 6000});
        for (const auto& label : c.presses) {
            // The Korean labels serve as keys for the translation, so the test presses the right
            // row in another language too. A label that is not found stops the test, as the next
            // press depends on it.
            ASSERT_TRUE(hostlabels::press(w.host(), tessel::L(label))) << c.way << ": " << label;
            // Lets the page handle the press, so that the next label can be there to find.
            w.d.queue.runPending();
        }
        // The flag is not part of the Window, so it is set back by hand before the next case.
        QARender::fullHeight = false;
        EXPECT_EQ(w.window.isOpen(), c.staysOpen) << c.way;
    }
}

TEST(DashboardWindow, TheProgramsOwnDialogsStayInFrontOfIt) {
    Window w;
    w.window.open();
    w.settle();
    QMessageBox question;
    question.setText("지울까요?");
    // The box gets no parent here, so the link checked below has to come from the program. Showing
    // it also creates the native window, without which windowHandle() is null.
    question.show();
    ASSERT_NE(question.windowHandle(), nullptr);
    // The transient parent is what tells a window manager to keep the dialog above that window.
    EXPECT_EQ(question.windowHandle()->transientParent(), w.window.window()->windowHandle());
    question.hide();
}

TEST(DashboardWindow, FollowsThePageOnShowInHeight) {
    Window w;
    w.window.open();
    w.settle();
    const int main = w.window.window()->height();
    w.window.view()->setPage(DashboardPage{Kind::security, {}});
    w.settle();
    // Makes sure the two pages differ in height; otherwise the next check could pass without the
    // window having followed.
    EXPECT_NE(w.window.window()->height(), main);
    EXPECT_EQ(w.window.window()->height(),
              w.window.window()->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)->sizeHint().height());
}

// The test runs click where the window logs its buttons on the screen: the log follows the window
// when the window manager places or moves it, though the page does not change.
TEST(DashboardWindow, LogsItsButtonsWhereTheyAreOnTheScreenAfterTheWindowMoves) {
    // Declared before the Window, so it outlives it: lines logged while the window closes still
    // have a place to go. The destructor then takes the hook away, because it points into this
    // object.
    struct Log {
        std::vector<std::string> lines;
        Log() {
            HotspotPanel::qaLog = [this](std::string_view line) { lines.emplace_back(line); };
        }
        ~Log() { HotspotPanel::qaLog = nullptr; }
    } log;
    // Where the last logged page puts the button, as "x y".
    const auto place = [&log](const std::string& label) {
        std::string found;
        for (const std::string& line : log.lines) {
            // Such a line starts the listing of a page, so a position from an earlier page is
            // forgotten.
            if (line == "dash page") found.clear();
            std::istringstream in(line);
            // The fields are split at spaces, with the label last. A line "dash button 10 20 80 30
            // 0 설정" gives the place "10 20" for 설정.
            std::string dash, button, x, y, width, height, value;
            in >> dash >> button >> x >> y >> width >> height >> value;
            std::string rest;
            // Takes the whole remainder, since a label may contain spaces. It keeps the space in
            // front, which is why the comparison adds one.
            std::getline(in, rest);
            if (button == "button" && rest == " " + label) found = x + " " + y;
        }
        return found;
    };
    Window w;
    w.window.open();
    w.settle();
    const std::string label = tessel::L("설정");
    const QPoint at = w.window.window()->pos();
    const std::string before = place(label);
    ASSERT_FALSE(before.empty()) << "the main page's settings tile is not logged";

    w.window.window()->move(at + QPoint(30, 40));
    w.settle();
    std::istringstream in(before);
    int x = 0, y = 0;
    in >> x >> y;
    // The button has to shift by exactly the window's move: from "10 20" to "40 60".
    EXPECT_EQ(place(label), std::to_string(x + 30) + " " + std::to_string(y + 40));
}

// The production wiring: after the launch's install, the character menu's last item and the quick
// ask's way to the assistant both reach the window.
TEST(DashboardOpeners, EveryOpenerIsAssignedAtLaunchAndReachesTheWindow) {
    Window w;
    auto& menu = FriendMenu::services();
    // The menu's services and the assistant's opener outlive this test. Copies are kept and put
    // back at the end, so that no later test calls into a window that is gone.
    const auto before = menu;
    const auto assistantBefore = CursorBuddy::shared().openAssistant;
    // The menu now defers its work to the fixture's queue, which settle() runs after the item is
    // triggered.
    menu.queue = &w.d.queue;
    DashboardOpeners::install(w.window);

    ASSERT_TRUE(menu.openSettings);
    const std::unique_ptr<QMenu> built(FriendMenu::build({}));
    QAction* last = built->actions().back();
    EXPECT_EQ(last->text().toStdString(), tessel::L("설정 열기"));
    last->trigger();
    w.settle();
    ASSERT_TRUE(w.window.isOpen());
    EXPECT_EQ(w.page(), Kind::main);

    ASSERT_TRUE(CursorBuddy::shared().openAssistant);
    CursorBuddy::shared().openAssistant();
    // No settle() in between: the window is open already, so it turns to the assistant at once.
    EXPECT_EQ(w.page(), Kind::assistant);

    menu = before;
    CursorBuddy::shared().openAssistant = assistantBefore;
}

}  // namespace
}  // namespace kettlemoor
