#pragma once

#include <cstdint>
#include <string>

namespace kettlemoor {

// The short number texts of the dashboard and of the machine reports.
struct Fmt {
    // "15.2 GB" from one GiB up, else "512 MB" (binary units).
    static std::string mem(std::uint64_t bytes);
    // "245.1 GB", or "1.02 TB" from a thousand GB (decimal units).
    static std::string disk(std::uint64_t bytes);
    // Bytes per second: "1.2 GB/s", "3.4 MB/s", "56.7 kB/s"; negative or not a number counts as 0.
    static std::string rate(double bytesPerSecond);
    // Whole seconds as Korean text: "45분", "3시간 20분", "2일", "9일 4시간".
    static std::string uptime(double seconds);
    // "4분", "1시간 5분".
    static std::string duration(std::int64_t minutes);
};

}  // namespace kettlemoor
