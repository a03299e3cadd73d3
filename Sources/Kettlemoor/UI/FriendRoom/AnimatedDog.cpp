// UI/FriendRoom holds the friend room's views and panels along the screen edge.
#include "Kettlemoor/UI/FriendRoom/AnimatedDog.hpp"

#include <cmath>

#include "Kettlemoor/UI/Components/AnimatedSpriteView.hpp"
#include "ViewKit/Image.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor {

// Picks a frame from the time alone and keeps no state between calls. Every early return is a
// blank of the same size, so a missing frame does not shift the layout around it.
viewkit::View AnimatedDog::body() const {
    using namespace viewkit;
    const PointSize size = cache.imageSize();
    const SpriteFrames frames = cache.frames(pose, std::nullopt, 0);
    const double step = AnimatedSpriteView::step(pose, cpu);
    // A step of 0 or a time that is not finite stays on frame 0, and negative times count as 0.
    // With a step of 0.1, t = 0.95 gives 9 turns, which among 8 frames is index 1.
    const double turns = step > 0 && std::isfinite(t) ? std::floor(std::max(0.0, t) / step) : 0;
    const std::size_t index = frames.empty() ? 0 : static_cast<std::size_t>(std::fmod(turns, double(frames.size())));
    if (frames.empty() || !frames[index]) return Spacer(0).frame(size.width, size.height);
    const bool smooth = cache.smooth();
    // Rendered at two pixels per point, then framed back to the size in points.
    const auto pixels = frames[index]->render(static_cast<int>(size.width * 2), static_cast<int>(size.height * 2),
                                              kettlemoor::Appearance::light,
                                              smooth ? kettlemoor::Interpolation::high : kettlemoor::Interpolation::none);
    if (pixels.width <= 0) return Spacer(0).frame(size.width, size.height);
    return Image(pixels.width, pixels.height, pixels.bytes)
        .interpolation(smooth ? viewkit::Interpolation::smooth : viewkit::Interpolation::none)
        .resizable()
        .frame(size.width, size.height);
}

}  // namespace kettlemoor
