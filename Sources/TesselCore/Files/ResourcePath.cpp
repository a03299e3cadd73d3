#include "TesselCore/Files/ResourcePath.hpp"

#include <cstdlib>
#include <system_error>

namespace tessel {

std::filesystem::path resourceFolder() {
    if (const char* override = std::getenv("KETTLEMOOR_RESOURCES"); override && *override) return override;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path folder = error ? std::filesystem::current_path(error) : program.parent_path();
    const std::filesystem::path installed = folder / ".." / "share" / "kettlemoor";
    if (std::filesystem::is_directory(installed, error)) return installed.lexically_normal();
    return folder / "Resources";
}

std::filesystem::path resourcePath(std::string_view relative) {
    return resourceFolder() / std::filesystem::path(relative);
}

}  // namespace tessel
