/*
 * Pins the plugin identifiers: their raw names, the split between weekly and installed plugins,
 * and the order in which they are shown.
 */
#include <gtest/gtest.h>

#include <set>

#include "Kettlemoor/Updates/Plugins/PluginID.hpp"

using namespace kettlemoor;
using plugins::PluginID;

TEST(PluginID, RawValuesAreExactCaseNames) {
    EXPECT_EQ(tessel::fromRawValue<PluginID>(std::string("cursor")), PluginID::cursor);
    EXPECT_EQ(tessel::fromRawValue<PluginID>(std::string("remoteHelp")), PluginID::remoteHelp);
    // Near misses in case, spacing, length and emptiness must all give nullopt, so matching is
    // exact.
    for (const char* raw : {"Cursor", " cursor", "cursors", ""}) {
        EXPECT_EQ(tessel::fromRawValue<PluginID>(std::string(raw)), std::nullopt) << raw;
    }
    EXPECT_EQ(tessel::allCases<PluginID>().size(), 22u);
    for (const PluginID plugin : tessel::allCases<PluginID>()) {
        // The round trip catches a case whose raw name is missing or shared with another.
        EXPECT_EQ(tessel::fromRawValue<PluginID>(std::string(plugins::rawValue(plugin))), plugin) << plugins::rawValue(plugin);
    }
}

TEST(PluginID, SevenWeeklyPluginsAreNotInstalledAndAreShownFirst) {
    std::set<PluginID> notInstalled;
    for (const PluginID plugin : tessel::allCases<PluginID>()) {
        if (!plugins::isInstalled(plugin)) notInstalled.insert(plugin);
    }
    EXPECT_EQ(notInstalled, (std::set<PluginID>{PluginID::playMoves, PluginID::wardrobe, PluginID::nearby,
                                                PluginID::netPlay, PluginID::walkieTalkie, PluginID::office,
                                                PluginID::remoteHelp}));
    const auto shown = plugins::shown();
    ASSERT_EQ(shown.size(), 22u);
    EXPECT_EQ(shown.front(), PluginID::playMoves);
    // The seven weekly plugins take indexes 0 to 6, so index 7 is the first installed one.
    EXPECT_EQ(shown[7], PluginID::cursor);
    EXPECT_EQ(shown.back(), PluginID::season);
    // A set drops duplicates, so 22 distinct values in a list of 22 mean that each plugin is shown
    // exactly once.
    EXPECT_EQ(std::set<PluginID>(shown.begin(), shown.end()).size(), 22u);
    EXPECT_EQ(plugins::name(PluginID::season), "시즌 뽑기판");
    // U+FE0F asks for the coloured emoji form of the character before it.
    EXPECT_EQ(plugins::emoji(PluginID::season), "\U0001F39F\uFE0F");
}
