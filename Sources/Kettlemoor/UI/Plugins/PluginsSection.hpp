#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/Updates/Plugins/PluginID.hpp"
#include "Platform/Signal.hpp"
#include "ViewKit/View.hpp"

namespace platform {
class SettingsStore;
}

namespace kettlemoor {

class AppOpener;
class AppSettings;
class PluginCenter;
class PluginFeaturePages;
struct PluginManifest;

// The card of the optional features: one tile per plugin (installed, opened, waiting for its
// weekly release, or switched on) and, under the grid, the detail page of the tile picked: the
// feature's own settings once it is open, else where its release is announced. The card keeps only
// the picked tile; the two switches of its own live in the settings store.
class PluginsSection {
public:
    static constexpr std::string_view playMovesKey = "play.moves";
    static constexpr std::string_view netPlayKey = "netplay.on";

    struct Stores {
        PluginCenter& center;
        const PluginManifest& manifest;
        AppSettings& settings;
        std::shared_ptr<platform::SettingsStore> defaults;
        AppOpener& opener;
        std::function<bool()> testRun;  // the scripted social test run is under way
        std::function<bool()> seasonOn;
        std::function<bool()> meetOn;
        std::function<std::vector<DesktopToggle>()> toggles;
        // The embedded settings another feature draws for its detail page; the empty view for
        // none.
        std::function<viewkit::View(plugins::PluginID)> featurePage;
        // What else redraws the card (the feature pages, the season, the meet...).
        std::vector<platform::Signal<>*> watch;
    };

    // Over the program's shared instances, with the feature pages made when first shown.
    PluginsSection();
    explicit PluginsSection(Stores stores);
    PluginsSection(const PluginsSection&) = delete;
    PluginsSection& operator=(const PluginsSection&) = delete;

    viewkit::View body();

    // A tap on a tile: a plugin with a detail page is picked, or let go when it already was.
    void tap(plugins::PluginID plugin);
    std::optional<plugins::PluginID> selected() const { return selected_; }

    bool isOpen(plugins::PluginID plugin) const;
    static bool hasPage(plugins::PluginID plugin);
    // The state line of a tile.
    std::string state(plugins::PluginID plugin) const;
    // How many of the weekly plugins the center has opened (the test run does not count).
    int openedCount() const;
    // The installed plugin's desktop-friend switch, found by its name.
    std::optional<DesktopToggle> desktopToggle(plugins::PluginID plugin) const;

    // Everything a host watches to redraw the card, this card's own changes included.
    std::vector<platform::Signal<>*> watched();
    // After a tap or a flip of one of the card's own switches.
    platform::Signal<> changed;

private:
    struct Look;
    explicit PluginsSection(std::shared_ptr<PluginFeaturePages> pages);
    PluginsSection(Stores stores, std::shared_ptr<PluginFeaturePages> pages);

    viewkit::View header(const Look& look) const;
    viewkit::View tile(plugins::PluginID plugin, const Look& look);
    viewkit::View detail(plugins::PluginID plugin, const Look& look);
    viewkit::View storedSwitch(std::string_view key, std::string_view title, std::string_view help, const Look& look);
    bool waiting(plugins::PluginID plugin) const;

    Stores stores_;
    std::shared_ptr<PluginFeaturePages> pages_;  // the feature pages over the shared stores
    std::optional<plugins::PluginID> selected_;
};

}  // namespace kettlemoor
