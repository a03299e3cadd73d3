#include "Kettlemoor/Agent/Cards/AgentFolder.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace kettlemoor {

bool makePrivateFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return true;
    std::filesystem::path part;
    for (const auto& piece : folder) {
        part /= piece;
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return std::filesystem::is_directory(folder, error);
}

}  // namespace kettlemoor
