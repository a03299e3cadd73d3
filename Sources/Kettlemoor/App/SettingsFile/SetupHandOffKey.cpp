/*
 * Reduces a display name and a settings folder to strings that come out equal when two starts mean
 * the same one, for use in the digest that names their meeting files.
 */
#include "Kettlemoor/App/SettingsFile/SetupHandOffKey.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <system_error>

namespace kettlemoor::SetupHandOff {

std::string displayKey(std::string_view display) {
    const auto colon = display.rfind(':');
    if (colon == std::string_view::npos) return std::string(display);
    std::string_view number = display.substr(colon + 1);
    // Drops the screen number: ":1.0" leaves "1". Without a dot, find gives npos and the whole
    // number stays.
    number = number.substr(0, number.find('.'));
    std::string_view host = display.substr(0, colon);
    std::string_view protocol;
    if (const auto slash = host.find('/'); slash != std::string_view::npos) {
        protocol = host.substr(0, slash);
        host = host.substr(slash + 1);
    }
    const bool digits = !number.empty() && std::all_of(number.begin(), number.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
    // "unix/:1" and "unix:1" are local, "tcp/localhost:1" is not, as it names another protocol.
    const bool local = protocol == "unix" || (protocol.empty() && (host.empty() || host == "unix"));
    if (digits && local) return "/tmp/.X11-unix/X" + std::string(number);
    return std::string(display.substr(0, colon + 1)) + std::string(number);
}

std::string folderKey(const std::filesystem::path& folder) {
    struct stat status {};
    // stat follows links, so a link and its target give the same numbers.
    if (::stat(folder.c_str(), &status) == 0)
        return "inode " + std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
    std::error_code error;
    const auto real = std::filesystem::weakly_canonical(folder, error);
    return error ? folder.string() : real.string();
}

}  // namespace kettlemoor::SetupHandOff
