#pragma once

#include <filesystem>
#include <optional>

#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"
#include "TesselCore/Models.hpp"
#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor {

// A picture being drawn for a preview: premultiplied RGBA, positions in pixels from the top left.
// Everything drawn is composited source-over and clipped to the board.
class PreviewBoard {
public:
    // A clear board, or one filled with the background.
    PreviewBoard(int width, int height, std::optional<tessel::RGBColor> background = std::nullopt);

    int width() const { return image_.width; }
    int height() const { return image_.height; }
    const tessel::RGBAImage& image() const { return image_; }

    void fill(int x, int y, int width, int height, tessel::RGBColor color);
    // The picture resampled to width x height with its top left at x, y.
    void draw(const tessel::RGBAImage& picture, int x, int y, int width, int height, Interpolation quality);
    // One pixel of a colour at an opacity (0 to 1) composited over the board.
    void blend(int x, int y, tessel::RGBColor color, double opacity);

    // A 34 x 20 frame, or a 68 x 40 one when it has 10,880 bytes, as a crisp picture.
    static tessel::RGBAImage frameImage(const tessel::Frame& rgba);

private:
    tessel::RGBAImage image_;
};

// Writes the picture as an 8-bit RGBA PNG, replacing a file of that name. The same picture
// always gives the same bytes. Throws with the file's path when it cannot be encoded or written.
void writePNG(const tessel::RGBAImage& picture, const std::filesystem::path& file);

}  // namespace kettlemoor
