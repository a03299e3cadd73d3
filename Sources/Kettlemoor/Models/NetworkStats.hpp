/*
 * Plain records of one network sample: the rates and totals of each interface, and the overall
 * rates beside them.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kettlemoor {

struct NetworkInterfaceStats {
    std::string bsdName;  // the kernel's interface name, e.g. "eth0"; the identity
    std::string displayName;
    std::optional<std::string> ipv4;
    double uploadBytesPerSec = 0;
    double downloadBytesPerSec = 0;
    std::uint64_t totalSent = 0;
    std::uint64_t totalReceived = 0;

    // Refers into this record, so it must not outlive it.
    const std::string& id() const { return bsdName; }
    friend bool operator==(const NetworkInterfaceStats&, const NetworkInterfaceStats&) = default;
};

// Equality covers order and rates, so the same interfaces in another order compare unequal.
struct NetworkStats {
    std::vector<NetworkInterfaceStats> interfaces;  // in the sampler's display order
    double uploadBytesPerSec = 0;
    double downloadBytesPerSec = 0;
    friend bool operator==(const NetworkStats&, const NetworkStats&) = default;
};

}  // namespace kettlemoor
