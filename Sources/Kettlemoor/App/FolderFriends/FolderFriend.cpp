// App/FolderFriends holds the folder friends' strip.
#include "Kettlemoor/App/FolderFriends/FolderFriend.hpp"

namespace kettlemoor {

FolderFriend::FolderFriend(desktop::ListedWindow listed, std::shared_ptr<SceneLayer> hostLayer, double x,
                           double bobPhase)
    : window(listed), host(std::move(hostLayer)), phase(bobPhase) {
    // Position and target start equal, so a new friend has no way to go.
    walk.x = x;
    walk.target = x;
}

// A gait with an empty frame list counts as missing too.
bool FolderFriend::has(BuddyGait g) const {
    const auto found = frames.find(g);
    return found != frames.end() && !found->second.empty();
}

BuddyGait FolderFriend::gait() const {
    // A reaction outranks movement: a friend reacting in mid-air shows the reaction's gait, not
    // walk.
    if (react) return has(react->r.gait) ? react->r.gait : BuddyGait::stand;
    if (walk.state == MeadowWalk::State::walk || walk.airborne() || leaving) return BuddyGait::walk;
    // Without sleep frames a sitting friend falls through to stand.
    if (walk.state == MeadowWalk::State::sit && has(BuddyGait::sleep)) return BuddyGait::sleep;
    return BuddyGait::stand;
}

}  // namespace kettlemoor
