#pragma once

#include <filesystem>

namespace kettlemoor::SponsorQA {

// The sponsor friend's screenshots into a folder, tag being "en" when the program runs in English,
// else "ko": the desktop settings page's sponsor card fresh and after three gifts were earned
// ("sponsor-settings-fresh|gifts-<tag>-<light|dark>.png"), the sponsor card in its four states
// ("viewing", "paused", "gift", "capped") in both appearances, every card of the built-in manifest
// in one light picture, the covered frame at three pixels per point, the cloud toy and the ribbon
// folder icon as gift previews, and then the rug faces. Three gifts, the sample counters and
// today's stop stay in the settings store. When the built-in manifest has no cards only the two
// settings renders are drawn. Throws std::system_error as the snapshot routine does
// (FileError::fileWriteUnknown when a picture cannot be made). Main thread; the program's main
// queue must be installed.
void render(const std::filesystem::path& to);

}  // namespace kettlemoor::SponsorQA
