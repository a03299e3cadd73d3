#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kettlemoor {

struct RoomRules {
    // The lowest protocol version a friend's hello must announce to take emotes, tosses and hits.
    static constexpr std::int64_t emoteVersion = 2;

    // The online friends whose hello announced at least emoteVersion, in ascending order; a
    // friend without a known version is left out.
    static std::vector<std::string> emoteTargets(const std::set<std::string>& online,
                                                 const std::map<std::string, std::int64_t>& versions);
};

}  // namespace kettlemoor
