/*
 * Turns the kernel's running byte counters into transfer rates and a sorted list of interfaces.
 * update() reads the counters, matches them by name with the previous reading, and stores the new
 * readings with their rates. stats() does not read the counters again; it adds addresses, display
 * names and an order to what the last update() stored. A caller therefore has to run update()
 * first, and a rate needs two readings that are neither too close together nor too far apart.
 */
#include "Kettlemoor/Metrics/Samplers/NetworkSampler.hpp"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "Kettlemoor/Metrics/Samplers/SystemFiles.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace {

// Over a shorter interval a few packets would swing the rate strongly.
constexpr double minimumSpacing = 0.25;
// Seconds that must pass before names still missing are looked up again.
constexpr double displayNameRetry = 30;

constexpr unsigned interfaceUp = 0x1;        // IFF_UP
constexpr unsigned interfaceLoopback = 0x8;  // IFF_LOOPBACK

// Name prefixes of interfaces that do not carry the machine's own traffic to the outside:
// loopback, containers and virtual machines, bridges, tunnels, VPNs and point-to-point links.
constexpr std::array<std::string_view, 24> skippedPrefixes{
    "lo",     "docker", "veth", "br-",  "virbr", "vnet", "bridge", "tun",  "tap",    "wg",  "tailscale", "zt",
    "vboxnet", "vmnet", "ipsec", "ppp", "sit",   "gre",  "ip6tnl", "ip6gre", "ipip", "dummy", "ifb",    "nlmon"};

std::optional<unsigned> interfaceFlags(const std::string& root, const std::string& name) {
    const auto text = systemfiles::readLine(systemfiles::join(root, "sys/class/net/" + name + "/flags"));
    if (!text) return std::nullopt;
    try {
        // The file holds hexadecimal text, and base 16 accepts the "0x" in front. 0x1003 has bit
        // 0x1 set and bit 0x8 clear: up and not loopback.
        return static_cast<unsigned>(std::stoul(*text, nullptr, 16));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

NetworkSampler::NetworkSampler(const platform::Clock& clock, double maxGap, std::string root, AddressLookup ipv4)
    : clock_(clock), maxGap_(maxGap), root_(std::move(root)), ipv4_(std::move(ipv4)) {}

bool NetworkSampler::isSkipped(const std::string& name) {
    // Matches the start of the name only, so "docker0" and "veth12ab" are skipped, while "br0"
    // stays because the listed prefix is "br-".
    return std::any_of(skippedPrefixes.begin(), skippedPrefixes.end(),
                       [&](std::string_view prefix) { return name.starts_with(prefix); });
}

// /proc/net/dev: two header lines, then "  eth0: rx_bytes rx_packets ... (8 receive fields)
// tx_bytes ..." in the kernel's order of interfaces.
std::optional<std::vector<NetworkSampler::Iface>> NetworkSampler::readCounters() const {
    const auto text = systemfiles::read(systemfiles::join(root_, "proc/net/dev"));
    if (!text) return std::nullopt;
    std::vector<Iface> list;
    systemfiles::forEachLine(*text, [&](std::string_view line) {
        const auto colon = line.find(':');
        // The two header lines have no colon and drop out here. Splitting at the colon also works
        // when the first counter follows it without a space.
        if (colon == std::string_view::npos) return;
        const std::string name(systemfiles::trim(line.substr(0, colon)));
        const auto f = systemfiles::fields(line.substr(colon + 1));
        // Nine fields are the least that make f[8], the sent bytes after eight receive fields,
        // valid to read.
        if (name.empty() || f.size() < 9) return;
        const auto rx = systemfiles::parseUnsigned(f[0]);
        const auto tx = systemfiles::parseUnsigned(f[8]);
        if (!rx || !tx) return;
        const auto flags = interfaceFlags(root_, name);
        // An interface that vanished between the two reads has no flags file any more and is left
        // out.
        if (!flags || !(*flags & interfaceUp) || (*flags & interfaceLoopback)) return;
        if (isSkipped(name)) return;
        list.push_back(Iface{.name = name, .rx = *rx, .tx = *tx});
    });
    return list;
}

// Takes one reading and replaces the stored one. The rate is the growth of a counter over the
// elapsed time: 1000000 to 3000000 bytes in 2 s is 1000000 bytes per second.
void NetworkSampler::update() {
    const double now = clock_.uptime();
    const double dt = prevTime_ ? now - *prevTime_ : 0;
    if (prevTime_ && dt < minimumSpacing) return;
    auto fresh = readCounters();
    // A failed read leaves the old counters and their time in place, so the next good one is
    // measured against them over the longer interval.
    if (!fresh) return;
    // After a gap longer than maxGap_ an average would say little about the present. The reading
    // then only serves as the new baseline.
    const bool comparable = prevTime_ && dt <= maxGap_;
    double down = 0, up = 0;
    for (auto& iface : *fresh) {
        if (comparable) {
            // Matched by name because interfaces can come, go and change position between
            // readings. A new one has nothing to compare with yet.
            const auto old = std::find_if(ifaces_.begin(), ifaces_.end(),
                                          [&](const Iface& o) { return o.name == iface.name; });
            if (old != ifaces_.end()) {
                // A counter that went back was reset, for instance when the device was set up
                // again. Subtracting would wrap around, so this interval counts as 0.
                iface.down = iface.rx >= old->rx ? static_cast<double>(iface.rx - old->rx) / dt : 0;
                iface.up = iface.tx >= old->tx ? static_cast<double>(iface.tx - old->tx) / dt : 0;
            }
        }
        down += iface.down;
        up += iface.up;
    }
    downloadBytesPerSec_ = down;
    uploadBytesPerSec_ = up;
    // Counters and time are replaced together; the next rate is wrong if one moves without the
    // other.
    ifaces_ = std::move(*fresh);
    prevTime_ = now;
}

std::optional<std::string> NetworkSampler::lookUpDisplayName(const std::string& name) const {
    const std::string folder = systemfiles::join(root_, "sys/class/net/" + name);
    // Tested before the Ethernet type, because Wi-Fi adapters commonly report type 1 as well.
    if (systemfiles::exists(folder + "/wireless") || systemfiles::exists(folder + "/phy80211")) {
        return tessel::L("Wi-Fi");
    }
    // ARPHRD_ETHER on a real device (virtual interfaces have no device link).
    if (systemfiles::readLine(folder + "/type") == "1" && systemfiles::exists(folder + "/device")) {
        return tessel::L("이더넷");
    }
    return std::nullopt;
}

void NetworkSampler::refreshDisplayNamesIfNeeded() { refreshDisplayNamesIfNeeded(ifaces_); }

// Looks names up on the first call, and later only if one is missing and more than 30 s have
// passed since the last attempt. An interface that appears 10 s after a lookup therefore shows its
// raw name for a while.
void NetworkSampler::refreshDisplayNamesIfNeeded(const std::vector<Iface>& list) {
    const double now = clock_.uptime();
    const bool missing = std::any_of(list.begin(), list.end(),
                                     [&](const Iface& i) { return !displayNames_.contains(i.name); });
    if (displayNamesAt_ && (!missing || now - *displayNamesAt_ <= displayNameRetry)) return;
    // Set even when no name is found. Otherwise an interface that never gets one would cause file
    // reads on every call.
    displayNamesAt_ = now;
    for (const auto& iface : list) {
        // A failed lookup keeps the name found earlier.
        if (auto name = lookUpDisplayName(iface.name)) displayNames_[iface.name] = std::move(*name);
    }
}

// The interface of the default IPv4 route with the lowest metric (/proc/net/route).
std::optional<std::string> NetworkSampler::primaryInterface() const {
    const auto text = systemfiles::read(systemfiles::join(root_, "proc/net/route"));
    if (!text) return std::nullopt;
    std::optional<std::string> best;
    std::uint64_t bestMetric = 0;
    systemfiles::forEachLine(*text, [&](std::string_view line) {
        const auto f = systemfiles::fields(line);
        // Destination and mask both zero mark a default route. The header line fails this test
        // too, as its fields are words.
        if (f.size() < 8 || f[1] != "00000000" || f[7] != "00000000") return;
        unsigned flags = 0;
        try {
            flags = static_cast<unsigned>(std::stoul(std::string(f[3]), nullptr, 16));
        } catch (const std::exception&) {
            return;
        }
        const auto metric = systemfiles::parseUnsigned(f[6]);
        if (!(flags & 0x1) || !metric) return;  // RTF_UP
        // On equal metrics the route listed first stays, because the comparison is strict.
        if (!best || *metric < bestMetric) {
            best = std::string(f[0]);
            bestMetric = *metric;
        }
    });
    return best;
}

std::map<std::string, std::string> NetworkSampler::systemIPv4Addresses() {
    std::map<std::string, std::string> addresses;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return addresses;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // Entries without an address have a null ifa_addr, which must be checked before its family
        // is read.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !entry->ifa_name) continue;
        // With several IPv4 addresses on one interface, the first one listed is kept.
        if (addresses.contains(entry->ifa_name)) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text)) addresses.emplace(entry->ifa_name, text);
    }
    ::freeifaddrs(list);
    return addresses;
}

