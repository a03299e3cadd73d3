/*
 * Paints cats from their profiles and offers the built-in ones by id. The first request for any
 * frame paints every pose and extra together, and later requests read the kept result. That result
 * is filled in without a lock, so a cat's frames must be asked for on one thread. The catalogue
 * holds the same objects as the presets, so both share the frames already painted.
 */
#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"

#include <algorithm>

#include "TesselCore/Cat/CatRenderer.hpp"

namespace kettlemoor {

const std::vector<std::shared_ptr<const CatCharacter>>& CatCharacter::presets() {
    static const auto cats = [] {
        std::vector<std::shared_ptr<const CatCharacter>> made;
        for (const auto& preset : tessel::CatProfile::presets()) {
            made.push_back(std::make_shared<const CatCharacter>("cat-" + preset.id, preset.profile));
        }
        return made;
    }();
    return cats;
}

SpriteImagePtr CatCharacter::image(const tessel::Frame& rgba) {
    auto bitmap = tessel::RGBAImage::fromFrame(rgba, 34, 20, false);
    std::vector<tessel::RGBAImage> reps;
    // Bytes that do not make a bitmap give an image with no bitmaps, so the frame still holds its
    // place in the motion.
    if (bitmap) reps.push_back(std::move(*bitmap));
    return SpriteImage::bitmaps(34, 20, std::move(reps));
}

const CatCharacter::Art& CatCharacter::art() const {
    if (!art_) {
        const auto painted = tessel::CatRenderer::render(profile_);
        // Built aside and moved into art_ only when complete, so an exception during painting
        // leaves art_ empty and the next call starts again.
        Art made;
        for (const auto& pose : painted.poses) {
            SpriteFrames frames;
            for (const auto& frame : pose) frames.push_back(image(frame));
            made.poses.push_back(std::move(frames));
        }
        for (const auto& [extra, list] : painted.extras) {
            SpriteFrames frames;
            for (const auto& frame : list) frames.push_back(image(frame));
            made.extras.emplace(extra, std::move(frames));
        }
        art_ = std::move(made);
    }
    return *art_;
}

SpriteFrames CatCharacter::frames(tessel::DogPose pose) const {
    const auto& poses = art().poses;
    // A pose's raw value is its position in the painted list, so the renderer's order and the enum
    // must agree. A position past the end gives no frames.
    const auto index = static_cast<std::size_t>(tessel::rawValue(pose));
    return index < poses.size() ? poses[index] : SpriteFrames{};
}

std::optional<SpriteFrames> CatCharacter::frames(tessel::ExtraMotion extra) const {
    const auto& extras = art().extras;
    const auto found = extras.find(extra);
    if (found == extras.end()) return std::nullopt;
    return found->second;
}

const std::vector<AnimatedCharacterPtr>& CatCatalog::all() {
    // Copies the shared pointers, not the cats.
    static const std::vector<AnimatedCharacterPtr> cats(CatCharacter::presets().begin(),
                                                        CatCharacter::presets().end());
    return cats;
}

AnimatedCharacterPtr CatCatalog::character(const std::optional<std::string>& id) {
    if (!id) return nullptr;
    const auto& cats = all();
    const auto found = std::find_if(cats.begin(), cats.end(), [&](const auto& cat) { return cat->id() == *id; });
    return found == cats.end() ? nullptr : *found;
}

}  // namespace kettlemoor
