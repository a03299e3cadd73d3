#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Updates/Release/ReleaseManifest.hpp"

namespace kettlemoor::UpdateCheck {

enum class Order { ascending, same, descending };

// Dotted decimal pieces; empty pieces are dropped and a piece that is not a number reads as 0.
std::vector<std::int64_t> versionPieces(std::string_view version);

// a against b, piece by piece as numbers, a missing piece counting as 0 (3.8 equals 3.8.0).
Order compare(std::string_view a, std::string_view b);

// The version of the C library this process runs with ("2.36"): what a Linux build needs of
// the system it runs on.
std::string systemVersion();

// Whether system (major, minor and patch of its pieces) is at least the release's minSystem.
bool runsHere(const ReleaseManifest& release, std::string_view system = systemVersion());

enum class Offer {
    upToDate,      // the running build is as high, or the release's version is lower
    update,        // an update this system can run
    systemTooOld,  // an update, but not for this system
};

Offer offer(const ReleaseManifest& release, std::string_view runningVersion, std::int64_t runningBuild,
            std::string_view system = systemVersion());

}  // namespace kettlemoor::UpdateCheck
