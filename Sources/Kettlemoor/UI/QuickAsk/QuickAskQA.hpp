#pragma once

#include <filesystem>

namespace kettlemoor::QuickAskQA {

// Pictures of the quick-ask panel in three sample states side by side (the greeting, today's
// progress at three of four, a cheer), in light and dark: desktop-quickask-<theme>-<light|dark>.png
// for every theme, then desktop-quickask-large-noface-<light|dark>.png in peach with large text
// and no face. Only the shared motion store is changed (in the screenshot suite). The first
// picture that cannot be written ends the run with its error.
void render(const std::filesystem::path& folder);

}  // namespace kettlemoor::QuickAskQA
