#include "Kettlemoor/Sprite/Custom/CharacterFolders.hpp"

#include <utility>

#include "Platform/Files.hpp"

namespace kettlemoor::CharacterFolders {
namespace {

std::optional<std::string>& suiteInUse() {
    static std::optional<std::string> suite;
    return suite;
}

std::filesystem::path base() {
    const std::filesystem::path data = platform::files::dataFolder();
    return suiteInUse() ? data / "Suites" / *suiteInUse() : data;
}

}  // namespace

void useSuite(std::optional<std::string> suite) { suiteInUse() = std::move(suite); }

std::filesystem::path characters() { return base() / "Characters"; }

std::filesystem::path packs() { return base() / "Packs"; }

}  // namespace kettlemoor::CharacterFolders
