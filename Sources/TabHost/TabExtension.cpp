/*
 * Identifies the browser family behind a host start and locates the socket shared with the
 * program. The checks answer with an empty optional or false instead of throwing when an argument
 * or the environment does not fit.
 */
#include "TabHost/TabExtension.hpp"

#include <cstdlib>

#include <sys/stat.h>

#include "Platform/PrivateSocket.hpp"

namespace tabhost {

std::string_view TabExtension::name(Family family) { return family == Family::firefox ? "firefox" : "chromium"; }

std::optional<TabExtension::Family> TabExtension::family(std::string_view name) {
    if (name == "chromium") return Family::chromium;
    if (name == "firefox") return Family::firefox;
    return std::nullopt;
}

std::optional<TabExtension::Family> TabExtension::caller(std::span<const std::string_view> arguments) {
    if (!arguments.empty() && arguments[0] == chromiumOrigin) return Family::chromium;
    if (arguments.size() >= 2 && arguments[1] == firefoxId) return Family::firefox;
    return std::nullopt;
}

std::optional<std::filesystem::path> TabExtension::socketPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An empty value fails here as well as a relative one.
    if (!runtime || *runtime != '/') return std::nullopt;
    return std::filesystem::path(runtime) / "kettlemoor" / "tabs.sock";
}

bool TabExtension::privateFolder(const std::filesystem::path& folder, bool create) {
    // The result is ignored because the folder may already exist; the check below decides either
    // way. Only the last level is created, so the parent must exist.
    if (create) ::mkdir(folder.c_str(), 0700);
    return platform::privatesocket::isPrivateFolder(folder);
}

}  // namespace tabhost
