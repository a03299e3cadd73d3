#include "Kettlemoor/Sprite/Making/SubjectSegmentation.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Kettlemoor/Sprite/Making/CustomSprite.hpp"
#include "Kettlemoor/Sprite/Making/SubjectCutout.hpp"
#include "Vision/GrabCut.hpp"

namespace kettlemoor::CustomSprite {

namespace {

constexpr int iterations = 3;
constexpr double borderBand = 0.03;  // of each side: what the background model learns from first
constexpr double coreShare = 0.2;    // of each side, around the centre: the subject is most often there
constexpr int borderColourShare = 200;  // a colour is the border's when 1 in this many band pixels has it
constexpr int besideColourShare = 2000;  // and the background's beside the head when 1 in this many there has it
constexpr int personColourShare = 300;   // and the person's when 1 in this many of the face's core and chest has it
constexpr double chinBelow = 0.6;        // face sides below the face's centre

// A colour reduced to 4 bits a channel.
std::size_t coarse(const std::uint8_t* p) {
    return static_cast<std::size_t>(p[0] >> 4) << 8 | static_cast<std::size_t>(p[1] >> 4) << 4 | (p[2] >> 4);
}

std::size_t at(int width, int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

// The colours that 1 in `share` of the pixels `in` takes have.
std::vector<bool> commonColours(const Bitmap& picture, int share, const std::function<bool(int, int)>& in) {
    const int w = picture.width, h = picture.height;
    std::vector<int> counts(1 << 12, 0);
    int pixels = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!in(x, y)) continue;
            ++counts[coarse(&picture.px[4 * at(w, x, y)])];
            ++pixels;
        }
    }
    const int least = std::max(1, pixels / share);
    std::vector<bool> colours(counts.size());
    for (std::size_t i = 0; i < counts.size(); ++i) colours[i] = counts[i] >= least;
    return colours;
}

// The colours that 1 in borderColourShare of the band pixels `learnt` takes have.
std::vector<bool> borderColours(const Bitmap& picture, double bandShare, const std::function<bool(int, int)>& learnt) {
    const int w = picture.width, h = picture.height;
    const int bandX = std::max(1, static_cast<int>(w * bandShare));
    const int bandY = std::max(1, static_cast<int>(h * bandShare));
    return commonColours(picture, borderColourShare, [&](int x, int y) {
        return (x < bandX || y < bandY || x >= w - bandX || y >= h - bandY) && learnt(x, y);
    });
}

// Whether (x, y) lies lower than the chin of one of the faces, in the face's own frame.
bool belowAChin(const std::vector<PortraitFace>& faces, double x, double y) {
    return std::any_of(faces.begin(), faces.end(), [&](const PortraitFace& face) {
        const double v = (-(x - face.centreX) * std::sin(face.turn) + (y - face.centreY) * std::cos(face.turn)) / face.side;
        return v >= chinBelow;
    });
}

// Without a face: what the border fill, the border's colours and the centre prior say of each
// pixel. The fill's background is certain at the picture's edge and likely elsewhere. What the
// fill left is likely subject, certainly so in the picture's core, unless it has a colour the
// upper half of the border band is made of: clutter the fill stopped at is likely background.
// The border's colours are learnt from its upper half: a body cut by the frame's lower part (a
// portrait's shoulders) is no clutter, and ground there is left to the cut-out's ground step.
std::vector<vision::Seed> seedsWithoutFace(const Bitmap& picture, const Mask& filled) {
    const int w = picture.width, h = picture.height;
    const int bandX = std::max(1, static_cast<int>(w * borderBand));
    const int bandY = std::max(1, static_cast<int>(h * borderBand));
    const auto inBand = [&](int x, int y) { return x < bandX || y < bandY || x >= w - bandX || y >= h - bandY; };
    const std::vector<bool> ofBorder = borderColours(picture, borderBand, [&](int, int y) { return y < h / 2; });
    const double coreX = w * coreShare / 2, coreY = h * coreShare / 2;
    std::vector<vision::Seed> out(filled.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = at(w, x, y);
            const bool inCore = std::abs(x + 0.5 - w / 2.0) <= coreX && std::abs(y + 0.5 - h / 2.0) <= coreY;
            const bool ofTheBorder = ofBorder[coarse(&picture.px[4 * i])];
            if (!filled[i])
                out[i] = inBand(x, y) ? vision::Seed::background : vision::Seed::likelyBackground;
            else if (inBand(x, y) || (ofTheBorder && !inCore))
                out[i] = vision::Seed::likelyBackground;
            else
                out[i] = inCore && !ofTheBorder ? vision::Seed::foreground : vision::Seed::likelyForeground;
        }
    }
    return out;
}

