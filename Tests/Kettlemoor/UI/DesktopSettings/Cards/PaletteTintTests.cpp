/*
 * Checks how the chosen palette colours the settings cards, from the stored palette name to the
 * tint a card finally gets. The tests call tint() and accent() directly for the plain rules, read
 * the palette through AppSettings for stored names, and ask a CardKit for the tint of a card whose
 * feature is on or off. A missing colour is a valid result throughout: it is what the plain
 * palette gives.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/CardKit.hpp"
#include "Kettlemoor/UI/Components/PaletteAccent.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "TesselCore/RawEnum.hpp"

using namespace kettlemoor;
using viewkit::Color;

TEST(PaletteTint, EachPaletteTintsTheCardsByItsOwnRule) {
    struct Case {
        AppPalette palette;
        DesktopTool tool;
        std::optional<const char*> hex;
    };
    // Strawberry gives each of its listed cards a colour of its own, while mint gives the same one
    // to cursor and drift. The other palettes are sampled with one card each.
    const Case cases[] = {
        {AppPalette::strawberry, DesktopTool::cursor, "#FF9F6B"},  {AppPalette::strawberry, DesktopTool::weather, "#5AAEF5"},
        {AppPalette::strawberry, DesktopTool::play, "#B57BE0"},    {AppPalette::strawberry, DesktopTool::sticky, "#F5D547"},
        {AppPalette::strawberry, DesktopTool::drift, "#8CC152"},   {AppPalette::mint, DesktopTool::cursor, "#3EC48F"},
        {AppPalette::mint, DesktopTool::drift, "#3EC48F"},         {AppPalette::lavender, DesktopTool::sticky, "#9D86EE"},
        {AppPalette::lemon, DesktopTool::play, "#EDBE2B"},         {AppPalette::sky, DesktopTool::mac, "#5AAEF5"},
    };
    for (const auto& c : cases) {
        const auto expected = c.hex ? std::optional(Color::hex(*c.hex)) : std::nullopt;
        EXPECT_EQ(tint(c.palette, c.tool), expected) << rawValue(c.palette) << " tool " << rawValue(c.tool);
    }
    // Goes through every card kind instead of a sample, so a newly added kind is checked against
    // the plain palette too.
    for (const DesktopTool tool : tessel::allCases<DesktopTool>()) {
        EXPECT_EQ(tint(AppPalette::plain, tool), std::nullopt) << "plain, tool " << rawValue(tool);
    }
    EXPECT_EQ(accent(AppPalette::plain), std::nullopt);
    // The default palette's accent is not a card tint.
    EXPECT_NE(tint(AppPalette::strawberry, DesktopTool::rug), accent(AppPalette::strawberry));
}

// Positions run from 0 to 14. One step outside at either end, 15 or -1, gives no card kind rather
// than the nearest one.
TEST(PaletteTint, CardKindsExistOnlyAtTheirFifteenPositions) {
    EXPECT_EQ(desktopTool(0), DesktopTool::cursor);
    EXPECT_EQ(desktopTool(9), DesktopTool::play);
    EXPECT_EQ(desktopTool(14), DesktopTool::drift);
    EXPECT_EQ(desktopTool(15), std::nullopt);
    EXPECT_EQ(desktopTool(-1), std::nullopt);
}

TEST(PaletteTint, OnlyAnExactRawValueChoosesAPalette) {
    struct Case {
        std::optional<std::string> stored;
        AppPalette read;
    };
    // Names are matched exactly: mint is read as mint, but a capital letter or a leading space
    // makes the name unknown. Unknown names and a missing key both fall back to strawberry.
    const Case cases[] = {
        {std::nullopt, AppPalette::strawberry}, {"plain", AppPalette::plain},  {"mint", AppPalette::mint},
        {"Mint", AppPalette::strawberry},       {" sky", AppPalette::strawberry}, {"", AppPalette::strawberry},
        {"grape", AppPalette::strawberry},
    };
    for (const auto& c : cases) {
        auto store = std::make_shared<platform::MemorySettingsStore>();
        // Written before AppSettings is built, so each case covers a value that is already there
        // at start. The case without a value writes nothing and so tests the missing key.
        if (c.stored) store->set("palette", *c.stored);
        CustomCharacterStore customs;
        AppSettings settings(store, customs, std::nullopt);
        EXPECT_EQ(settings.palette.get(), c.read) << "stored \"" << c.stored.value_or("(none)") << "\"";
    }
}

TEST(PaletteTint, AFeatureThatIsOffHalvesItsCardTintExceptUnderPlain) {
    auto store = std::make_shared<platform::MemorySettingsStore>();
    CustomCharacterStore customs;
    AppSettings settings(store, customs, std::nullopt);
    platform::ManualQueue queue;
    CardKit kit(settings, queue, {[] { return false; }, {}});

    struct Case {
        AppPalette palette;
        bool on;
        std::optional<Color> expected;
    };
    // Off keeps the palette's own colour and sets its opacity to 0.5, so strawberry goes from a
    // full #FF7EB3 to the same pink at half strength. Plain has no colour to fade and gives none
    // either way.
    const Case cases[] = {
        {AppPalette::strawberry, true, Color::hex("#FF7EB3")},
        {AppPalette::strawberry, false, Color::hex("#FF7EB3").opacity(0.5)},
        {AppPalette::sky, false, Color::hex("#5AAEF5").opacity(0.5)},
        {AppPalette::plain, true, std::nullopt},
        {AppPalette::plain, false, std::nullopt},
    };
    for (const auto& c : cases) {
        // The same kit serves all the cases, so it has to follow the palette as it is now and not
        // the one it was built with.
        settings.palette.set(c.palette);
        EXPECT_EQ(kit.cardTint(DesktopTool::rug, c.on), c.expected) << rawValue(c.palette) << (c.on ? " on" : " off");
    }
}
