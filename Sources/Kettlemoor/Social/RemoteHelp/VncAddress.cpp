/*
 * Turns a peer's numeric host into a vnc address and an X display name into a port. Hosts are
 * parsed to binary and printed back, so the address part of the result is the system's own
 * spelling and never the caller's text. Only the zone is carried over as text, and it has to pass
 * a character check first.
 */
#include "Kettlemoor/Social/RemoteHelp/VncAddress.hpp"

#include <cctype>
#include <charconv>
#include <cstring>

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>

namespace kettlemoor {
namespace {

constexpr int kFirstPort = 5900;

std::optional<std::string> ntop(int family, const void* bytes) {
    char text[46] = {};
    if (!inet_ntop(family, bytes, text, sizeof text)) return std::nullopt;
    return std::string(text);
}

// An interface given by index becomes its name.
std::string interfaceName(const std::string& zone) {
    unsigned index = 0;
    const auto [end, error] = std::from_chars(zone.data(), zone.data() + zone.size(), index);
    // Only a zone that is a number to its last character counts as an index; a name such as
    // "eth0", or an index without an interface, comes back unchanged.
    if (error != std::errc() || end != zone.data() + zone.size()) return zone;
    char name[IF_NAMESIZE] = {};
    return if_indextoname(index, name) ? std::string(name) : zone;
}

bool safeZone(const std::string& zone) {
    for (unsigned char c : zone)
        if (!(std::isalnum(c) || c == '-' || c == '_' || c == '.')) return false;
    return !zone.empty();
}

}  // namespace

std::optional<std::string> VncAddress::url(std::string_view host) {
    const auto percent = host.find('%');
    const std::string address(host.substr(0, percent));
    const std::string zone = percent == std::string_view::npos ? "" : std::string(host.substr(percent + 1));
    in_addr v4{};
    // An IPv4 address followed by a zone skips this branch, then fails the IPv6 parse and gives
    // none.
    if (zone.empty() && inet_pton(AF_INET, address.c_str(), &v4) == 1) {
        const auto text = ntop(AF_INET, &v4);
        return text ? std::optional("vnc://" + *text) : std::nullopt;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, address.c_str(), &v6) != 1) return std::nullopt;
    if (IN6_IS_ADDR_V4MAPPED(&v6)) {
        const auto text = ntop(AF_INET, v6.s6_addr + 12);
        return text ? std::optional("vnc://" + *text) : std::nullopt;
    }
    auto text = ntop(AF_INET6, &v6);
    if (!text) return std::nullopt;
    if (IN6_IS_ADDR_LINKLOCAL(&v6) && !zone.empty()) {
        const std::string name = interfaceName(zone);
        if (!safeZone(name)) return std::nullopt;
        *text += "%25" + name;
    }
    return "vnc://[" + *text + "]";
}

int VncAddress::displayPort(std::string_view display) {
    const auto colon = display.rfind(':');
    if (colon != 0 || display.size() < 2) return kFirstPort;
    // Cuts off the screen number: in ":1.0" the dot is at 2, leaving one character, "1", and port
    // 5901. Without a dot the count is huge and substr stops at the end.
    const std::string_view number = display.substr(1, display.find('.') - 1);
    int n = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), n);
    if (error != std::errc() || end != number.data() + number.size() || n < 0 || n > 99) return kFirstPort;
    return kFirstPort + n;
}

}  // namespace kettlemoor
