#include "Kettlemoor/Agent/PrivateFolder.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "Platform/Uuid.hpp"

namespace kettlemoor {

namespace fs = std::filesystem;

PrivateFolder::PrivateFolder(std::string_view prefix) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* temporary = std::getenv("TMPDIR");
    std::error_code error;
    const fs::path base = runtime && *runtime && fs::is_directory(runtime, error) ? fs::path(runtime)
                          : temporary && *temporary                             ? fs::path(temporary)
                                                                                : fs::path("/tmp");
    path_ = base / (std::string(prefix) + platform::newUUID());
    if (::mkdir(path_.c_str(), 0700) != 0) throw std::system_error(errno, std::generic_category(), path_.string());
}

PrivateFolder::~PrivateFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

}  // namespace kettlemoor
