#pragma once

#include <filesystem>

namespace kettlemoor::SponsorQA {

// The sponsor friend's screenshots into a folder: the card in its four states ("viewing",
// "paused", "gift", "capped") in the light and the dark appearance, every card of the built-in
// manifest in one picture, and the covered frame at three pixels per point. The language tag in
// the card files is "en" when the program runs in English, else "ko". Nothing is drawn when the
// built-in manifest has no cards. Throws std::system_error as the snapshot
// routine does (FileError::fileWriteUnknown when a picture cannot be made). Main thread; the
// program's main queue must be installed.
void render(const std::filesystem::path& to);

}  // namespace kettlemoor::SponsorQA
