/*
 * Opens, minimises, closes and reopens chat windows through FriendChatPanels, and asks Qt which
 * top-level windows really exist. The fixture builds the chain the panels work over, from the
 * settings store and the bus through the hub to the photo transfer. A closed window is deleted
 * only when Qt delivers the posted deletion, so the helpers deliver those before they look. The
 * tests cover reuse of windows, unread marks, titles, and drops and pastes handed on to the chat.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>

#include "Kettlemoor/Services/Draws/Lunch.hpp"
#include "Kettlemoor/Social/Photo/PhotoTransfer.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/UI/Photo/FriendChatPanel.hpp"
#include "Kettlemoor/UI/Photo/FriendChatPanels.hpp"
#include "Kettlemoor/UI/Photo/FriendPhotoHub.hpp"
#include "Kettlemoor/UI/Photo/SocialChat.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Platform/WorkerPool.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Host/HostWidget.hpp"

namespace kettlemoor {
namespace {

// "f" is online with a program that takes photos, "g" is paired but offline.
class FriendChatPanelsTest : public testing::Test {
protected:
    FriendChatPanelsTest() {
        // Qt widgets need a running application object, so it is set up before a test opens the
        // first window.
        qtTestApp();
        bus.friends.set({{"f", "초코", {}, OfficeStatus::working, 0}, {"g", "보리", {}, OfficeStatus::off, 0}});
        bus.online.set({"f"});
        // Only "f" gets a version entry; "g" has neither that nor an online mark, which makes it
        // the friend whose chat refuses photos.
        bus.versions = {{"f", PhotoTransfer::photoVersion}};
    }
    // Windows that were let go still reach the hub until they are deleted.
    ~FriendChatPanelsTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The chat windows that exist, once those let go are deleted.
    static std::vector<FriendChatPanel*> existing() {
        // No event loop runs between the steps of a test, so posted deletions are delivered by
        // hand. Without this a closed window would still be counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::vector<FriendChatPanel*> found;
        // Qt lists hidden and minimised top-level widgets too, so this counts windows that exist,
        // not just those in view.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* panel = dynamic_cast<FriendChatPanel*>(widget)) found.push_back(panel);
        }
        return found;
    }

    // Null stands for no window as well as for more than one, so a non-null result also proves
    // that there is no second window.
    static FriendChatPanel* only() {
        const auto found = existing();
        return found.size() == 1 ? found.front() : nullptr;
    }

    static FriendChatPanel* titled(const std::string& title) {
        for (FriendChatPanel* panel : existing()) {
            if (panel->windowTitle().toStdString() == title) return panel;
        }
        return nullptr;
    }

    static bool shows(FriendChatPanel& panel, const std::string& text) {
        auto* host = panel.findChild<viewkit::HostWidget*>();
        if (!host) return false;
        // Rebuilds first, so the labels reflect the present state. A text counts only if it equals
        // a whole label.
        host->host().rebuild();
        for (const auto& item : host->host().accessibleItems()) {
            if (item.info.label == text) return true;
        }
        return false;
    }

    // Changes the front entry, so it renames "f" only as long as the constructor lists that friend
    // first.
    void rename(const std::string& nickname) {
        auto list = bus.friends.get();
        list.front().nickname = nickname;
        bus.friends.set(std::move(list));
    }

    // The order of these members matters: each is built from ones above it, and destruction runs
    // backwards, so the panels go before the bus, chat and photos they were given.
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    platform::ManualQueue queue;
    platform::WorkerPool workers{1};
    Lunch lunch{store};
    SocialBus bus{store, lunch, queue};
    SocialChat chat;
    FriendPhotoHub hub{bus, chat};
    PhotoTransfer photos{hub, queue, workers};
    FriendChatPanels panels{bus, chat, photos, queue};
};

TEST_F(FriendChatPanelsTest, OpeningAgainBringsTheSameWindowForward) {
    panels.open("f");
    // A QPointer turns null when its window is deleted, so the comparison below cannot succeed
    // with a stale address.
    const QPointer<FriendChatPanel> first = only();
    ASSERT_TRUE(first);
    EXPECT_TRUE(panels.isOpen("f"));
    EXPECT_FALSE(panels.isOpen("g"));

    panels.open("f");
    EXPECT_EQ(only(), first.data());
    EXPECT_TRUE(panels.isOpen("f"));
}

TEST_F(FriendChatPanelsTest, OpeningClearsThePairedFriendsUnreadMarkOnly) {
    struct Case {
        std::string id;
        bool opens;
        std::set<std::string> unreadAfter;
    };
    const Case cases[] = {
        {"f", true, {"g", "x"}},
        {"x", false, {"f", "g", "x"}},  // marked, but not a paired friend
    };
    for (const Case& c : cases) {
        bus.unread.set({"f", "g", "x"});
        // Starts with no windows of its own and ends with the pass. The second row expects no
        // window at all, so the one opened for "f" must go together with the panels that made it.
        FriendChatPanels fresh{bus, chat, photos, queue};
        fresh.open(c.id);
        EXPECT_EQ(bus.unread.get(), c.unreadAfter) << c.id;
        EXPECT_EQ(fresh.isOpen(c.id), c.opens) << c.id;
        EXPECT_EQ(existing().size(), c.opens ? 1u : 0u) << c.id;
    }
}

TEST_F(FriendChatPanelsTest, AMinimisedWindowIsNotOpenAndOpeningBringsItBack) {
    panels.open("f");
    const QPointer<FriendChatPanel> panel = only();
    ASSERT_TRUE(panel);
    panel->showMinimized();
    // The window still exists at this point; being open means more than existing.
    EXPECT_FALSE(panels.isOpen("f"));

    panels.open("f");
    EXPECT_EQ(only(), panel.data()) << "the minimised window comes back, no second one";
    EXPECT_FALSE(panel->isMinimized());
    EXPECT_TRUE(panels.isOpen("f"));
}

TEST_F(FriendChatPanelsTest, ClosingLetsTheWindowGoAndTheNextOpenMakesANewOne) {
    panels.open("f");
    const QPointer<FriendChatPanel> closed = only();
    ASSERT_TRUE(closed);
    closed->close();
    // Already false before the posted deletion is delivered, which happens inside existing() on
    // the next line.
    EXPECT_FALSE(panels.isOpen("f"));
    EXPECT_TRUE(existing().empty());
    EXPECT_FALSE(closed) << "the closed window is deleted";

    panels.open("f");
    EXPECT_NE(only(), nullptr);
    EXPECT_TRUE(panels.isOpen("f"));
}

TEST_F(FriendChatPanelsTest, TheTitleIsTheNicknameWhenTheWindowWasMade) {
    panels.open("f");
    rename("모카");
    // Bringing a living window forward leaves its title alone; the new nickname appears only after
    // a close and a new open.
    panels.open("f");
    ASSERT_NE(only(), nullptr);
    EXPECT_EQ(only()->windowTitle().toStdString(), "초코");

    only()->close();
    panels.open("f");
    ASSERT_NE(only(), nullptr);
    EXPECT_EQ(only()->windowTitle().toStdString(), "모카");
}

TEST_F(FriendChatPanelsTest, DropsAndPastesReachTheChatWhileTheFriendTakesPhotos) {
    struct Case {
        std::string id, title;
        bool takesPhotos;
    };
    const Case cases[] = {{"f", "초코", true}, {"g", "보리", false}};
    // Text rather than a picture: a paste that reaches the photo bar then shows a refusal that can
    // be read from the labels.
    QGuiApplication::clipboard()->setText("안녕");
    for (const Case& c : cases) {
        panels.open(c.id);
        // Found by title, since the window of the first pass is still open in the second and
        // only() would give null.
        FriendChatPanel* panel = titled(c.title);
        ASSERT_NE(panel, nullptr) << c.id;

        QMimeData picture;
        picture.setData("image/png", "not decoded before the drop is taken");
        // The drop goes where the drag entered.
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &picture, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(panel, &enter);
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &picture, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(panel, &drop);
        EXPECT_EQ(drop.isAccepted(), c.takesPhotos) << c.id;

        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::sendEvent(panel, &paste);
        EXPECT_EQ(shows(*panel, "사진 파일만 보낼 수 있어요."), c.takesPhotos)
            << c.id << ": the clipboard holds text, which the photo bar reports";
    }
}

}  // namespace
}  // namespace kettlemoor
