/*
 * Checks the plugins card through what a user can read and press on it, along with the text made
 * from a release day. Each case builds a fresh card whose switches, release list and opened
 * plugins are plain values the test sets, then looks at the hosted labels or clicks at an item's
 * centre. Results are read from the card's selection, the settings store, the recorded links or
 * the labels. The card reads its inputs through references and callbacks, so a value changed after
 * construction still counts.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "Kettlemoor/Updates/Plugins/PluginCenter.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/UI/Plugins/PluginReleaseText.hpp"
#include "Kettlemoor/UI/Plugins/PluginsSection.hpp"
#include "Kettlemoor/Updates/Plugins/PluginManifest.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/HostLabels.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor {
namespace {

using plugins::PluginID;

// Opens nothing: it keeps each address in order and reports success, while a request to open an
// application is refused.
struct RecordingOpener final : AppOpener {
    std::vector<std::string> urls;
    bool openApplication(std::string_view) override { return false; }
    bool openURL(std::string_view url) override {
        urls.emplace_back(url);
        return true;
    }
};

// The entries differ on purpose: one has a day but no link of its own, one has both, and one has a
// day that cannot be read. The office plugin is left out, to stand for a plugin the manifest does
// not know.
PluginManifest sampleManifest() {
    PluginManifest manifest;
    manifest.serial = 3;
    manifest.handle = "bramble.friends";
    manifest.profile = "https://www.instagram.com/bramble.friends/";
    manifest.releases = {
        {PluginID::playMoves, {"2026-10-30", std::nullopt}},
        {PluginID::wardrobe, {"2026-11-06", "https://www.instagram.com/p/wardrobe/"}},
        {PluginID::nearby, {"someday", std::nullopt}},
    };
    return manifest;
}

// The card over its own centre, settings, store and switches, hosted 380 points wide.
struct Card {
    // The order matters: section keeps hold of the members above it, and host draws section, so
    // both come last. Several callbacks capture this, so a Card must not be moved or copied while
    // in use.
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    CustomCharacterStore customs;
    AppSettings settings{store, customs, std::nullopt};
    // The centre starts from an empty manifest while the section reads the sample one. The days in
    // the sample therefore supply text and links, and a test opens plugins by setting center.open
    // itself.
    PluginCenter center{*store, PluginManifest{}, std::chrono::system_clock::time_point{}};
    PluginManifest manifest = sampleManifest();
    RecordingOpener opener;
    bool testRun = false;
    bool seasonOn = false;
    bool meetOn = false;
    // Desktop friends by the title of their switch, with whether each is on.
    std::map<std::string, bool> friends{{"커서 친구", true}, {"바탕화면 러그", false}, {"복제 친구", false}};
    PluginsSection section{PluginsSection::Stores{
        center, manifest, settings, store, opener,
        [this] { return testRun; },
        [this] { return seasonOn; },
        [this] { return meetOn; },
        [this] {
            // The list is made anew on each call, so a name added to friends later gets a switch
            // as well. Each lambda owns a copy of its title and goes to the map through this,
            // which keeps reads and writes on the same entry.
            std::vector<DesktopToggle> toggles;
            for (const auto& [title, on] : friends) {
                toggles.push_back({title, [this, t = title] { return friends[t]; },
                                   [this, t = title](bool value) { friends[t] = value; }});
            }
            return toggles;
        },
        [](PluginID plugin) { return viewkit::View(viewkit::Text("page of " + std::string(plugins::rawValue(plugin)))); },
        {},
    }};
    viewkit::ViewHost host{[this] { return section.body(); }};

    Card() {
        qtTestApp();
        host.setSize({380, 1400});
    }

    std::vector<std::string> labels() { return hostlabels::labels(host); }
    // Matches any part of a label, so shows("page of") being false means no plugin's page is on
    // the card. The list is held in a local because the search walks over it.
    bool shows(std::string_view text) {
        const auto all = labels();
        return std::ranges::any_of(all, [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    // The whole label must match, unlike in shows.
    bool has(std::string_view exact) {
        const auto all = labels();
        return std::ranges::find(all, exact) != all.end();
    }
    // Clicks the control (not a text) of that name.
    bool pressControl(std::string_view label) {
        // Rebuilds first, so that the click lands on frames that fit the current state rather than
        // the layout from before the last change.
        host.rebuild();
        for (const auto& item : host.accessibleItems()) {
            // A control can share its name with a plain text beside it; the button test picks the
            // one that takes clicks. Returns false when there is none, which callers assert on.
            if (!item.info.isButton || item.info.label != label) continue;
            host.pointerDown(item.frame.center());
            host.pointerUp(item.frame.center());
            return true;
        }
        return false;
    }
    // Taps the tile that names the plugin.
    bool tapTile(PluginID plugin) { return hostlabels::press(host, plugins::line(plugin), true); }
};

TEST(PluginsSection, StateTextFollowsReleaseTestRunAndSwitches) {
    struct Case {
        const char* name;
        PluginID plugin;
        std::set<PluginID> open;
        bool testRun, seasonOn, meetOn;
        std::string expected;
    };
    // Season and the remote meeting follow their own switches and need no release. The last row
    // turns season on and still expects the meeting off, so mixing up the two switches would show.
    // The test run opens office though it is neither in the centre's set nor in the manifest.
    const Case cases[] = {
        {"installed", PluginID::rug, {}, false, false, false, "설치됨"},
        {"waiting with a day", PluginID::playMoves, {}, false, false, false, "🔒 곧 공개 · 10월 30일"},
        {"waiting, day unreadable", PluginID::nearby, {}, false, false, false, "🔒 곧 공개"},
        {"waiting, not in the manifest", PluginID::office, {}, false, false, false, "🔒 곧 공개"},
        {"released", PluginID::wardrobe, {PluginID::wardrobe}, false, false, false, "열림 · 눌러서 설정"},
        {"test run", PluginID::office, {}, true, false, false, "열림 · 눌러서 설정"},
        {"season off", PluginID::season, {}, false, false, false, "꺼짐 · 눌러서 켜기"},
        {"season on", PluginID::season, {}, false, true, false, "켜짐 · 눌러서 설정"},
        {"meet on", PluginID::remoteMeet, {}, false, false, true, "켜짐 · 눌러서 설정"},
        {"meet off", PluginID::remoteMeet, {}, false, true, false, "꺼짐 · 눌러서 켜기"},
    };
    for (const auto& c : cases) {
        Card card;
        card.center.open.set(c.open);
        card.testRun = c.testRun;
        card.seasonOn = c.seasonOn;
        card.meetOn = c.meetOn;
        EXPECT_EQ(card.section.state(c.plugin), c.expected) << c.name;
        // The text must also reach the hosted card, not just come back from state().
        EXPECT_TRUE(card.shows(c.expected)) << c.name;
    }
}

TEST(PluginsSection, HeaderCountsOnlyTheCentresWeeklyPlugins) {
    struct Case {
        const char* name;
        std::set<PluginID> open;
        bool testRun;
        std::string expected;
    };
    // The cursor friend is added to the full weekly list to show that it does not raise the count:
    // the header still says 7/7. In the same way the second case opens three plugins and counts
    // two, since the rug is no weekly one.
    std::set<PluginID> everything(plugins::drip.begin(), plugins::drip.end());
    everything.insert(PluginID::cursor);
    const Case cases[] = {
        {"none", {}, false, "0/7"},
        {"two", {PluginID::playMoves, PluginID::wardrobe, PluginID::rug}, false, "2/7"},
        {"all", everything, false, "7/7"},
        {"test run opens tiles, not the count", {}, true, "0/7"},
    };
    for (const auto& c : cases) {
        Card card;
        card.center.open.set(c.open);
        card.testRun = c.testRun;
        // Kept in a local because both iterators in the check below must come from the same
        // vector.
        const auto labels = card.labels();
        EXPECT_NE(std::ranges::find(labels, c.expected), labels.end()) << c.name;
    }
}

TEST(PluginsSection, OnlyTilesWithAPageTakeTaps) {
    Card card;
    // The press itself succeeds, as the tile is found by its line; what shows that it takes no
    // taps is the selection staying empty.
    ASSERT_TRUE(card.tapTile(PluginID::cursor));
    ASSERT_TRUE(card.tapTile(PluginID::play));
    EXPECT_EQ(card.section.selected(), std::nullopt);

    ASSERT_TRUE(card.tapTile(PluginID::season));
    EXPECT_EQ(card.section.selected(), PluginID::season);
    EXPECT_TRUE(card.shows("page of season"));
    ASSERT_TRUE(card.tapTile(PluginID::remoteMeet));
    EXPECT_EQ(card.section.selected(), PluginID::remoteMeet);
    // A second tap on the selected tile closes its page, whereas a tap on another tile moves the
    // selection there.
    ASSERT_TRUE(card.tapTile(PluginID::remoteMeet));
    EXPECT_EQ(card.section.selected(), std::nullopt);
    EXPECT_FALSE(card.shows("page of"));
}

TEST(PluginsSection, WaitingPluginLinksToItsAnnouncementAndClosesThePopover) {
    struct Case {
        PluginID plugin;
        std::string link;
    };
    // Wardrobe has an announcement link of its own; playMoves has none, so the profile address is
    // used instead.
    const Case cases[] = {
        {PluginID::wardrobe, "https://www.instagram.com/p/wardrobe/"},
        {PluginID::playMoves, "https://www.instagram.com/bramble.friends/"},
    };
    for (const auto& c : cases) {
        Card card;
        int closed = 0;
        // The counter is declared before the connection, so it is still alive when the connection
        // is destroyed.
        const auto watch = marloClosePopover().connect([&closed] { ++closed; });
        ASSERT_TRUE(card.tapTile(c.plugin));
        EXPECT_TRUE(card.has("인스타 @bramble.friends 에서 먼저 공개해요"));
        EXPECT_FALSE(card.shows("page of"));
        ASSERT_TRUE(hostlabels::press(card.host, "인스타에서 보기"));
        EXPECT_EQ(closed, 1);
        // Compares the whole list, so a second opening or a different address would fail too.
        EXPECT_EQ(card.opener.urls, std::vector<std::string>{c.link});
    }
}

TEST(PluginsSection, OpenPluginShowsItsSettingsInsteadOfTheAnnouncement) {
    Card card;
    card.center.open.set({PluginID::wardrobe});
    ASSERT_TRUE(card.tapTile(PluginID::wardrobe));
    EXPECT_TRUE(card.shows("page of wardrobe"));
    EXPECT_FALSE(card.shows("인스타에서 보기"));

    // The test run opens a plugin the centre has not.
    card.testRun = true;
    // Office is still missing from center.open, which holds wardrobe alone, so its page can come
    // only from the test run.
    ASSERT_TRUE(card.tapTile(PluginID::office));
    EXPECT_TRUE(card.shows("page of office"));
    EXPECT_FALSE(card.shows("인스타에서 보기"));
}

TEST(PluginsSection, OwnSwitchesAreOnUntilTheUserTurnsThemOff) {
    struct Case {
        PluginID plugin;
        std::string label;
        std::string key;
    };
    const Case cases[] = {
        {PluginID::playMoves, "놀이 기술 쓰기", "play.moves"},
        {PluginID::netPlay, "친구의 같이 놀기 초대 받기", "netplay.on"},
    };
    for (const auto& c : cases) {
        Card card;
        card.center.open.set({c.plugin});
        ASSERT_TRUE(card.tapTile(c.plugin));
        ASSERT_TRUE(card.pressControl(c.label));
        // The store starts empty, so a first press that stores false proves the switch stood on
        // without any stored value. The second press must write true rather than remove the key.
        EXPECT_EQ(card.store->boolean(c.key), false) << c.key;
        ASSERT_TRUE(card.pressControl(c.label));
        EXPECT_EQ(card.store->boolean(c.key), true) << c.key;
    }
}

TEST(PluginsSection, DesktopFriendsSwitchOnTheirTiles) {
    Card card;
    // The lookup gives something that tests true where the plugin has a desktop switch and false
    // where it has none, as for play and season.
    ASSERT_TRUE(card.section.desktopToggle(PluginID::cursor));
    ASSERT_TRUE(card.section.desktopToggle(PluginID::rug));
    EXPECT_FALSE(card.section.desktopToggle(PluginID::play));
    EXPECT_FALSE(card.section.desktopToggle(PluginID::season));
    // A weekly plugin never has one, even when a switch bears its name.
    card.friends["옷 입히기"] = true;
    EXPECT_FALSE(card.section.desktopToggle(PluginID::wardrobe));

    // The rug's switch is the only control named after it: the tile itself takes no taps.
    ASSERT_TRUE(card.pressControl(plugins::name(PluginID::rug)));
    // The rug starts off in friends, so true here means that the press reached the setter of its
    // own entry.
    EXPECT_TRUE(card.friends["바탕화면 러그"]);
    EXPECT_EQ(card.section.selected(), std::nullopt);
}

TEST(PluginReleaseText, DayIsMonthAndDayOfThreePieces) {
    struct Case {
        std::optional<std::string> day;
        std::optional<std::string> expected;
    };
    // The day is split at hyphens and empty pieces are dropped, so "-2026--12-04-" still yields
    // 2026, 12 and 04, and leading zeros vanish: 12월 4일. Two or four pieces, or a piece such as
    // "1x", give no day.
    const Case cases[] = {
        {"2026-11-06", "11월 6일"},
        {"2026-10-30", "10월 30일"},
        {"-2026--12-04-", "12월 4일"},
        {"2026-11", std::nullopt},
        {"2026-11-06-01", std::nullopt},
        {"2026-1x-06", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        PluginManifest manifest;
        // Without a day the manifest gets no entry at all, so the last case covers a plugin that
        // is not listed.
        if (c.day) manifest.releases[PluginID::office] = {*c.day, std::nullopt};
        EXPECT_EQ(PluginReleaseText::day(manifest, PluginID::office), c.expected) << c.day.value_or("none");
    }
}

}  // namespace
}  // namespace kettlemoor
