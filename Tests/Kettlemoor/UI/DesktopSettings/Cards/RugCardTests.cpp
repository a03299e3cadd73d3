/*
 * Checks the rug card's switch, picture pick, note and colour swatches. The rug's preferences are
 * one value: a test copies it, edits the copy and sets it back whole, then presses a control and
 * compares.
 */
#include <gtest/gtest.h>

#include "PageFixture.hpp"

using namespace kettlemoor;
using desktopsettings::Page;

TEST(RugCard, TheSwitchShowsTheRowsAndChangesOnlyWhetherTheRugIsOut) {
    Page page;
    RugPrefs chosen = page.rug.prefs.get();
    // Stripes is not the default face, so a switch that wrote fresh preferences would fail the
    // comparison below.
    chosen.face = RugFace::stripes;
    chosen.size = RugSize::huge;
    page.rug.prefs.set(chosen);
    EXPECT_FALSE(page.shows("rug.face"));
    // The id ends in the tool's raw value, here the rug's.
    ASSERT_TRUE(page.press("switch.3"));
    chosen.on = true;
    EXPECT_EQ(page.rug.prefs.get(), chosen);
    EXPECT_TRUE(page.shows("rug.face") && page.shows("rug.smooth") && page.shows("details.rug"));
    EXPECT_EQ(page.view.kit().hello(), DesktopTool::rug);
}

TEST(RugCard, AFailedPickShowsItsMessageUntilTheNextPick) {
    Page page;
    RugPrefs prefs = page.rug.prefs.get();
    prefs.on = true;
    page.rug.prefs.set(prefs);
    EXPECT_FALSE(page.shows("rug.problem"));

    // Stands for the message a failed pick reports. With no value, the pick counts as having no
    // problem.
    page.pickAnswer = "너무 작은 이미지예요";
    ASSERT_TRUE(page.press("rug.pick"));
    EXPECT_TRUE(page.says("너무 작은 이미지예요"));
    EXPECT_EQ(page.rug.prefs.get().face, RugFace::character) << "a failed pick leaves the face";

    page.pickAnswer.reset();  // cancelled, or stored
    ASSERT_TRUE(page.press("rug.pick"));
    EXPECT_FALSE(page.shows("rug.problem"));
}

TEST(RugCard, TheNoteShowsWhileThePictureIsOnTheRugAndFlatteningIsAsked) {
    Page page;
    RugPrefs prefs = page.rug.prefs.get();
    prefs.on = true;
    page.rug.prefs.set(prefs);
    EXPECT_FALSE(page.shows("rug.inUse"));
    // The rug was already out without the note, so it is the photo face that brings it up.
    prefs.face = RugFace::photo;
    page.rug.prefs.set(prefs);
    EXPECT_TRUE(page.shows("rug.inUse"));
    ASSERT_TRUE(page.press("rug.smooth"));
    // The press is passed on as a request, which the page counts.
    EXPECT_EQ(page.smooths, 1);
}

TEST(RugCard, ASwatchWritesItsColourAndAGiftColourIsOfferedOnlyWhileChosen) {
    Page page;
    RugPrefs prefs = page.rug.prefs.get();
    prefs.on = true;
    prefs.color = FocusTheme::peach;  // a gift colour the user does not own
    page.rug.prefs.set(prefs);
    EXPECT_TRUE(page.shows("rug.color.peach"));
    ASSERT_TRUE(page.press("rug.color.mint"));
    EXPECT_EQ(page.rug.prefs.get().color, FocusTheme::mint);
    // Peach was offered because it was the current colour, so choosing mint removes it. Cocoa was
    // not chosen here and is not offered either.
    EXPECT_FALSE(page.shows("rug.color.peach"));
    EXPECT_FALSE(page.shows("rug.color.cocoa"));
}
