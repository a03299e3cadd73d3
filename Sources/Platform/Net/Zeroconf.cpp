/*
 * Checks a service's name, port and TXT entries against the DNS-SD size and character limits.
 */
#include "Platform/Net/Zeroconf.hpp"

#include <algorithm>

namespace platform {

bool isAdvertisable(const std::string& name, std::uint16_t port, const TxtRecord& txt) {
    constexpr std::size_t maxName = 63, maxEntry = 255;
    const auto hasNul = [](const std::string& text) { return text.find('\0') != std::string::npos; };
    if (name.empty() || name.size() > maxName || hasNul(name) || port == 0) return false;
    return std::all_of(txt.begin(), txt.end(), [&](const auto& entry) {
        const auto& [key, value] = entry;
        // The 1 is the "=": a 5-byte key leaves 249 bytes for its value. An empty txt passes.
        return !key.empty() && key.find('=') == std::string::npos && !hasNul(key) && key.size() + 1 + value.size() <= maxEntry;
    });
}

}  // namespace platform