// With faces: each face's core and the chest below it are certain subject, what lies beside the
// head above the chin certain background, and the head, neck and shoulders likely subject, unless
// the border fill reached a pixel there in a colour of the border (the wall beside the cheek), or
// it has a colour of the background beside the head that neither the face's core nor the chest
// has (a shelf's spines or a window's sky, which the fill does not cross, showing round the head
// and the neck). The border's colours are learnt away from the people; outside them what the
// fill reached in the band is certain background, and below the chin what the fill did not reach
// and has none of the colours beside the head likely subject: shoulders wider than their region,
// or raised by a tilt, reach out of it. The rest is likely background.
std::vector<vision::Seed> seedsAroundFaces(const Bitmap& picture, const Mask& filled,
                                           const std::vector<PortraitFace>& faces) {
    const int w = picture.width, h = picture.height;
    std::vector<PortraitPart> parts(filled.size(), PortraitPart::none);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            PortraitPart& part = parts[at(w, x, y)];
            for (const PortraitFace& face : faces) part = std::max(part, portraitPart(face, x + 0.5, y + 0.5));
        }
    }
    const std::vector<bool> ofBorder =
        borderColours(picture, borderBand, [&](int x, int y) { return parts[at(w, x, y)] <= PortraitPart::beside; });
    const std::vector<bool> besideHead =
        commonColours(picture, besideColourShare, [&](int x, int y) { return parts[at(w, x, y)] == PortraitPart::beside; });
    const std::vector<bool> ofPerson =
        commonColours(picture, personColourShare, [&](int x, int y) { return parts[at(w, x, y)] >= PortraitPart::chest; });
    const int bandX = std::max(1, static_cast<int>(w * borderBand));
    const int bandY = std::max(1, static_cast<int>(h * borderBand));
    std::vector<vision::Seed> out(filled.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = at(w, x, y);
            const std::size_t colour = coarse(&picture.px[4 * i]);
            const bool inBand = x < bandX || y < bandY || x >= w - bandX || y >= h - bandY;
            switch (parts[i]) {
                case PortraitPart::core:
                case PortraitPart::chest: out[i] = vision::Seed::foreground; break;
                case PortraitPart::head:
                case PortraitPart::body:
                    out[i] = (!filled[i] && ofBorder[colour]) || (besideHead[colour] && !ofPerson[colour])
                                 ? vision::Seed::likelyBackground
                                 : vision::Seed::likelyForeground;
                    break;
                case PortraitPart::beside: out[i] = vision::Seed::background; break;
                case PortraitPart::none:
                    if (inBand && !filled[i])
                        out[i] = vision::Seed::background;
                    else if (filled[i] && !besideHead[colour] && belowAChin(faces, x + 0.5, y + 0.5))
                        out[i] = vision::Seed::likelyForeground;
                    else
                        out[i] = vision::Seed::likelyBackground;
                    break;
            }
        }
    }
    return out;
}

}  // namespace

std::optional<Foreground> segmentedForeground(const tessel::RGBAImage& image) {
    const tessel::RGBAImage work = downscale(image, segmentationSide);
    const Bitmap picture(work);
    if (picture.width <= 0 || picture.height <= 0) return std::nullopt;
    const std::vector<PortraitFace> faces = portraitFaces(picture);
    const Mask filled = floodFillMask(picture, floodStep, floodTotal);
    const vision::Picture pixels{picture.width, picture.height, picture.px};
    auto mask = vision::grabCut(pixels, faces.empty() ? seedsWithoutFace(picture, filled)
                                                      : seedsAroundFaces(picture, filled, faces), iterations);
    if (!mask) return std::nullopt;
    Foreground found;
    const double scale = static_cast<double>(image.width) / work.width;
    for (const PortraitFace& face : faces) found.faces.push_back(face.scaled(scale));
    if (work.width == image.width && work.height == image.height)
        found.values = std::move(*mask);
    else
        found.values = vision::resized(*mask, work.width, work.height, image.width, image.height);
    return found;
}

}  // namespace kettlemoor::CustomSprite
