/*
 * Checks the quick ask card on the full settings page: the values it shows with nothing stored,
 * what a press writes to the motion settings and the store, and how its preview is exposed.
 * Controls are found by ids that start with "quickAsk.", because titles are shared with other
 * cards.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Models/QuickAskOptions.hpp"
#include "PageFixture.hpp"

using namespace kettlemoor;
using desktopsettings::Page;

namespace {

// The value assistive technology reads for the card's control with that id; other cards use the
// same titles.
std::optional<std::string> valueOf(Page& page, const std::string& id) {
    // Draws again first, so the items reflect settings changed since the last build.
    page.host.rebuild();
    for (const auto& item : page.host.accessibleItems()) {
        // Items that match but have an empty value are passed over, and the first one with a value
        // wins.
        if (item.identity.find("#" + id) != std::string::npos && !item.info.value.empty()) return item.info.value;
    }
    return std::nullopt;
}

}  // namespace

TEST(QuickAskCard, WithNothingStoredShowsTheDefaultsAndEveryTheme) {
    Page page;
    std::vector<std::string> themes;
    // The final dot in the prefix keeps "quickAsk.themeName" out of the list of themes.
    for (const auto& [theme, name] : page.marked("quickAsk.theme.")) themes.push_back(theme);
    EXPECT_EQ(themes, (std::vector<std::string>{"peach", "mint", "lavender", "sky", "lemon"}));
    const auto name = page.marked("quickAsk.themeName");
    ASSERT_EQ(name.size(), 1u);
    EXPECT_EQ(name[0].second, "복숭아");
    EXPECT_EQ(valueOf(page, "quickAsk.size"), "보통");
    EXPECT_EQ(valueOf(page, "quickAsk.motion"), "통통");
    // Switches read as "1" or "0", so the avatar starts on and the sound off. That is why one
    // press stores false for the avatar and true for the sound in the next test.
    EXPECT_EQ(valueOf(page, "quickAsk.avatar"), "1");
    EXPECT_EQ(valueOf(page, "quickAsk.sound"), "0");
}

TEST(QuickAskCard, ControlsWriteTheMotionStore) {
    Page page;
    ASSERT_TRUE(page.press("quickAsk.theme.lemon"));
    EXPECT_EQ(page.motion.quickAskTheme.get(), QuickAskTheme::lemon);
    EXPECT_EQ(page.store->string("quickAskTheme"), "lemon");
    EXPECT_EQ(page.marked("quickAsk.themeName").at(0).second, "레몬");
    ASSERT_TRUE(page.press("quickAsk.avatar"));
    EXPECT_EQ(page.store->boolean("quickAskShowAvatar"), false);
    ASSERT_TRUE(page.press("quickAsk.sound"));
    EXPECT_EQ(page.store->boolean("quickAskSound"), true);
}

TEST(QuickAskCard, ThePreviewIsShownButHiddenFromAssistiveTechnology) {
    Page page;
    EXPECT_TRUE(page.shows("quickAsk.preview"));
    EXPECT_FALSE(page.says("다음 일정은요?")) << "the preview's chips are hidden from assistive technology";
}
