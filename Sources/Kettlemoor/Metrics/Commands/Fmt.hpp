#pragma once

#include <cstdint>
#include <string>

namespace kettlemoor {

// The short number texts of the pages and of the machine reports. Numbers use a point as the
// decimal separator whatever the user's locale; texts with Korean unit words pass through L().
struct Fmt {
    // "15.2 GB" from one GiB up, else "512 MB" (units of 1,024).
    static std::string mem(std::uint64_t bytes);
    // "245.1 GB", or "1.02 TB" from a thousand GB (units of 1,000).
    static std::string disk(std::uint64_t bytes);
    // A file or folder size: "1.2 GB" from a thousand MB, else "340 MB" (units of 1,000).
    static std::string size(std::uint64_t bytes);
    // Bytes per second: "1.2 GB/s", "3.4 MB/s", "56.7 kB/s"; negative or not a number counts as 0.
    static std::string rate(double bytesPerSecond);
    // Whole seconds as Korean text: "45분", "3시간 20분", "2일", "9일 4시간".
    static std::string uptime(double seconds);
    // "4분", "1시간 5분".
    static std::string duration(std::int64_t minutes);
    // An amount of won with its digits grouped in threes: "1,234,567원", "-500원".
    static std::string won(std::int64_t amount);
};

}  // namespace kettlemoor
