/*
 * Turns the cut-out pictures into finished frames: for each pose or extra it takes the motions and
 * the picture slot, and a RealSpritePainter draws every motion at the wanted pixel size. frames()
 * yields raw bytes at one fixed size, while poseImages() and extraImages() share images(), which
 * draws each motion once per scale. The static source() and outlineColor() work on a single
 * picture, before a sprite exists, and give a trimmed picture and a ring colour.
 */
#include "Kettlemoor/Sprite/Making/RealSprite.hpp"

#include <algorithm>

#include "Kettlemoor/Sprite/Making/Bitmap.hpp"
#include "Kettlemoor/Sprite/Making/CustomSprite.hpp"
#include "Kettlemoor/Sprite/Making/LanczosScale.hpp"
#include "Kettlemoor/Sprite/Making/RealSpritePainter.hpp"

namespace kettlemoor {

namespace {

// In points, unlike CustomSprite's constants of the same names, which frames() passes as pixels.
constexpr double canvasWidth = 34;
constexpr double canvasHeight = 20;

// The picture's pixels placed at (-x, -y) in a clear width x height picture.
tessel::RGBAImage copied(const tessel::RGBAImage& picture, int x, int y, int width, int height) {
    tessel::RGBAImage out = *tessel::RGBAImage::blank(width, height);
    out.smooth = picture.smooth;
    // Only the overlap is copied. A picture 5 wide taken from x -2 at width 9 gives left 0 and
    // right 5, so its columns land in 2 to 6 and the rest stays clear.
    const int left = std::max(x, 0);
    const int right = std::min(x + width, picture.width);
    // Without an overlap the difference would be negative and turn into a huge unsigned byte
    // count.
    if (right <= left) return out;
    const auto rowBytes = static_cast<std::size_t>(right - left) * 4;
    for (int row = std::max(y, 0); row < std::min(y + height, picture.height); ++row) {
        // Widened before multiplying, so that a large picture's offsets cannot overflow int.
        const auto from = (static_cast<std::size_t>(row) * static_cast<std::size_t>(picture.width) + static_cast<std::size_t>(left)) * 4;
        const auto to = (static_cast<std::size_t>(row - y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(left - x)) * 4;
        std::copy_n(picture.bytes.begin() + static_cast<std::ptrdiff_t>(from), rowBytes, out.bytes.begin() + static_cast<std::ptrdiff_t>(to));
    }
    return out;
}

}  // namespace

// sources_ is set here and dereferenced without a check elsewhere; only a sprite that has been
// moved from holds none.
RealSprite::RealSprite(Sources sources, PhotoLook look, bool flipped, bool lightRim, Color outline)
    : sources_(std::make_shared<const Sources>(std::move(sources))),
      look_(look),
      flipped_(flipped),
      lightRim_(lightRim),
      outline_(outline) {}

std::vector<std::vector<tessel::Frame>> RealSprite::frames() const {
    RealSpritePainter painter(*this);
    std::vector<std::vector<tessel::Frame>> lists;
    for (const tessel::DogPose pose : tessel::allCases<tessel::DogPose>()) {
        std::vector<tessel::Frame>& list = lists.emplace_back();
        for (const Motion& motion : motions(pose)) {
            auto frame = painter.frame(slot(pose), motion, CustomSprite::canvasWidth, CustomSprite::canvasHeight, 2);
            // A frame that cannot be drawn becomes a clear one of zero bytes, so list positions
            // still match the motions.
            list.push_back(frame ? std::move(frame->bytes)
                                 : tessel::Frame(std::size_t{CustomSprite::canvasWidth} * CustomSprite::canvasHeight * 4));
        }
    }
    return lists;
}

std::vector<SpriteFrames> RealSprite::poseImages(double pixelSize, const std::vector<double>& scales) const {
    std::vector<std::pair<CustomSlot, std::vector<Motion>>> lists;
    for (const tessel::DogPose pose : tessel::allCases<tessel::DogPose>()) lists.emplace_back(slot(pose), motions(pose));
    return images(lists, pixelSize, scales);
}

SpriteFrames RealSprite::extraImages(tessel::ExtraMotion extra, double pixelSize, const std::vector<double>& scales) const {
    return images({{slot(extra), motions(extra)}}, pixelSize, scales).front();
}

std::vector<SpriteFrames> RealSprite::images(const std::vector<std::pair<CustomSlot, std::vector<Motion>>>& lists,
                                             double pixelSize, const std::vector<double>& scales) const {
    RealSpritePainter painter(*this);
    std::vector<SpriteFrames> result;
    for (const auto& [wished, list] : lists) {
        SpriteFrames& frames = result.emplace_back();
        for (const Motion& motion : list) {
            std::vector<tessel::RGBAImage> reps;
            for (const double scale : scales) {
                const double factor = scale * pixelSize;
                // The bitmap is rounded to whole pixels but the factor and the image's point size
                // are not: at factor 1.3 the canvas of 44.2 x 26 becomes 44 x 26 pixels.
                const int width = pixels::roundHalfAway(canvasWidth * factor);
                const int height = pixels::roundHalfAway(canvasHeight * factor);
                // A scale that fails is left out, so an image may hold fewer bitmaps than there
                // are scales, yet every motion still gets its image.
                if (auto drawn = painter.frame(wished, motion, width, height, factor)) reps.push_back(std::move(*drawn));
            }
            frames.push_back(SpriteImage::bitmaps(canvasWidth * pixelSize, canvasHeight * pixelSize, std::move(reps)));
        }
    }
    return result;
}

RealSprite::Color RealSprite::outlineColor(const tessel::RGBAImage* picture) {
    Color mean{0.4, 0.35, 0.3};
    if (picture && pixels::isWhole(*picture)) {
        const tessel::RGBAImage small = pixels::resample(*picture, 16, 16, Interpolation::high);
        double sums[4] = {0, 0, 0, 0};
        for (std::size_t i = 0; i + 3 < small.bytes.size(); i += 4) {
            for (std::size_t c = 0; c < 4; ++c) sums[c] += small.bytes[i + c];
        }
        // Dividing by the summed alpha, not the pixel count, keeps clear areas from darkening the
        // mean; a sum of 0 keeps the default.
        if (sums[3] > 0) mean = {sums[0] / sums[3], sums[1] / sums[3], sums[2] / sums[3]};
    }
    // Scaling to 0.22 keeps only a tint: a mean of 1, 1, 1 gives 0.30, 0.28, 0.31.
    return {0.22 * mean.red + 0.08, 0.22 * mean.green + 0.06, 0.22 * mean.blue + 0.09};
}

tessel::RGBAImage RealSprite::source(const tessel::RGBAImage& picture) {
    if (!pixels::isWhole(picture)) return picture;
    const std::optional<CustomSprite::OpaqueBox> bounds = CustomSprite::opaqueBounds(Bitmap(picture));
    if (!bounds) return picture;
    constexpr int margin = 2;
    const tessel::RGBAImage trimmed = copied(picture, bounds->minX - margin, bounds->minY - margin,
                                             bounds->maxX - bounds->minX + 1 + 2 * margin,
                                             bounds->maxY - bounds->minY + 1 + 2 * margin);
    return CustomSprite::downscale(trimmed, 1024);
}

bool operator==(const RealSprite& a, const RealSprite& b) {
    // Maps iterate in key order, so equal sets of slots line up pair by pair.
    const auto sameSize = [](const auto& x, const auto& y) {
        return x.first == y.first && x.second.width == y.second.width && x.second.height == y.second.height;
    };
    return a.look_ == b.look_ && a.flipped_ == b.flipped_ && a.lightRim_ == b.lightRim_ &&
           std::ranges::equal(*a.sources_, *b.sources_, sameSize);
}

}  // namespace kettlemoor
