/*
 * Tests the parts that settings cards share: the greeting shown when a feature is switched on, the
 * folding details and the Shrink view. Greetings run on a manual queue, so a case moves time
 * forward itself and reads hop() and hello() at chosen moments. A card is greeted either through a
 * wrapped switch or by calling cheer() directly. Cases that look at views draw them in a ViewHost,
 * which has to be rebuilt before a state change shows up in find().
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "Kettlemoor/Services/Bubbles/PoseCard.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/CardKit.hpp"
#include "Kettlemoor/UI/DesktopSettings/Shrink.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Host/ViewHost.hpp"

using namespace kettlemoor;
using namespace std::chrono_literals;

namespace {

// Wires a CardKit to a memory store, a manual queue and two callbacks. Members are initialised in
// declaration order, so the store and customs must stay above settings, and settings and queue
// above kit. The callbacks capture this, so a Kit must not be copied or moved.
struct Kit {
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    CustomCharacterStore customs;
    AppSettings settings{store, customs, std::nullopt};
    platform::ManualQueue queue;
    // Read through the callback whenever the kit asks, so a case can change it after construction.
    bool reduced = false;
    std::vector<PoseCard> celebrated;
    CardKit kit{settings, queue, {[this] { return reduced; }, [this](PoseCard card) { celebrated.push_back(card); }}};
};

}  // namespace

TEST(CardKit, OnlyASwitchOnFromOffGreets) {
    Kit k;
    bool feature = false;
    // The wrapped binding passes writes on to the local variable, which must outlive it.
    auto header = k.kit.greets(DesktopTool::cursor, viewkit::Binding<bool>::to(feature));
    header.set(false);
    EXPECT_EQ(k.kit.hello(), std::nullopt);
    header.set(true);
    EXPECT_TRUE(feature);
    EXPECT_EQ(k.kit.hello(), DesktopTool::cursor);
    EXPECT_EQ(k.kit.hop(), DesktopTool::cursor);
    EXPECT_EQ(k.celebrated, std::vector<PoseCard>{PoseCard::wave});
    // Lets the first greeting run out, so that an empty hello() after the next set proves that no
    // new greeting began.
    k.queue.advance(2s);
    header.set(true);
    EXPECT_EQ(k.kit.hello(), std::nullopt) << "on over on is no switch-on";
    header.set(false);
    EXPECT_EQ(k.kit.hello(), std::nullopt);
    EXPECT_EQ(k.celebrated.size(), 1u);
}

TEST(CardKit, TheHeaderSwitchGreetsWhenClicked) {
    qtTestApp();
    Kit k;
    bool feature = false;
    viewkit::ViewHost host([&] { return k.kit.header("🐾", "커서 친구", DesktopTool::cursor, viewkit::Binding<bool>::to(feature)); });
    host.setSize({360, 60});
    host.rebuild();
    // The number in these names is the tool's raw value, and nothing has been greeted yet, so no
    // hello is in the tree.
    EXPECT_EQ(host.find("hello.0"), nullptr);
    const QPointF at = host.find("switch.0")->frame.center();
    host.pointerDown(at);
    host.pointerUp(at);
    EXPECT_TRUE(feature);
    // The click changed state, but the tree found so far is the old one; the hello appears once
    // the view is built again.
    host.rebuild();
    EXPECT_NE(host.find("hello.0"), nullptr);
}

TEST(CardKit, TheBadgeHopsForAFifthOfASecondAndTheHelloLastsOneAndAHalf) {
    Kit k;
    k.kit.cheer(DesktopTool::rug);
    // Samples either side of the limits: the hop is still on at 0.29 s and gone at 0.31 s, while
    // the hello is on at 0.31 s and gone at 1.51 s.
    k.queue.advance(0.29s);
    EXPECT_EQ(k.kit.hop(), DesktopTool::rug);
    k.queue.advance(0.02s);
    EXPECT_EQ(k.kit.hop(), std::nullopt);
    EXPECT_EQ(k.kit.hello(), DesktopTool::rug);
    k.queue.advance(1.2s);
    EXPECT_EQ(k.kit.hello(), std::nullopt);
}

TEST(CardKit, ASecondGreetingOnTheSameCardDoesNotExtendTheFirst) {
    Kit k;
    k.kit.cheer(DesktopTool::rug);
    k.queue.advance(1s);
    k.kit.cheer(DesktopTool::rug);
    // This is 1.51 s after the first cheer but 0.51 s after the second. The clear queued by the
    // first sees the same card showing and removes it, so repeated cheers don't add up.
    k.queue.advance(0.51s);
    EXPECT_EQ(k.kit.hello(), std::nullopt) << "the first greeting's clear finds its own card";
    // Runs past the second cheer's own clear, which finds nothing left to remove and must not
    // bring anything back.
    k.queue.advance(2s);
    EXPECT_EQ(k.kit.hello(), std::nullopt);
}

TEST(CardKit, AGreetingOnAnotherCardTakesOverAndKeepsItsOwnSchedule) {
    Kit k;
    k.kit.cheer(DesktopTool::cursor);
    k.queue.advance(1s);
    k.kit.cheer(DesktopTool::rug);
    EXPECT_EQ(k.kit.hop(), DesktopTool::rug);
    k.queue.advance(0.6s);  // the cursor card's clears have run and found another card
    EXPECT_EQ(k.kit.hello(), DesktopTool::rug);
    // Now 2.51 s from the start and 1.51 s after the rug was greeted, so its own clear has run.
    k.queue.advance(0.91s);
    EXPECT_EQ(k.kit.hello(), std::nullopt);
}

TEST(CardKit, UnderReducedMotionTheBadgeNeverGrowsButTheHelloStillShows) {
    qtTestApp();
    Kit k;
    k.reduced = true;
    viewkit::ViewHost host([&] { return k.kit.badge("🐾", "커서 친구", DesktopTool::cursor); });
    host.setSize({200, 40});
    // Rebuilds before measuring, so each call gives the width for the current state.
    auto badgeWidth = [&] {
        host.rebuild();
        return host.find("badge.0")->frame.width();
    };
    const double still = badgeWidth();
    k.kit.cheer(DesktopTool::cursor);
    // The hop is still recorded under reduced motion; it is the drawn size that ignores it.
    EXPECT_EQ(k.kit.hop(), DesktopTool::cursor);
    EXPECT_DOUBLE_EQ(badgeWidth(), still);
    k.queue.advance(1s);
    EXPECT_EQ(k.kit.hello(), DesktopTool::cursor);
}

TEST(CardKit, ExpandingAllDetailsOverridesEveryOpeningTheUserMade) {
    Kit k;
    EXPECT_FALSE(k.kit.detailsOpen("a"));
    k.kit.toggleDetails("a");
    EXPECT_TRUE(k.kit.detailsOpen("a"));
    EXPECT_FALSE(k.kit.detailsOpen("b"));

    k.settings.expandDetails.set(true);
    EXPECT_TRUE(k.kit.detailsOpen("a"));
    EXPECT_TRUE(k.kit.detailsOpen("b"));
    // With everything expanded, a toggle closes a single card's details, so toggling flips what is
    // shown rather than always opening.
    k.kit.toggleDetails("b");
    EXPECT_FALSE(k.kit.detailsOpen("b"));

    // Changing the setting in either direction drops the individual choices: "a" was opened by
    // hand before the expansion and still ends up closed.
    k.settings.expandDetails.set(false);
    EXPECT_FALSE(k.kit.detailsOpen("a")) << "an opening made before is forgotten";
    EXPECT_FALSE(k.kit.detailsOpen("b"));
}

TEST(CardKit, EmptyDetailsShowOnlyTheirButton) {
    qtTestApp();
    Kit k;
    viewkit::ViewHost host([&] { return k.kit.details("none", {}); });
    host.setSize({300, 200});
    host.rebuild();
    const double closed = host.fittingSize().height();
    // Opened with no lines to show, the details must add no height, not even spacing under the
    // button.
    k.kit.toggleDetails("none");
    host.rebuild();
    EXPECT_DOUBLE_EQ(host.fittingSize().height(), closed);
}

TEST(CardKit, ShrinkReportsItsChildScaledAndNothingWithoutOne) {
    qtTestApp();
    struct Case {
        double scale;
        bool child;
        QSizeF size;
    };
    // A 100 by 40 child at 0.85 reports 85 by 34. With an empty view the size is zero whatever the
    // scale.
    const Case cases[] = {{0.85, true, {85, 34}}, {1, true, {100, 40}}, {0.5, false, {0, 0}}};
    for (const auto& c : cases) {
        viewkit::View child = c.child ? viewkit::Spacer(0).frame(100, 40) : viewkit::View();
        viewkit::ViewHost host([&] { return Shrink(c.scale, child); });
        // QSizeF compares approximately, so rounding in the scaled product doesn't fail the case.
        EXPECT_EQ(host.fittingSize(), c.size) << "scale " << c.scale;
    }
}
