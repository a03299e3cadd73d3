/*
 * Picks one frame of the run from the elapsed time and returns it as a still picture; motion comes
 * from building the body again with a later `t`.
 */
#include "Kettlemoor/UI/FriendRoom/RunningCharacter.hpp"

#include <cmath>

#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"
#include "Kettlemoor/UI/Components/AnimatedSpriteView.hpp"
#include "ViewKit/Image.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor {

std::shared_ptr<const DogSpriteCache> RunningCharacter::ownCache() {
    return std::make_shared<const DogSpriteCache>(SpriteLook(AppSettings::shared()), 2);
}

viewkit::View RunningCharacter::body() const {
    using namespace viewkit;
    const PointSize size = cache->imageSize();
    const auto frames = cache->frames(tessel::DogPose::run, std::nullopt, 0);
    // A blank of the same size keeps the layout steady when there is no frame to draw.
    if (frames.empty()) return Spacer(0).frame(size.width, size.height);
    const double step = AnimatedSpriteView::step(tessel::DogPose::run, load);
    // Whole steps wrap round the frame count: with 4 frames, 9.5 steps give frame 1. Negative
    // times are held at 0 before the cast to an unsigned index.
    const auto index = static_cast<std::size_t>(std::max(0.0, std::floor(t / step))) % frames.size();
    if (!frames[index]) return Spacer(0).frame(size.width, size.height);
    // Rendered at two pixels per point and unsmoothed, so the sprite's edges stay hard.
    const auto pixels = frames[index]->render(static_cast<int>(size.width * 2), static_cast<int>(size.height * 2),
                                              kettlemoor::Appearance::light, kettlemoor::Interpolation::none);
    return Image(pixels.width, pixels.height, pixels.bytes)
        .interpolation(viewkit::Interpolation::none)
        .resizable()
        .frame(size.width, size.height);
}

}  // namespace kettlemoor
