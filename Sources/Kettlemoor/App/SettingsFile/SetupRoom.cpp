#include "Kettlemoor/App/SettingsFile/SetupRoom.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Platform/PropertyList.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::SetupFile {
namespace {

constexpr double megabyte = 1024.0 * 1024.0;
// A setting that takes at least this share of what the store keeps is named as a big one.
constexpr std::size_t bigShare = 10;

// In tenths of a megabyte, at least a tenth above the most when above it, so "4.0MB" never stands
// beside "4MB" as too much.
std::string megabytes(std::size_t bytes, std::size_t above = 0) {
    long tenths = std::lround(static_cast<double>(bytes) * 10 / megabyte);
    if (above > 0 && bytes > above) tenths = std::max(tenths, std::lround(static_cast<double>(above) * 10 / megabyte) + 1);
    return tenths % 10 == 0 ? std::to_string(tenths / 10) : std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace

Problem settingsTooBig(const Settings& imported, platform::SettingsStore::Room room) {
    std::vector<std::pair<std::size_t, std::string>> big;
    for (const auto& [key, value] : imported) {
        const std::size_t size = platform::PropertyList::write(value).size();
        if (size >= room.most / bigShare) big.emplace_back(size, key);
    }
    std::stable_sort(big.begin(), big.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::string named;
    for (const auto& [size, key] : big) named += (named.empty() ? "" : ", ") + key;
    const std::string needed = megabytes(room.needed, room.most), most = megabytes(room.most);
    // Nothing to name when no imported setting is big on its own.
    if (named.empty()) {
        return Problem(tessel::L("너무 커요. 이 파일의 설정을 다 담으면 이 컴퓨터의 설정 파일이 %@MB가 되는데, 설정 파일에는 %@MB까지만 담을 수 있어요. 아무것도 바꾸지 않았어요.",
                                 needed, most));
    }
    return Problem(tessel::L("너무 커요. 이 파일의 설정을 다 담으면 이 컴퓨터의 설정 파일이 %@MB가 되는데, 설정 파일에는 %@MB까지만 담을 수 있어요. 큰 설정: %@. 아무것도 바꾸지 않았어요.",
                             needed, most, named));
}

}  // namespace kettlemoor::SetupFile
