// Social/FriendRoom holds the friend room's rules: seats, their talk, hangs, motion and effects.
#include "Kettlemoor/Social/FriendRoom/RoomRules.hpp"

namespace kettlemoor {

std::vector<std::string> RoomRules::emoteTargets(const std::set<std::string>& online,
                                                 const std::map<std::string, std::int64_t>& versions) {
    std::vector<std::string> targets;
    for (const auto& id : online) {  // a std::set: ascending
        const auto version = versions.find(id);
        if (version != versions.end() && version->second >= emoteVersion) targets.push_back(id);
    }
    return targets;
}

}  // namespace kettlemoor
