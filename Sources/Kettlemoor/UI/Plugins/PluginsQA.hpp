#pragma once

#include <filesystem>

namespace kettlemoor::PluginsQA {

// Pictures of the plugins card as the weekly releases leave it today, then with every optional
// feature open, and of the wardrobe page, each 380 points wide in light and dark:
// social-plugins-closed-, social-plugins-open- and social-wardrobe-<light|dark>.png. The plugin
// centre keeps every feature open afterwards. The first picture that cannot be written ends the
// run with its error.
void render(const std::filesystem::path& folder);

}  // namespace kettlemoor::PluginsQA
