#include "Kettlemoor/Sprite/Making/SubjectSegmentation.hpp"

#include <algorithm>
#include <cmath>

#include "Kettlemoor/Sprite/Making/CustomSprite.hpp"
#include "Kettlemoor/Sprite/Making/SubjectCutout.hpp"
#include "Vision/GrabCut.hpp"

namespace kettlemoor::CustomSprite {

namespace {

constexpr int iterations = 3;
constexpr double borderBand = 0.03;  // of each side: what the background model learns from first
constexpr double coreShare = 0.2;    // of each side, around the centre: the subject is most often there
constexpr int borderColourShare = 200;  // a colour is the border's when 1 in this many band pixels has it

// A colour reduced to 4 bits a channel.
std::size_t coarse(const std::uint8_t* p) {
    return static_cast<std::size_t>(p[0] >> 4) << 8 | static_cast<std::size_t>(p[1] >> 4) << 4 | (p[2] >> 4);
}

// What the border fill, the border's colours and the centre prior say of each pixel. The fill's
// background is certain at the picture's edge and likely elsewhere. What the fill left is likely
// subject, certainly so in the picture's core, unless it has a colour the upper half of the border
// band is made of: clutter the fill stopped at is likely background.
std::vector<vision::Seed> seeds(const Bitmap& picture) {
    const int w = picture.width, h = picture.height;
    const Mask subject = floodFillMask(picture, floodStep, floodTotal);
    const int bandX = std::max(1, static_cast<int>(w * borderBand));
    const int bandY = std::max(1, static_cast<int>(h * borderBand));
    const auto inBand = [&](int x, int y) { return x < bandX || y < bandY || x >= w - bandX || y >= h - bandY; };
    const auto at = [&](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x); };

    // The border's colours are learnt from its upper half: a body cut by the frame's lower part
    // (a portrait's shoulders) is no clutter, and ground there is left to the cut-out's ground step.
    std::vector<int> bandColours(1 << 12, 0);
    int bandPixels = 0;
    for (int y = 0; y < h / 2; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!inBand(x, y)) continue;
            ++bandColours[coarse(&picture.px[4 * at(x, y)])];
            ++bandPixels;
        }
    }
    const int borderColour = std::max(1, bandPixels / borderColourShare);

    const double coreX = w * coreShare / 2, coreY = h * coreShare / 2;
    std::vector<vision::Seed> out(subject.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = at(x, y);
            const bool inCore = std::abs(x + 0.5 - w / 2.0) <= coreX && std::abs(y + 0.5 - h / 2.0) <= coreY;
            const bool ofTheBorder = bandColours[coarse(&picture.px[4 * i])] >= borderColour;
            if (!subject[i])
                out[i] = inBand(x, y) ? vision::Seed::background : vision::Seed::likelyBackground;
            else if (inBand(x, y) || (ofTheBorder && !inCore))
                out[i] = vision::Seed::likelyBackground;
            else
                out[i] = inCore && !ofTheBorder ? vision::Seed::foreground : vision::Seed::likelyForeground;
        }
    }
    return out;
}

}  // namespace

std::optional<std::vector<float>> segmentedForeground(const tessel::RGBAImage& image) {
    const tessel::RGBAImage work = downscale(image, segmentationSide);
    const Bitmap picture(work);
    if (picture.width <= 0 || picture.height <= 0) return std::nullopt;
    const vision::Picture pixels{picture.width, picture.height, picture.px};
    auto mask = vision::grabCut(pixels, seeds(picture), iterations);
    if (!mask) return std::nullopt;
    if (work.width == image.width && work.height == image.height) return mask;
    return vision::resized(*mask, work.width, work.height, image.width, image.height);
}

}  // namespace kettlemoor::CustomSprite
