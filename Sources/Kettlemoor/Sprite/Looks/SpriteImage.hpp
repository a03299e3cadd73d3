#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor {

// The look of the desktop the image is drawn for; adaptive frames draw their dark-bar variant
// under dark.
enum class Appearance { light, dark };

// How drawing resamples a picture: nearest pixels (pixel art stays crisp) or smooth.
enum class Interpolation { none, high };

class SpriteImage;
using SpriteImagePtr = std::shared_ptr<const SpriteImage>;
using SpriteFrames = std::vector<SpriteImagePtr>;

// One frame as views show it: a size in points and either bitmaps made ahead for fixed screen
// scales, or a drawing made each time the image is drawn. Frames are shared and never change;
// holders compare them by identity.
class SpriteImage {
public:
    // Fills a width x height pixel bitmap for the appearance, resampling with the interpolation.
    using Drawing = std::function<tessel::RGBAImage(int width, int height, Appearance, Interpolation)>;

    using Making = std::function<std::vector<tessel::RGBAImage>()>;

    static SpriteImagePtr bitmaps(double width, double height, std::vector<tessel::RGBAImage> reps);
    static SpriteImagePtr drawn(double width, double height, Drawing drawing);
    // Bitmaps that `make` gives when they are first needed (drawn or asked for), once, on any
    // thread; until then the image holds only what `make` keeps, so a frame never shown costs
    // little.
    static SpriteImagePtr later(double width, double height, Making make);

    double width() const { return width_; }
    double height() const { return height_; }
    // The bitmaps made ahead, in the order they were added; empty for a drawn image.
    const std::vector<tessel::RGBAImage>& reps() const;
    bool isDrawn() const { return static_cast<bool>(drawing_); }

    // The bitmap best suited to a target of that many pixels across: the narrowest at least that
    // wide, else the widest; none without bitmaps.
    const tessel::RGBAImage* bestRep(int pixelWidth) const;

    // The image drawn into a new width x height pixel bitmap. A bitmap marked not smooth is always
    // sampled nearest; an image without bitmaps or drawing, or a zero size, gives a clear bitmap.
    tessel::RGBAImage render(int width, int height, Appearance appearance, Interpolation quality) const;

    // The image enlarged to factor times its size and drawn on demand; the image itself for 1.
    static SpriteImagePtr scaled(const SpriteImagePtr& image, double factor, bool smooth);

private:
    SpriteImage(double width, double height, std::vector<tessel::RGBAImage> reps, Drawing drawing, Making make);

    double width_;
    double height_;
    mutable std::once_flag made_;
    mutable Making make_;
    mutable std::vector<tessel::RGBAImage> reps_;
    Drawing drawing_;
};

namespace pixels {

// The picture resampled to exactly width x height; nearest copies pixels, high averages when
// shrinking and blends when growing. A zero size gives an empty picture.
tessel::RGBAImage resample(const tessel::RGBAImage& image, int width, int height, Interpolation quality);

// Premultiplied source-over of overlay pixels onto base pixels, in place, over the pixels both
// hold, in integer arithmetic; pixels the overlay leaves clear keep their bytes.
void drawOver(tessel::Frame& base, const tessel::Frame& overlay);

// Half away from zero, as every pixel size here is rounded.
int roundHalfAway(double value);

}  // namespace pixels

}  // namespace kettlemoor
