#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include "Kettlemoor/Services/Draws/Lunch.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/UI/FriendNotes/DoodleCenter.hpp"
#include "Kettlemoor/UI/FriendNotes/FriendCardPanel.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/LastingQueue.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Host/HostWidget.hpp"
#include "ViewKit/Node.hpp"

using namespace kettlemoor;

namespace {

// Positions are in the widget's own coordinates, and the global one is derived from them. The
// button counts as held during press and move but not on release. Delivery is synchronous, so the
// effects are there when this returns and the event can live on the stack.
void mouse(QWidget& widget, QEvent::Type type, QPointF at) {
    QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

}  // namespace

TEST(FriendCardPanel, OnlyOneCardPanelIsEverOpen) {
    qtTestApp();
    installLastingQueue();
    FriendCardPanel::show({"nabi", OfficeStatus::off, std::nullopt});
    // The pointer becomes null if the widget is deleted, so the later check can accept either a
    // destroyed or a hidden window without touching freed memory.
    QPointer<QWidget> first = FriendCardPanel::panel();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), "프로필 카드");
    EXPECT_EQ(first->width(), 260);

    FriendCardPanel::show({"콩이", std::nullopt, std::nullopt});
    ASSERT_TRUE(FriendCardPanel::panel());
    EXPECT_NE(FriendCardPanel::panel(), first.data());
    EXPECT_TRUE(!first || !first->isVisible()) << "the first card is closed";
    // The panel is reached through static functions and outlives the test body, so it is closed
    // here.
    FriendCardPanel::panel()->close();
}

TEST(DoodleCenter, APadDrawsWithTheMouseAndClosesAfterASend) {
    qtTestApp();
    auto store = std::make_shared<platform::MemorySettingsStore>();
    platform::ManualQueue queue;
    Lunch lunch(store);
    SocialBus bus(store, lunch, queue);
    bus.friends.set({{"f1", "nabi", {}, OfficeStatus::working, 0}});
    bus.online.set({"f1"});
    // The send at the end needs a friend who is listed, online and at a version that takes
    // doodles.
    bus.versions["f1"] = 3;
    std::vector<nlohmann::json> sent;
    bus.setLink([&](const std::string&, const std::string& json) {
        sent.push_back(nlohmann::json::parse(json));
        return true;
    });
    // No hooks are given; opening a pad and sending from it work without them.
    DoodleCenter center(bus, queue, {});

    // The title takes the name passed here and not the friend's listed name, which is "nabi".
    center.open(DoodleTarget::toFriend("f1"), "콩이");
    QPointer<QWidget> first = center.pad();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->windowTitle(), "콩이에게 낙서 쪽지");
    center.open(DoodleTarget::toFriend("f1"), "nabi");
    EXPECT_TRUE(!first || !first->isVisible()) << "a second pad replaces the first";

    QWidget* pad = center.pad();
    ASSERT_TRUE(pad && pad->isVisible());
    EXPECT_EQ(pad->windowTitle(), "nabi에게 낙서 쪽지");
    auto* host = pad->findChild<viewkit::HostWidget*>();
    ASSERT_TRUE(host);
    // Rebuilding brings the tree up to date, so the frame found next fits the current layout.
    host->host().rebuild();
    const auto* area = host->host().find("doodle.area");
    ASSERT_TRUE(area);
    // Copied out as a value, because the node belongs to the host's tree and the drag below
    // changes what the pad shows.
    const QPointF origin = area->frame.topLeft();
    mouse(*host, QEvent::MouseButtonPress, origin + QPointF(30, 30));
    mouse(*host, QEvent::MouseMove, origin + QPointF(33, 36));
    // Still the same drag, but now left of the area and far down, so this point has to be clamped
    // to stay in the drawing.
    mouse(*host, QEvent::MouseMove, origin + QPointF(-40, 300));
    mouse(*host, QEvent::MouseButtonRelease, origin + QPointF(-40, 300));

    host->host().rebuild();
    // Looked up after a fresh rebuild, so the click lands where the button is after the drag.
    const auto* send = host->host().find("doodle.send");
    ASSERT_TRUE(send);
    mouse(*host, QEvent::MouseButtonPress, send->frame.center());
    mouse(*host, QEvent::MouseButtonRelease, send->frame.center());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], nlohmann::json::parse(R"({"doodle":{"_0":{"strokes":["CgoLDAA/"]}}})"))
        << "the drag's points, snapped and clamped";
    EXPECT_FALSE(pad->isVisible()) << "a sent doodle closes its pad";
}
