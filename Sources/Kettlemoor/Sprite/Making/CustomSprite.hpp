#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/Sprite/Making/Bitmap.hpp"
#include "Kettlemoor/Sprite/Custom/CustomSlot.hpp"
#include "TesselCore/ArtGrid.hpp"
#include "TesselCore/RGBAImage.hpp"

// The steps that turn a user's pictures into a custom character. Pictures are premultiplied
// tessel::RGBAImage values; boxes (desktop::Rect) are in picture pixels from the top-left corner.
// Every step is a pure function: failures are absent results or stated fallbacks.
namespace kettlemoor::CustomSprite {

// The 68 x 40 canvas of one custom-character frame.
inline constexpr int canvasWidth = 68;
inline constexpr int canvasHeight = 40;

struct OpaqueBox {
    int minX, maxX, minY, maxY;  // inclusive
    friend bool operator==(const OpaqueBox&, const OpaqueBox&) = default;
};

struct Cutout {
    tessel::RGBAImage image;  // transparent around the subject
    // The mask covers most of the picture, or touches three or more borders other than as a close
    // portrait does (both sides and the bottom, its upper third clear of the sides).
    bool unclear = false;
    desktop::Rect box;        // the subject's rectangle in the picture
};

// Working pictures.
// The file's first picture, upright by its orientation, its longer side at most maxPixel; none
// when the file holds no readable picture.
std::optional<tessel::RGBAImage> load(const std::filesystem::path& file, int maxPixel);
std::optional<tessel::RGBAImage> load(const std::vector<std::uint8_t>& data, int maxPixel);
std::optional<OpaqueBox> opaqueBounds(const Bitmap& bitmap);
tessel::RGBAImage downscale(const tessel::RGBAImage& image, int maxPixel);
tessel::RGBAImage crop(const tessel::RGBAImage& image, const desktop::Rect& around, double margin);

// The subject.
std::optional<Cutout> checkedCutout(const tessel::RGBAImage& image, bool useVision, bool aiArt);
std::optional<desktop::Rect> headBox(const tessel::RGBAImage& image, bool useVision);
tessel::RGBAImage chibified(const tessel::RGBAImage& image, bool useVision);

// The pixel look.
// The slot's flat-coloured pixel body on the 68 x 40 canvas.
Bitmap base(const tessel::RGBAImage& cutout, bool chibi, int height);
bool facesLeft(const Bitmap& body);
// Seven lists (pose order) of 68 x 40 premultiplied RGBA frames.
std::vector<std::vector<tessel::Frame>> frames(const std::map<CustomSlot, Bitmap>& bodies, bool lightRim, bool flip,
                                               int ring);
// A 68 x 40 frame reduced to 34 x 20.
tessel::Frame halved(const tessel::Frame& frame);

}  // namespace kettlemoor::CustomSprite
