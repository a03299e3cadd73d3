#pragma once

#include <cstdint>
#include <string>

namespace kettlemoor {

// The volume that holds the root file system.
struct DiskStats {
    std::string volumeName;
    std::uint64_t total = 0;
    std::uint64_t available = 0;
    friend bool operator==(const DiskStats&, const DiskStats&) = default;
};

}  // namespace kettlemoor
