#pragma once

#include <optional>
#include <string>

#include "Kettlemoor/Updates/Plugins/PluginManifest.hpp"

namespace kettlemoor::PluginReleaseText {

// The release day of plugin in manifest as month and day ("11월 6일"), localised; none when the
// manifest has no release for it or its day is not three "-"-separated pieces with a numeric
// month and day.
std::optional<std::string> day(const PluginManifest& manifest, plugins::PluginID plugin);

// Where the plugin's release is announced: its post, else the maker's profile.
std::string link(const PluginManifest& manifest, plugins::PluginID plugin);

}  // namespace kettlemoor::PluginReleaseText
