/*
 * Decides whether a release should be offered to the running program. Version strings are split
 * into numbers by versionPieces, on which both compare and the system test in runsHere are built,
 * and offer combines these with the build numbers.
 */
#include "Kettlemoor/Updates/Release/UpdateDecision.hpp"

#include <gnu/libc-version.h>

#include <algorithm>

#include "Kettlemoor/Services/Apps/ProgramBundle.hpp"

namespace kettlemoor::UpdateCheck {
namespace {

// The first three pieces, missing ones as 0.
std::vector<std::int64_t> firstThree(std::string_view version) {
    auto pieces = versionPieces(version);
    // Both pads and cuts: 2.36 becomes 2, 36, 0. Equal lengths matter to runsHere, since a vector
    // 2, 36 would otherwise order below 2, 36, 0.
    pieces.resize(3, 0);
    return pieces;
}

}  // namespace

std::vector<std::int64_t> versionPieces(std::string_view version) {
    std::vector<std::int64_t> pieces;
    while (!version.empty()) {
        const auto dot = version.find('.');
        const auto piece = version.substr(0, dot);
        version = dot == std::string_view::npos ? std::string_view{} : version.substr(dot + 1);
        // Drops empty pieces, so 3..8 gives 3 and 8.
        if (piece.empty()) continue;
        pieces.push_back(ProgramBundle::parseBuild(piece).value_or(0));
    }
    return pieces;
}

Order compare(std::string_view a, std::string_view b) {
    const auto left = versionPieces(a);
    const auto right = versionPieces(b);
    for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
        const auto x = i < left.size() ? left[i] : 0;
        const auto y = i < right.size() ? right[i] : 0;
        // Compared as numbers, so 3.10 comes after 3.9, which a text comparison would reverse.
        if (x != y) return x < y ? Order::ascending : Order::descending;
    }
    return Order::same;
}

std::string systemVersion() { return gnu_get_libc_version(); }

bool runsHere(const ReleaseManifest& release, std::string_view system) {
    return firstThree(system) >= firstThree(release.minSystem);
}

Offer offer(const ReleaseManifest& release, std::string_view runningVersion, std::int64_t runningBuild,
            std::string_view system) {
    if (runningBuild >= release.build) return Offer::upToDate;
    // A higher build with an equal version is still offered; a higher build with a lower version
    // is not. The system is tested last, so systemTooOld is reported just for a release that would
    // otherwise be an update.
    if (compare(release.version, runningVersion) == Order::ascending) return Offer::upToDate;
    return runsHere(release, system) ? Offer::update : Offer::systemTooOld;
}

}  // namespace kettlemoor::UpdateCheck
