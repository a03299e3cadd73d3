#pragma once

#include <chrono>
#include <set>
#include <string>
#include <string_view>

#include "Kettlemoor/Updates/Plugins/PluginID.hpp"
#include "Kettlemoor/Updates/Plugins/PluginManifest.hpp"
#include "Platform/Published.hpp"
#include "Platform/Settings/SettingsStore.hpp"

namespace kettlemoor {

using plugins::PluginID;

// Which plugins are open: every installed one, and every weekly one whose release day in the
// manifest in use has come. It reads the kept manifest when made and never fetches itself; a
// fetched manifest it is handed is kept and put in use, and refresh() follows the day (the
// daily watch calls both). Used on the main thread.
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

    // A fetched plugins.json and its signature: when they verify and are not older than the
    // manifest in use, they are kept under "plugins.manifest" and "plugins.manifestSig", put in
    // use and open is computed again for now. False, with nothing changed, when refused.
    bool keep(platform::SettingsStore& defaults, const UpdateCheck::ManifestBytes& fetched,
              std::chrono::system_clock::time_point now);

    // The signed copy kept under "plugins.manifest" and "plugins.manifestSig" when it verifies with
    // publicKey, parses and is not older than bundled, its releases laid over bundled's; else bundled.
    static PluginManifest kept(const platform::SettingsStore& defaults, const PluginManifest& bundled,
                               std::string_view publicKey);

private:
    PluginManifest bundled_;
    std::string publicKey_;
};

}  // namespace kettlemoor
