/*
 * Checks the cursor buddy's card on the full settings page, by clicking its controls and reading
 * the motion settings, the store and the sample counter. The first case follows the switch that
 * reveals the rows, and the second tries combinations of the two sound switches.
 */
#include <gtest/gtest.h>

#include "PageFixture.hpp"

using namespace kettlemoor;
using desktopsettings::Page;

TEST(CursorCard, TheRowsShowOnlyWhileTheBuddyIsOutAndSwitchingItOnGreets) {
    Page page;
    EXPECT_FALSE(page.shows("cursor.size"));
    EXPECT_FALSE(page.shows("details.cursor"));
    ASSERT_TRUE(page.press("switch.0"));
    EXPECT_TRUE(page.motion.cursorBuddy.get());
    // The value has to reach the store as well as the live setting, or it would be lost on the
    // next start.
    EXPECT_EQ(page.store->boolean("cursorBuddy"), true);
    EXPECT_TRUE(page.shows("cursor.size") && page.shows("cursor.boost") && page.shows("details.cursor"));
    EXPECT_EQ(page.view.kit().hello(), DesktopTool::cursor);
}

TEST(CursorCard, TheSampleNeedsTheFriendsSoundsAndTheVolumeNeedsTheCry) {
    struct Case {
        bool friendSounds, cry;
        int samples;        // after pressing "들어 보기"
        bool volumeMoves;   // a click on the slider's right end sets the volume
    };
    // The switches gate different controls: the sample plays with the cry off but not with the
    // friends' sounds off, and the volume is the other way round.
    const Case cases[] = {{true, false, 1, false}, {true, true, 1, true}, {false, true, 0, true}};
    for (const auto& c : cases) {
        Page page;
        page.motion.cursorBuddy.set(true);
        page.motion.buddyCry.set(c.cry);
        page.settings.friendSounds.set(c.friendSounds);
        page.motion.buddyCryVolume.set(0.5);
        ASSERT_TRUE(page.press("cursor.sample"));
        EXPECT_EQ(page.samples, c.samples) << "sounds " << c.friendSounds << " cry " << c.cry;

        page.host.rebuild();
        const QRectF slider = page.host.find("cursor.volume")->frame;
        // One pixel inside the right edge, so the click still lands on the slider. That gives a
        // little less than full volume, hence the 0.9 below, well clear of the starting 0.5.
        const QPointF end(slider.right() - 1, slider.center().y());
        page.host.pointerDown(end);
        page.host.pointerUp(end);
        EXPECT_EQ(page.motion.buddyCryVolume.get() > 0.9, c.volumeMoves) << "sounds " << c.friendSounds << " cry " << c.cry;
    }
}
