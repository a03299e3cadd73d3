/*
 * Holds a character's cut frames and picks one for a gait, falling back to other gaits when it has
 * none.
 */
#include "Kettlemoor/App/ClickGames/Look.hpp"

#include "Kettlemoor/App/Kit/DesktopFriendSprites.hpp"

namespace kettlemoor {

Look::Look(BuddyCut cut) : frames(std::move(cut.frames)), size(cut.size), smooth(cut.smooth) {}

Look::Look(const std::optional<std::string>& character, double pixelSize)
    : Look(BuddyCut::from(DesktopFriendSprites::cache(character, pixelSize))) {}

SpriteImagePtr Look::pose(BuddyGait gait, int n) const {
    for (BuddyGait g : {gait, BuddyGait::stand, BuddyGait::walk}) {
        const auto found = frames.find(g);
        // A gait listed with no frames counts as missing, which also keeps the remainder below
        // from dividing by zero.
        if (found == frames.end() || found->second.empty()) continue;
        const int count = static_cast<int>(found->second.size());
        // The second remainder brings negative n into range: with 4 frames, -1 gives 3.
        return found->second[static_cast<std::size_t>(((n % count) + count) % count)];
    }
    return nullptr;
}

}  // namespace kettlemoor
