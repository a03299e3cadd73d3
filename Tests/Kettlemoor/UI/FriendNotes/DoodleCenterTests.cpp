/*
 * Checks when a doodle may leave and how an arriving one is put on screen, without waiting for
 * real time to pass. Apart from the placement table, the tests build fresh fixtures, a social bus
 * with two friends joined to the center under test, and move time by advancing a hand-driven
 * queue. Outgoing doodles end up in the list of recipients or the meet counter, while incoming
 * ones are handed straight to the center and judged by the window it shows.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include "Desktop/Windows/OverlayWindow.hpp"
#include "Kettlemoor/Services/Draws/Lunch.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/UI/FriendNotes/DoodleCenter.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/QtTestApp.hpp"

using namespace kettlemoor;
using namespace std::chrono_literals;

namespace {

// One stroke of two bytes. These tests are about timing and placement, so the content of the
// drawing plays no part.
const Doodle kDot{{std::string("\x01\x01", 2)}};
const desktop::Rect kArea{0, 0, 1000, 800};

// A center over a hub with one friend online at version 3 and one at version 1, and a meet that
// takes doodles while `meetTakes` holds.
struct Center {
    // Members are built from top to bottom and destroyed in reverse. The lunch needs the store,
    // the bus needs store, lunch and queue, and the center's lambdas read quiet and speaker, so
    // the center has to stay last.
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    platform::ManualQueue queue;
    Lunch lunch{store};
    SocialBus bus{store, lunch, queue};
    std::vector<std::string> linked;  // recipients of friend messages
    int toMeet = 0;
    bool meetTakes = true;
    bool quiet = false;
    std::optional<desktop::Point> speaker;
    DoodleCenter center{bus, queue,
                        {.quiet = [this] { return quiet; },
                         .seatAnchor = [](const std::string& seat) -> std::optional<desktop::Point> {
                             // This is the one seat with an anchor. A name without one sends the
                             // center on to the speaker's point.
                             if (seat == "seated") return desktop::Point{300, 200};
                             return std::nullopt;
                         },
                         .speaker = [this] { return speaker; },
                         .visibleArea = [] { return std::optional(kArea); }}};

    Center() {
        bus.friends.set({{"new", "nabi", {}, OfficeStatus::working, 0}, {"old", "콩이", {}, OfficeStatus::working, 0}});
        bus.online.set({"new", "old"});
        bus.versions = {{"new", 3}, {"old", 1}};
        // The link accepts whatever it is given, so a send that returns false was turned down
        // before delivery.
        bus.setLink([this](const std::string& id, const std::string&) {
            linked.push_back(id);
            return true;
        });
        // A refusing meet leaves the counter alone, so toMeet counts accepted doodles.
        bus.setMeet({.note = {}, .doodle = [this](const Doodle&) {
                         if (meetTakes) ++toMeet;
                         return meetTakes;
                     }});
    }
};

}  // namespace

TEST(DoodleCenter, SendsOneDoodleEveryThreeSecondsWhateverTheTarget) {
    Center c;
    EXPECT_TRUE(c.center.send(kDot, DoodleTarget::toFriend("new"))) << "the first send right after start goes out";
    c.queue.advance(2.9s);
    // The gap is shared between targets: a send to a friend holds back one to the meet. This
    // refused try at 2.9 s does not restart it, since 0.1 s later the next send goes out.
    EXPECT_FALSE(c.center.send(kDot, DoodleTarget::meet()));
    c.queue.advance(0.1s);
    EXPECT_TRUE(c.center.send(kDot, DoodleTarget::meet()));
    EXPECT_EQ(c.linked, std::vector<std::string>{"new"});
    EXPECT_EQ(c.toMeet, 1);
}

TEST(DoodleCenter, RefusedSendsLeaveTheGapAlone) {
    struct Case {
        const char* name;
        DoodleTarget target;
        bool meetTakes;
    };
    const Case cases[] = {
        {"an old program", DoodleTarget::toFriend("old"), true},
        {"an unknown friend", DoodleTarget::toFriend("gone"), true},
        {"a meet that refuses", DoodleTarget::meet(), false},
    };
    for (const auto& c : cases) {
        // Built anew for each case, because the accepted send that ends a case starts a gap that
        // would refuse the next one.
        Center center;
        center.meetTakes = c.meetTakes;
        EXPECT_FALSE(center.center.send(kDot, c.target)) << c.name;
        EXPECT_TRUE(center.linked.empty()) << c.name;
        // The queue has not moved since the refusal, so if that had started the gap, this send
        // would fail.
        EXPECT_TRUE(center.center.send(kDot, DoodleTarget::toFriend("new"))) << c.name << ": no gap after a refusal";
    }
    Center offline;
    // The friend is still known and at version 3; missing from the online list is enough to be
    // refused.
    offline.bus.online.set({"old"});
    EXPECT_FALSE(offline.center.send(kDot, DoodleTarget::toFriend("new"))) << "an offline friend";
}

TEST(DoodleCenter, NotePanelsSitAboveTheirAnchorInsideTheVisibleArea) {
    struct Case {
        const char* name;
        std::optional<desktop::Point> anchor;
        desktop::Point origin;
    };
    const desktop::Rect area{100, 50, 800, 600};  // y from 50 up to 650
    // The panel is 116 by 132, y grows upward and the origin is the lower left corner. From the
    // anchor 400,300 it goes 58 left and 2 up, to 342,302. The limits here are x from 100 to 900 -
    // 116 = 784 and y up to 650 - 132 = 518. Without an anchor, x is 500 - 58 = 442 and y is 650 -
    // 140 + 2 = 512.
    const Case cases[] = {
        {"plain", desktop::Point{400, 300}, {342, 302}},
        {"near the left", desktop::Point{120, 300}, {100, 302}},
        {"near the right", desktop::Point{880, 300}, {784, 302}},
        {"near the top", desktop::Point{400, 600}, {342, 518}},
        {"no anchor", std::nullopt, {442, 512}},
    };
    for (const auto& c : cases) {
        // In the narrow area after the loop, 50 - 58 = -8 would be raised to 0 by the left limit,
        // but the right limit gives 100 - 116 = -16.
        const auto origin = DoodleCenter::noteOrigin(c.anchor, area);
        EXPECT_DOUBLE_EQ(origin.x, c.origin.x) << c.name;
        EXPECT_DOUBLE_EQ(origin.y, c.origin.y) << c.name;
    }
    // In an area narrower than the panel the right edge wins.
    EXPECT_DOUBLE_EQ(DoodleCenter::noteOrigin(desktop::Point{50, 10}, {0, 0, 100, 400}).x, -16);
}

TEST(DoodleCenter, AReceivedDoodleShowsFiveSecondsAndANewOneReplacesIt) {
    qtTestApp();
    Center c;
    c.speaker = desktop::Point{500, 400};
    c.center.received(kDot, "nabi", "seated");
    auto* first = qobject_cast<desktop::OverlayWindow*>(c.center.shown());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->frame(), (desktop::Rect{242, 202, 116, 132})) << "above the seat's panel";

    // The second doodle comes at 2 s and ends at 7 s. The check at 6.9 s lies past the first one's
    // end at 5 s, so a leftover timer that closed the newer window would be caught.
    c.queue.advance(2s);
    c.center.received(kDot, "콩이", "no such seat");
    auto* second = qobject_cast<desktop::OverlayWindow*>(c.center.shown());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->frame(), (desktop::Rect{442, 402, 116, 132})) << "at the character's anchor";
    c.queue.advance(4.9s);
    EXPECT_TRUE(second->isVisible()) << "the second one gets its own five seconds";
    c.queue.advance(0.1s);
    EXPECT_EQ(c.center.shown(), nullptr);

    c.speaker.reset();
    c.center.received(kDot, "nabi", std::nullopt);
    auto* centred = qobject_cast<desktop::OverlayWindow*>(c.center.shown());
    ASSERT_NE(centred, nullptr);
    EXPECT_EQ(centred->frame(), (desktop::Rect{442, 662, 116, 132})) << "140 below the top, centred";
}

TEST(DoodleCenter, QuietModeDropsDoodles) {
    qtTestApp();
    Center c;
    c.quiet = true;
    c.center.received(kDot, "nabi", std::nullopt);
    EXPECT_EQ(c.center.shown(), nullptr);
    c.quiet = false;
    // Time passes after quiet mode ends, so a doodle that was merely held back would have had its
    // chance to appear.
    c.queue.advance(10s);
    EXPECT_EQ(c.center.shown(), nullptr) << "nothing was queued";
}
