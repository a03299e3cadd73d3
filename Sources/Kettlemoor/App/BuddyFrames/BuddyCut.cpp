// App/BuddyFrames holds the buddy's cuts, gaits, poses, surfaces and windows.
#include "Kettlemoor/App/BuddyFrames/BuddyCut.hpp"

#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"

namespace kettlemoor {

// Gathers a candidate frame list for every gait first, then keeps those that have frames, so a
// lookup in the result also tells whether the character has that gait.
BuddyCut BuddyCut::from(const DogSpriteCache& cache) {
    using tessel::DogPose;
    using tessel::ExtraMotion;
    const auto pose = [&](DogPose p) { return cache.frames(p, std::nullopt, 0); };
    const auto extra = [&](ExtraMotion e) {
        // Without takes the list stays empty, which drops the gait or, for sulk, selects the lying
        // frames.
        return cache.takeCount(e) > 0 ? cache.frames(DogPose::walk, e, 0) : SpriteFrames{};
    };
    const SpriteFrames walk = pose(DogPose::walk);
    // A single frame makes stand and study motionless; the check keeps front() from being called
    // on an empty list.
    const SpriteFrames firstWalk = walk.empty() ? SpriteFrames{} : SpriteFrames{walk.front()};
    const SpriteFrames hungry = extra(ExtraMotion::hungry);

    BuddyCut cut;
    cut.size = {cache.imageSize().width, cache.imageSize().height};
    cut.smooth = cache.smooth();
    const std::pair<BuddyGait, SpriteFrames> gaits[] = {
        {BuddyGait::walk, walk},
        {BuddyGait::run, pose(DogPose::run)},
        {BuddyGait::sleep, pose(DogPose::lying)},
        {BuddyGait::eat, extra(ExtraMotion::eat)},
        {BuddyGait::stand, firstWalk},
        {BuddyGait::special, extra(ExtraMotion::special)},
        {BuddyGait::dizzy, pose(DogPose::exhausted)},
        {BuddyGait::sulk, hungry.empty() ? pose(DogPose::lying) : hungry},
        {BuddyGait::study, firstWalk},
    };
    // For example, a cache with no eat takes yields a cut with no eat entry.
    for (const auto& [gait, frames] : gaits) {
        if (!frames.empty()) cut.frames.emplace(gait, frames);
    }
    return cut;
}

}  // namespace kettlemoor
