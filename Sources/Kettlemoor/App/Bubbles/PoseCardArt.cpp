/*
 * Finds the sprite frame that stands for a pose card and renders it at drawing size. current
 * supplies the user's character, picture sizes and renders, and frame chooses the motion. A
 * missing cache or frame passes up as no picture, so callers must handle none.
 */
#include "Kettlemoor/App/Bubbles/PoseCardArt.hpp"

#include <cmath>

#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/UI/Components/SpriteHolder.hpp"

namespace kettlemoor::PoseCardArt {

namespace {

constexpr double drawnScale = 2;

// The first frame of the extra motion when the character has it, else of the pose.
SpriteImagePtr first(const DogSpriteCache& cache, tessel::DogPose pose, std::optional<tessel::ExtraMotion> extra = {}) {
    const SpriteFrames frames = cache.frames(pose, extra, 0);
    // front needs at least one element, so an empty set becomes null here.
    return frames.empty() ? nullptr : frames.front();
}

}  // namespace

SpriteImagePtr frame(PoseCard card, const DogSpriteCache& cache) {
    switch (card) {
    case PoseCard::cheer: return first(cache, tessel::DogPose::walk, tessel::ExtraMotion::eat);
    // Shares the frame of proud: both ask for the special move, with the run pose behind it.
    case PoseCard::dance:
    case PoseCard::proud: return first(cache, tessel::DogPose::run, tessel::ExtraMotion::special);
    case PoseCard::sleepy: return first(cache, tessel::DogPose::lying);
    case PoseCard::wave: return first(cache, tessel::DogPose::walk);
    }
    return nullptr;
}

std::optional<PoseCardPicture> picture(PoseCard card, const DogSpriteCache& cache) {
    const SpriteImagePtr image = frame(card, cache);
    if (!image) return std::nullopt;
    // Rounded up so a fractional size loses no edge: 16.2 wide becomes 32.4, then 33.
    const int width = static_cast<int>(std::ceil(image->width() * drawnScale));
    const int height = static_cast<int>(std::ceil(image->height() * drawnScale));
    if (width <= 0 || height <= 0) return std::nullopt;
    // Without interpolation, enlarged pixel art keeps its hard edges; smooth art is scaled at high
    // quality.
    const Interpolation quality = cache.smooth() ? Interpolation::high : Interpolation::none;
    return PoseCardPicture{image->render(width, height, Appearance::light, quality), cache.smooth()};
}

std::optional<PoseCardPicture> current(PoseCard card) {
    // One holder serves every call and lasts until the process ends.
    static SpriteHolder holder;
    const auto cache = holder.cache(AppSettings::shared());
    if (!cache) return std::nullopt;
    return picture(card, *cache);
}

}  // namespace kettlemoor::PoseCardArt
