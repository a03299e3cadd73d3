/*
 * Turns a character's art into finished pictures at one pixel size and then answers lookups from
 * them. Each constructor ends in one of three builders: the procedural or custom dog, an animated
 * character, or a photo look. A builder dresses the frames and fills the pose list, the extras
 * and, for animated characters only, the further takes, their lines and their own timing. The
 * const lookups depend on that layout: poses sit at their raw value, and take 0 is kept apart from
 * the later takes.
 */
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"

#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/BarImage.hpp"
#include "Kettlemoor/Sprite/Looks/RenderStyleArt.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"
#include "Kettlemoor/Sprite/Wardrobe/Wardrobe.hpp"
#include "TesselCore/Dog/DogExtras.hpp"
#include "TesselCore/Dog/DogRenderer.hpp"

namespace kettlemoor {
namespace {

// A frame of 68 by 40 pixels at four bytes each, 10880 bytes. dogFrame tells double-density art
// from the plain 34-wide grid by this size alone.
constexpr std::size_t doubleFrameBytes = 68 * 40 * 4;

// One bitmap per scale, each exactly the screen's pixels: cells are enlarged without blending,
// and a bitmap below the art's width is filled from the 1x picture or reduced smoothly.
SpriteImagePtr bitmapFrame(const tessel::RGBAImage& full, PointSize size, const std::vector<double>& scales,
                           const tessel::RGBAImage& oneX) {
    // Size is in points, and each scale multiplies it into pixels. For example, 51 by 30 points at
    // scale 2 gives a bitmap of 102 by 60.
    std::vector<tessel::RGBAImage> reps;
    for (const double scale : scales) {
        const int width = pixels::roundHalfAway(size.width * scale);
        const int height = pixels::roundHalfAway(size.height * scale);
        if (width <= 0 || height <= 0) continue;
        // Takes the most detailed source that need not shrink. With 68-wide art and a 34-wide 1x
        // picture, a 102-pixel target enlarges the former, a 51-pixel target enlarges the latter,
        // and a 17-pixel target reduces the full art smoothly.
        const auto& source = full.width <= width ? full : oneX.width <= width ? oneX : full;
        auto rep = pixels::resample(source, width, height,
                                    source.width > width ? Interpolation::high : Interpolation::none);
        rep.smooth = false;
        reps.push_back(std::move(rep));
    }
    return SpriteImage::bitmaps(size.width, size.height, std::move(reps));
}

SpriteImagePtr dogFrame(const tessel::Frame& rgba, RenderStyle style, double pixelSize, PointSize size,
                        const std::vector<double>& scales) {
    const bool twice = rgba.size() == doubleFrameBytes;
    const int width = twice ? 68 : 34;
    // The plain grid has a fixed width, so the height follows from the byte count: 2720 bytes / 4
    // / 34 = 20 rows.
    const int height = twice ? 40 : static_cast<int>(rgba.size() / 4 / 34);
    // The illustration style makes one smooth picture scaled to the pixel size, so the list of
    // screen scales has no part in it. Art that cannot be converted becomes an empty image.
    if (style == RenderStyle::illustration) {
        auto enlarged = RenderStyleArt::epx(rgba, width, height);
        enlarged = RenderStyleArt::enlargeForSmoothing(std::move(enlarged));
        const auto art = tessel::RGBAImage::fromFrame(enlarged.rgba, enlarged.width, enlarged.height, true);
        return SpriteImage::scaled(BarImage::smooth(art ? *art : tessel::RGBAImage{}), pixelSize, true);
    }
    const auto full = tessel::RGBAImage::fromFrame(rgba, width, height, false).value_or(tessel::RGBAImage{});
    // Plain art is its own 1x picture. Double art needs a halved copy for targets narrower than 68
    // pixels, where enlarging without blending must start from 34 columns.
    if (!twice) return bitmapFrame(full, size, scales, full);
    auto halved = pixels::resample(full, 34, 20, Interpolation::high);
    halved.smooth = false;
    return bitmapFrame(full, size, scales, halved);
}

}  // namespace

std::vector<double> DogSpriteCache::scales(double pixelSize) {
    if (pixelSize <= 2) return {1, 2, 3};
    return {1, 2};
}

// The order of the checks decides what is drawn. A photo look ends the construction, then a ready
// character wins, and only after that do the custom frames or the profile's dog get their turn.
DogSpriteCache::DogSpriteCache(const SpriteLook& look, double pixelSize) {
    std::optional<CustomCharacter> custom;
    if (look.custom) {
        custom = look.custom->styled(look.style, CustomCharacterStore::shared());
        if (custom->real) {
            buildReal(*custom->real, pixelSize, look.outfit);
            return;
        }
    }
    if (const auto ready = look.ready()) {
        buildAnimated(*ready, pixelSize, look.style, look.outfit);
        return;
    }
    buildDog(look.profile, custom ? std::optional(custom->frames) : std::nullopt, pixelSize, look.style, look.outfit);
}

DogSpriteCache::DogSpriteCache(const tessel::DogProfile& profile, const std::optional<PoseFrames>& custom,
                               double pixelSize, RenderStyle style, const std::optional<Outfit>& outfit) {
    buildDog(profile, custom, pixelSize, style, outfit);
}

DogSpriteCache::DogSpriteCache(const AnimatedCharacter& character, double pixelSize, RenderStyle style,
                               const std::optional<std::optional<Outfit>>& outfit, const AppSettings& settings) {
    // The outer optional says whether the caller chose at all. An outer value holding no outfit is
    // passed on as no outfit, while an absent outer value asks the settings by the character's id.
    buildAnimated(character, pixelSize, style, outfit ? *outfit : Wardrobe::outfit(character.id(), settings));
}

DogSpriteCache::DogSpriteCache(const AnimatedCharacter& character, double pixelSize, RenderStyle style,
                               const std::optional<std::optional<Outfit>>& outfit) {
    buildAnimated(character, pixelSize, style, outfit ? *outfit : Wardrobe::outfit(character.id(), AppSettings::shared()));
}

DogSpriteCache::DogSpriteCache(const RealSprite& real, double pixelSize, const std::optional<Outfit>& outfit) {
    buildReal(real, pixelSize, outfit);
}

// Clothes go onto the raw frames before dogFrame enlarges them, so they pass through the same
// styling as the dog. No timing is stored, which leaves frameDuration to the shared defaults.
void DogSpriteCache::buildDog(const tessel::DogProfile& profile, const std::optional<PoseFrames>& custom,
                              double pixelSize, RenderStyle style, const std::optional<Outfit>& outfit) {
    smooth_ = style == RenderStyle::illustration;
    imageSize_ = {34 * pixelSize, 20 * pixelSize};
    const auto scaleList = scales(pixelSize);
    const auto worn = Wardrobe::worn(outfit);
    const auto render = [&](const std::vector<tessel::Frame>& list) {
        SpriteFrames frames;
        frames.reserve(list.size());
        for (const auto& frame : list) frames.push_back(dogFrame(frame, style, pixelSize, imageSize_, scaleList));
        return frames;
    };
    for (const auto& pose : Wardrobe::dress(custom ? *custom : tessel::DogRenderer::frames(profile), worn)) {
        framesByPose_.push_back(render(pose));
    }
    // Custom frames bring poses only. With no extras stored, takeCount gives 0 and frames() shows
    // the pose instead.
    if (custom) return;
    for (const auto& [extra, list] : tessel::DogExtras::byMotion(profile)) {
        if (list.empty()) continue;
        // Wardrobe::dress works on a list of poses, so the single motion is wrapped as one pose
        // and taken out again.
        extras_[extra] = render(Wardrobe::dress(PoseFrames{list}, worn)[0]);
    }
}

// Every list goes through the same steps in a fixed order: restyle, dress, then scale. The
// clothes' grid is measured in unscaled art, so scaling has to come last.
void DogSpriteCache::buildAnimated(const AnimatedCharacter& character, double pixelSize, RenderStyle style,
                                   const std::optional<Outfit>& outfit) {
    const auto size = character.imageSize();
    imageSize_ = {size.width * pixelSize, size.height * pixelSize};
    // Auto keeps the character's own smoothness; a named style overrides it.
    const bool drawnSmooth = style == RenderStyle::auto_ ? character.smooth() : style == RenderStyle::illustration;
    const auto worn = Wardrobe::worn(outfit);
    // Grid cells per art cell: 2 when the result or the source art is smooth, otherwise the art's
    // own density but at least 1. A 34 by 20 character at density 2 gets a 68 by 40 grid.
    const int density = drawnSmooth ? 2 : std::max(1, character.smooth() ? 2 : character.artDensity());
    const Wardrobe::Grid grid{density * static_cast<int>(size.width), density * static_cast<int>(size.height)};
    const auto pipeline = [&](const SpriteFrames& list) {
        SpriteFrames restyled;
        restyled.reserve(list.size());
        for (const auto& frame : list) {
            restyled.push_back(RenderStyleArt::restyle(style, frame, character.smooth(), character.artDensity()));
        }
        auto dressed = Wardrobe::dress(restyled, worn, grid, drawnSmooth);
        if (pixelSize != 1) {
            for (auto& frame : dressed) frame = SpriteImage::scaled(frame, pixelSize, drawnSmooth);
        }
        return dressed;
    };
    const auto walk = character.frames(tessel::DogPose::walk);
    for (const auto pose : tessel::allCases<tessel::DogPose>()) {
        const auto list = character.frames(pose);
        // An empty pose borrows the walk frames. An entry is pushed even so, because frames()
        // finds a pose by its position in this list.
        framesByPose_.push_back(pipeline(list.empty() ? walk : list));
    }
    for (const auto extra : tessel::allCases<tessel::ExtraMotion>()) {
        const auto base = character.frames(extra);
        // Without base frames the whole extra is skipped, along with any variants it has.
        if (!base || base->empty()) continue;
        extras_[extra] = pipeline(*base);
        // Empty takes are left out; each kept take speaks its own lines.
        const auto variants = character.extraVariants(extra);
        std::vector<SpriteFrames> further;
        std::vector<std::vector<std::string>> lines{character.lines(extra, 0)};
        // Starts at 1 because the base take already lies in extras_ and its lines open the list.
        for (std::size_t take = 1; take < variants.size(); ++take) {
            if (variants[take].empty()) continue;
            further.push_back(pipeline(variants[take]));
            // Lines are fetched by the character's own take number but stored by kept position. If
            // take 1 is empty and take 2 is not, the cache's variant 1 shows take 2 and speaks the
            // lines of take 2.
            lines.push_back(character.lines(extra, static_cast<int>(take)));
        }
        if (!further.empty()) takes_[extra] = std::move(further);
        takeLines_[extra] = std::move(lines);
    }
    seconds_ = character.frameSeconds();
    smooth_ = drawnSmooth;
}

// The real sprite supplies images already made for the pixel size and scales, so only dressing
// remains, on a fixed 68 by 40 grid. Extras without frames are left out, and no further takes,
// lines or timing are stored.
void DogSpriteCache::buildReal(const RealSprite& real, double pixelSize, const std::optional<Outfit>& outfit) {
    smooth_ = false;
    imageSize_ = {34 * pixelSize, 20 * pixelSize};
    const auto scaleList = scales(pixelSize);
    const auto worn = Wardrobe::worn(outfit);
    const Wardrobe::Grid grid{68, 40};
    for (const auto& pose : real.poseImages(pixelSize, scaleList)) {
        framesByPose_.push_back(Wardrobe::dress(pose, worn, grid, true));
    }
    for (const auto extra : tessel::allCases<tessel::ExtraMotion>()) {
        auto frames = real.extraImages(extra, pixelSize, scaleList);
        if (frames.empty()) continue;
        extras_[extra] = Wardrobe::dress(frames, worn, grid, true);
    }
}

SpriteFrames DogSpriteCache::frames(tessel::DogPose pose, std::optional<tessel::ExtraMotion> extra, int variant) const {
    if (extra) {
        if (const auto base = extras_.find(*extra); base != extras_.end()) {
            const auto further = takes_.find(*extra);
            // Further takes start at variant 1, stored at index 0. Zero, a negative number or one
            // past the last take gives the base take.
            if (variant > 0 && further != takes_.end() && static_cast<int>(further->second.size()) >= variant) {
                return further->second[static_cast<std::size_t>(variant - 1)];
            }
            return base->second;
        }
    }
    const auto index = static_cast<std::size_t>(tessel::rawValue(pose));
    // A list shorter than the pose's raw value, possible with custom frames, yields no frames
    // rather than another pose.
    return index < framesByPose_.size() ? framesByPose_[index] : SpriteFrames{};
}

int DogSpriteCache::takeCount(tessel::ExtraMotion extra) const {
    if (!extras_.contains(extra)) return 0;
    const auto further = takes_.find(extra);
    return 1 + (further == takes_.end() ? 0 : static_cast<int>(further->second.size()));
}

std::vector<std::string> DogSpriteCache::lines(tessel::ExtraMotion extra, int variant) const {
    const auto found = takeLines_.find(extra);
    // Unlike frames(), an unknown variant does not fall back to the base take: it has no lines.
    if (found == takeLines_.end() || variant < 0 || variant >= static_cast<int>(found->second.size())) return {};
    return found->second[static_cast<std::size_t>(variant)];
}

double DogSpriteCache::frameDuration(tessel::DogPose pose, double cpu, std::optional<tessel::ExtraMotion> extra) const {
    const auto key = extra ? tessel::rawValue(*extra) : tessel::FrameArt::key(pose);
    // The character's own duration comes first and ignores the cpu load, which matters only for a
    // pose with the default timing.
    if (const auto found = seconds_.find(std::string(key)); found != seconds_.end()) return found->second;
    return extra ? tessel::FrameTiming::extra(extra) : tessel::FrameTiming::pose(pose, cpu);
}

}  // namespace kettlemoor
