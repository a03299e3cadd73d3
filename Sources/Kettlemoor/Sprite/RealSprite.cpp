/*
 * Turns the stored photo pictures of a character into sprite frames sized in points, each with one
 * bitmap per screen scale. Poses and extras both go through images, so they share one size and one
 * resampling quality.
 */
#include "Kettlemoor/Sprite/RealSprite.hpp"

namespace kettlemoor {

SpriteFrames RealSprite::images(const std::vector<tessel::RGBAImage>& pictures, double pixelSize,
                                const std::vector<double>& scales) {
    SpriteFrames frames;
    const double width = 34 * pixelSize;
    const double height = 20 * pixelSize;
    for (const auto& picture : pictures) {
        std::vector<tessel::RGBAImage> reps;
        for (const double scale : scales) {
            // The target comes from the 34 x 20 grid, not from the picture's own size: pixelSize 2
            // at scale 1.5 gives 102 x 60. A size that rounds to zero is left out, but the picture
            // still yields a frame.
            const int w = pixels::roundHalfAway(width * scale);
            const int h = pixels::roundHalfAway(height * scale);
            if (w > 0 && h > 0) reps.push_back(pixels::resample(picture, w, h, Interpolation::high));
        }
        frames.push_back(SpriteImage::bitmaps(width, height, std::move(reps)));
    }
    return frames;
}

std::vector<SpriteFrames> RealSprite::poseImages(double pixelSize, const std::vector<double>& scales) const {
    std::vector<SpriteFrames> lists;
    // Missing poses give empty lists, so an index stays valid for all seven; poses past the
    // seventh are ignored.
    for (std::size_t pose = 0; pose < 7; ++pose) {
        lists.push_back(pose < poses.size() ? images(poses[pose], pixelSize, scales) : SpriteFrames{});
    }
    return lists;
}

SpriteFrames RealSprite::extraImages(tessel::ExtraMotion extra, double pixelSize, const std::vector<double>& scales) const {
    const auto found = extras.find(extra);
    return found == extras.end() ? SpriteFrames{} : images(found->second, pixelSize, scales);
}

}  // namespace kettlemoor
