#include "Kettlemoor/Drift/Tabs/DriftXpi.hpp"

#include <zlib.h>

namespace kettlemoor {

namespace {

void xpiU16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xff));
    out.push_back(static_cast<char>((value >> 8) & 0xff));
}

void xpiU32(std::string& out, std::uint32_t value) {
    xpiU16(out, value & 0xffff);
    xpiU16(out, value >> 16);
}

constexpr std::uint32_t xpiDate = ((2024 - 1980) << 9) | (1 << 5) | 1;  // 1 January 2024, 00:00

// The fields a local header and a central directory entry share, from "version needed" on.
void xpiCommon(std::string& out, const DriftXpi::File& file, std::uint32_t crc) {
    xpiU16(out, 10);  // version needed: stored members
    xpiU16(out, 0);   // flags
    xpiU16(out, 0);   // stored
    xpiU16(out, 0);   // time
    xpiU16(out, xpiDate);
    xpiU32(out, crc);
    xpiU32(out, static_cast<std::uint32_t>(file.second.size()));
    xpiU32(out, static_cast<std::uint32_t>(file.second.size()));
    xpiU16(out, static_cast<std::uint32_t>(file.first.size()));
    xpiU16(out, 0);  // extra field
}

}  // namespace

std::string DriftXpi::archive(const std::vector<File>& files) {
    std::string out, directory;
    for (const auto& file : files) {
        const auto offset = static_cast<std::uint32_t>(out.size());
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(file.second.data()), static_cast<uInt>(file.second.size())));
        xpiU32(out, 0x04034b50);
        xpiCommon(out, file, crc);
        out += file.first;
        out += file.second;

        xpiU32(directory, 0x02014b50);
        xpiU16(directory, 20);  // made by
        xpiCommon(directory, file, crc);
        xpiU16(directory, 0);  // comment
        xpiU16(directory, 0);  // disk
        xpiU16(directory, 0);  // internal attributes
        xpiU32(directory, 0);  // external attributes
        xpiU32(directory, offset);
        directory += file.first;
    }
    const auto directoryAt = static_cast<std::uint32_t>(out.size());
    out += directory;
    xpiU32(out, 0x06054b50);
    xpiU16(out, 0);
    xpiU16(out, 0);
    xpiU16(out, static_cast<std::uint32_t>(files.size()));
    xpiU16(out, static_cast<std::uint32_t>(files.size()));
    xpiU32(out, static_cast<std::uint32_t>(directory.size()));
    xpiU32(out, directoryAt);
    xpiU16(out, 0);
    return out;
}

}  // namespace kettlemoor
