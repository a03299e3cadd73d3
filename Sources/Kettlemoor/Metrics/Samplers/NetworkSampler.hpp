#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Models/NetworkStats.hpp"
#include "Platform/Clock.hpp"

namespace kettlemoor {

// Download and upload rates, in total and per interface, from the kernel's byte counters
// (/proc/net/dev), with each interface's friendly name and IPv4 address. Loopback, container,
// virtual-machine, bridge, tunnel and VPN interfaces are never counted. Used from one thread.
class NetworkSampler {
public:
    // Interface name -> its first IPv4 address in dotted form.
    using AddressLookup = std::function<std::map<std::string, std::string>()>;

    // Rates are computed only over gaps of at most maxGap seconds; a longer gap (the machine
    // slept) gives one reading of zero rates instead of an average over the gap.
    NetworkSampler(const platform::Clock& clock, double maxGap, std::string root = "/",
                   AddressLookup ipv4 = systemIPv4Addresses);

    void update();
    NetworkStats stats();
    // Looks up friendly names for the interfaces of the last reading that have none yet, at most
    // every 30 seconds.
    void refreshDisplayNamesIfNeeded();

    double downloadBytesPerSec() const { return downloadBytesPerSec_; }
    double uploadBytesPerSec() const { return uploadBytesPerSec_; }
    double maxGap() const { return maxGap_; }

    static std::map<std::string, std::string> systemIPv4Addresses();
    static bool isSkipped(const std::string& name);

private:
    struct Iface {
        std::string name;
        std::uint64_t rx = 0, tx = 0;
        double down = 0, up = 0;
    };
    std::optional<std::vector<Iface>> readCounters() const;
    std::optional<std::string> primaryInterface() const;
    void refreshDisplayNamesIfNeeded(const std::vector<Iface>& list);
    std::optional<std::string> lookUpDisplayName(const std::string& name) const;

    const platform::Clock& clock_;
    double maxGap_;
    std::string root_;
    AddressLookup ipv4_;
    std::vector<Iface> ifaces_;
    std::optional<double> prevTime_;
    std::map<std::string, std::string> displayNames_;
    std::optional<double> displayNamesAt_;
    double downloadBytesPerSec_ = 0;
    double uploadBytesPerSec_ = 0;
};

}  // namespace kettlemoor
