/*
 * Exercises the decor card on the full settings page: the palette dots, the chime sample and its
 * volume, and the button that expands all details. Clicks go through the page, and results are
 * read from the settings, the store, the accessible items or the chime counter. The volume case
 * needs no page and reads stored records directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "PageFixture.hpp"

using namespace kettlemoor;
using desktopsettings::Page;

namespace {

// The marked palette dots; other cards mark their own swatches.
std::vector<std::string> selected(Page& page) {
    page.host.rebuild();
    std::vector<std::string> labels;
    for (const auto& item : page.host.accessibleItems()) {
        // Searches inside the identity instead of comparing its start, since the id follows a #
        // sign there.
        if (item.info.selected && item.identity.find("#decor.palette.") != std::string::npos) labels.push_back(item.info.label);
    }
    return labels;
}

}  // namespace

TEST(DecorCard, ADotChoosesItsPaletteAndOnlyTheChosenOneIsMarked) {
    Page page;
    EXPECT_EQ(selected(page), std::vector<std::string>{"딸기우유"});
    EXPECT_TRUE(page.says("딸기우유"));
    ASSERT_TRUE(page.press("decor.palette.plain"));
    EXPECT_EQ(page.settings.palette.get(), AppPalette::plain);
    EXPECT_EQ(page.store->string("palette"), "plain");
    // The whole list is compared, so a dot left marked from the previous choice fails the case.
    EXPECT_EQ(selected(page), std::vector<std::string>{"기본"});
}

TEST(DecorCard, TheChimeSampleWaitsForTheSoundEffects) {
    Page page;
    // This first press shows that the button works, so the unchanged count at the end can be put
    // down to the switch. A press on a greyed-out control still returns true.
    ASSERT_TRUE(page.press("decor.chime"));
    EXPECT_EQ(page.chimes, 1);
    ASSERT_TRUE(page.press("decor.sounds"));
    EXPECT_FALSE(page.settings.friendSounds.get());
    EXPECT_EQ(page.store->boolean("friendSounds"), false);
    ASSERT_TRUE(page.press("decor.chime"));
    EXPECT_EQ(page.chimes, 1) << "greyed out while the sound effects are off";
}

TEST(DecorCard, TheChimeVolumeIsTheHangingFriendsOwn) {
    struct Case {
        std::optional<std::string> record;
        double volume;
    };
    // Numbers are clamped to 0 to 1, so 3 becomes 1 and -1 becomes 0. A missing record, a missing
    // or non-numeric volume and unreadable text fall back to 0.5, but a stored 0 is kept as
    // silence.
    const Case cases[] = {
        {std::nullopt, 0.5},           {R"({"volume":0.2})", 0.2}, {R"({"volume":0})", 0.0},
        {R"({"volume":3})", 1.0},      {R"({"volume":-1})", 0.0}, {R"({"volume":"loud"})", 0.5},
        {R"({"on":true})", 0.5},       {"not json", 0.5},
    };
    for (const auto& c : cases) {
        platform::MemorySettingsStore store;
        // With no record the key stays unset, which is a different case from an empty one.
        if (c.record) store.set("hangingFriends", platform::SettingsValue::Data(c.record->begin(), c.record->end()));
        EXPECT_DOUBLE_EQ(DesktopSettingsView::hangingVolume(store), c.volume) << c.record.value_or("(none)");
    }
}

TEST(DecorCard, ExpandingAllDetailsOpensEveryCardsExplanations) {
    Page page;
    const std::string line = "효과음을 끄면 풍경 소리, 응원 소리, 집중 알림이 모두 조용해져요.";
    EXPECT_FALSE(page.says(line));
    ASSERT_TRUE(page.press("decor.expand"));
    EXPECT_TRUE(page.settings.expandDetails.get());
    EXPECT_TRUE(page.says(line));
    EXPECT_TRUE(page.says("복제 친구도 같이 폴짝 뛰고 땀을 흘려요."));
}
