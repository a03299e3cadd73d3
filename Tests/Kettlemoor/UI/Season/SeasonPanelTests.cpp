/*
 * Covers the two places where the season shows outside the board itself: the settings card and the
 * panel window. The card is drawn by a ViewHost and used the way a person would, by finding an
 * item by its label and clicking the middle of its frame. Items are a snapshot of one drawing, so
 * they have to be fetched again after a change unless a test wants the old layout. The panel is
 * tested as a real window, including what a second panel takes over through the shared store.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Support/QtTestApp.hpp"
#include "Kettlemoor/UI/Season/SeasonPanel.hpp"
#include "Kettlemoor/UI/Season/SeasonSettings.hpp"
#include "SeasonTestSupport.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor {
namespace {

using tessel::L;

// The pointer leads into the given vector, so it is valid only until that vector is assigned
// again. Labels must match in full, and null means that no item has the label.
const viewkit::AccessibleItem* itemNamed(std::vector<viewkit::AccessibleItem>& items, const std::string& label) {
    const auto found = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item.info.label == label; });
    return found == items.end() ? nullptr : &*found;
}

// The card refers to the center and the host draws the card, so the members have to be declared in
// this order.
struct SettingsFixture : seasontest::CenterFixture {
    std::unique_ptr<SeasonCenter> center = make();
    int opened = 0;
    SeasonSettings card{*center, AppSettings::shared(), [this] { ++opened; }};
    viewkit::ViewHost host{[this] { return card.body(); }};

    SettingsFixture() {
        qtTestApp();
        host.setSize({360, 300});
    }
    // Rebuilds first, so that the items reflect the latest state of the center.
    std::vector<viewkit::AccessibleItem> items() {
        host.rebuild();
        return host.accessibleItems();
    }
    // Aims at the frame stored in the item and doesn't rebuild beforehand, so a click can still
    // land on a chip from an earlier drawing.
    void click(const viewkit::AccessibleItem& item) {
        const QPointF middle = item.frame.center();
        host.pointerDown(middle);
        host.pointerUp(middle);
    }
};

TEST(SeasonSettings, ShowsTicketsAndOwnedBubbleColoursOnlyWhileOn) {
    struct Case {
        const char* name;
        bool on;
        std::vector<std::string> owned;
        bool ticketRow;
        bool colourRow;
    };
    // The first case owns a colour while the season is off, which shows that the switch hides the
    // colour row regardless of what is owned. The second shows that a decoration of another kind
    // doesn't bring the row up.
    const Case cases[] = {
        {"off", false, {"bubble-pine"}, false, false},
        {"on, no colour owned", true, {"s-bell"}, true, false},
        {"on, one colour owned", true, {"bubble-pine", "s-bell"}, true, true},
    };
    for (const auto& c : cases) {
        SettingsFixture f;
        f.center->setOn(c.on);
        SeasonState state = f.center->state();
        state.owned = c.owned;
        f.center->setState(state);
        auto items = f.items();
        EXPECT_TRUE(itemNamed(items, L("시즌 뽑기판 쓰기"))) << c.name;
        EXPECT_EQ(itemNamed(items, L("뽑기판 열기")) != nullptr, c.ticketRow) << c.name;
        EXPECT_EQ(itemNamed(items, L("기본")) != nullptr, c.colourRow) << c.name;
        EXPECT_EQ(itemNamed(items, L("솔잎 말풍선")) != nullptr, c.colourRow) << c.name;
        EXPECT_FALSE(itemNamed(items, L("눈빛 말풍선"))) << c.name << ": not owned";
    }
}

TEST(SeasonSettings, ChipsChooseAnOwnedBubbleColourOrTheDefault) {
    SettingsFixture f;
    f.center->setOn(true);
    SeasonState state = f.center->state();
    state.owned = {"bubble-pine"};
    f.center->setState(state);

    auto items = f.items();
    ASSERT_TRUE(itemNamed(items, L("기본")));
    EXPECT_TRUE(itemNamed(items, L("기본"))->info.selected);
    f.click(*itemNamed(items, L("솔잎 말풍선")));
    EXPECT_EQ(f.center->state().bubble, "bubble-pine");
    EXPECT_EQ(f.center->bubbleHex(), "#CFEBD2");

    items = f.items();
    EXPECT_TRUE(itemNamed(items, L("솔잎 말풍선"))->info.selected);
    f.click(*itemNamed(items, L("기본")));
    // The default is stored as no choice at all, not as an id of its own.
    EXPECT_EQ(f.center->state().bubble, std::nullopt);

    // A chip drawn before the colour stopped being owned does nothing.
    items = f.items();
    state = f.center->state();
    state.owned.clear();
    f.center->setState(state);
    f.click(*itemNamed(items, L("솔잎 말풍선")));
    EXPECT_EQ(f.center->state().bubble, std::nullopt);

    // Fetched again because the colour chips are gone by now, and the frames from the earlier
    // drawing may no longer fit the layout.
    items = f.items();
    f.click(*itemNamed(items, L("뽑기판 열기")));
    EXPECT_EQ(f.opened, 1);
}

TEST(SeasonPanel, ShowsOneWindowWithAFreshBoardEachTimeAndKeepsItsFrame) {
    qtTestApp();
    seasontest::CenterFixture f;
    auto center = f.make();
    center->setOn(true);
    // Both panels below are built from these services, so the store is what they have in common.
    SeasonPanel::Services services{*center, f.queue, f.store, [&] { return f.coins; }, nullptr, {}, {}, {}};
    QPoint movedTo;
    {
        SeasonPanel panel(services);
        panel.present();
        QWidget* window = panel.window();
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->size(), QSize(SeasonPanel::width, SeasonPanel::height));

        // Leaves a selection on the first board. If presenting again reused that board, the
        // selection would still be there.
        panel.board()->tap(0);
        const SeasonBoardView* first = panel.board();
        window->hide();
        panel.present();
        EXPECT_EQ(panel.window(), window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_NE(panel.board(), first);
        EXPECT_EQ(panel.board()->selected(), std::nullopt);

        // The position is read back after the move, so the later comparison uses the place the
        // window really took.
        window->move(window->pos() + QPoint(37, 23));
        movedTo = window->pos();
        EXPECT_TRUE(f.store->data("season.board"));
    }
    // The first panel is destroyed by now, so the position can't come from a living window and
    // must have been saved.
    SeasonPanel later(services);
    later.present();
    EXPECT_EQ(later.window()->pos(), movedTo);
}

}  // namespace
}  // namespace kettlemoor
