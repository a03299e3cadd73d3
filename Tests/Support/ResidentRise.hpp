#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

namespace testsupport {

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM"), 0 when it cannot be read.
inline std::uint64_t statusBytes(std::string_view field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':') {
            return std::stoull(line.substr(field.size() + 1)) * 1024;
        }
    }
    return 0;
}

// How far this process's resident memory rose, at its highest, above where it stood before body
// ran. The kernel's high-water mark is first brought down to the present (clear_refs 5), so an
// earlier peak of another test hides nothing.
inline std::uint64_t residentRise(const std::function<void()>& body) {
    std::ofstream("/proc/self/clear_refs") << "5";
    const std::uint64_t before = statusBytes("VmRSS");
    body();
    const std::uint64_t peak = statusBytes("VmHWM");
    return peak > before ? peak - before : 0;
}

}  // namespace testsupport
