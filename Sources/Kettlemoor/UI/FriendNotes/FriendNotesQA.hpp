#pragma once

#include <filesystem>

#include "Kettlemoor/Social/Cards/Doodle.hpp"
#include "Kettlemoor/Social/Cards/FriendCard.hpp"

namespace kettlemoor::FriendNotesQA {

// The scene's sample data for the day key today.
FriendCard fullCard(const std::string& today);
FriendCard emptyCard();
// A smiling face in the pad's 192-point coordinates: the outline, two eyes and the mouth.
DoodleLines sampleLines();

// Writes the full and the empty profile card and the doodle pad with the sample face, in the
// light and then the dark appearance, then the received doodle note: card-full-light.png,
// card-empty-light.png, doodle-pad-light.png, the same three for dark, doodle-note.png. Reads no
// setting and sends nothing. Throws the first snapshot's failure; pictures written before it
// stay. Main thread, with the Qt application made and its loop not running.
void render(const std::filesystem::path& folder);

}  // namespace kettlemoor::FriendNotesQA
