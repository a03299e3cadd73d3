/*
 * Joins fixed folder names onto the platform's data folder afresh on each call, creating neither
 * folder itself.
 */
#include "Kettlemoor/Sprite/Custom/CharacterFolders.hpp"

#include "Platform/Files.hpp"

namespace kettlemoor::CharacterFolders {

std::filesystem::path characters() { return platform::files::dataFolder() / "Characters"; }

std::filesystem::path packs() { return platform::files::dataFolder() / "Packs"; }

}  // namespace kettlemoor::CharacterFolders