NetworkStats NetworkSampler::stats() {
    // Without a lookup function no interface has an address, and the filter below then goes by
    // traffic alone.
    const auto addresses = ipv4_ ? ipv4_() : std::map<std::string, std::string>{};
    const auto primary = primaryInterface();
    std::vector<Iface> kept;
    // Hides unused ports: an interface needs an IPv4 address or at least one byte counted in
    // either direction.
    std::copy_if(ifaces_.begin(), ifaces_.end(), std::back_inserter(kept),
                 [&](const Iface& i) { return addresses.contains(i.name) || i.rx != 0 || i.tx != 0; });
    // Only the interfaces kept are passed on, so a hidden one without a name does not set off
    // lookups.
    refreshDisplayNamesIfNeeded(kept);

    NetworkStats result{.interfaces = {}, .uploadBytesPerSec = uploadBytesPerSec_, .downloadBytesPerSec = downloadBytesPerSec_};
    for (const auto& iface : kept) {
        const auto name = displayNames_.find(iface.name);
        const auto address = addresses.find(iface.name);
        result.interfaces.push_back(NetworkInterfaceStats{
            .bsdName = iface.name,
            .displayName = name != displayNames_.end() ? name->second : iface.name,
            .ipv4 = address != addresses.end() ? std::optional(address->second) : std::nullopt,
            .uploadBytesPerSec = iface.up,
            .downloadBytesPerSec = iface.down,
            .totalSent = iface.tx,
            .totalReceived = iface.rx,
        });
    }
    std::stable_sort(result.interfaces.begin(), result.interfaces.end(),
                     [&](const NetworkInterfaceStats& a, const NetworkInterfaceStats& b) {
                         const bool aPrimary = primary && a.bsdName == *primary;
                         const bool bPrimary = primary && b.bsdName == *primary;
                         if (aPrimary != bPrimary) return aPrimary;
                         const double aSum = a.uploadBytesPerSec + a.downloadBytesPerSec;
                         const double bSum = b.uploadBytesPerSec + b.downloadBytesPerSec;
                         if (aSum != bSum) return aSum > bSum;
                         return a.bsdName < b.bsdName;
                     });
    return result;
}

}  // namespace kettlemoor
