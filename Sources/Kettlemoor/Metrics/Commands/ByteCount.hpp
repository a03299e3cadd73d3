#pragma once

#include <cstdint>
#include <string>

namespace kettlemoor {

// Byte counts as the machine report writes them. Files and transfers use decimal units
// ("512 B", "12 kB", "3.4 MB", "1.23 GB"); memory uses binary units ("12 KiB", "3.4 MiB",
// "15.21 GiB").
struct ByteCount {
    static std::string file(std::uint64_t bytes);
    static std::string memory(std::uint64_t bytes);
};

}  // namespace kettlemoor
