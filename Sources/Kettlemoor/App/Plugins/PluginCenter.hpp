#pragma once

#include <chrono>
#include <set>
#include <string_view>

#include "Kettlemoor/Updates/Plugins/PluginID.hpp"
#include "Kettlemoor/Updates/Plugins/PluginManifest.hpp"
#include "Platform/Published.hpp"
#include "Platform/SettingsStore.hpp"

namespace kettlemoor {

using plugins::PluginID;

// Which plugins are open: every installed one, and every weekly one whose release day in the
// manifest in use has come. It reads the settings once, when made, and never fetches; a release
// day that comes while the program runs counts from the next start. Used on the main thread.
class PluginCenter {
public:
    // Over the program's settings and the built-in manifest, computed for the moment it is made.
    static PluginCenter& shared();

    PluginCenter(const platform::SettingsStore& defaults, const PluginManifest& bundled,
                 std::chrono::system_clock::time_point now, std::string_view publicKey = UpdateCheck::publicKey);

    platform::Published<std::set<PluginID>> open;
    platform::Published<PluginManifest> manifest;

    // Computes open for now's day in the user's calendar; announces only a different set.
    void refresh(std::chrono::system_clock::time_point now);

    // The signed copy kept under "plugins.manifest" and "plugins.manifestSig" when it verifies with
    // publicKey, parses and is not older than bundled, its releases laid over bundled's; else bundled.
    static PluginManifest kept(const platform::SettingsStore& defaults, const PluginManifest& bundled,
                               std::string_view publicKey);
};

}  // namespace kettlemoor
