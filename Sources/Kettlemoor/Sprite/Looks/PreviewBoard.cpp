/*
 * Composes preview pictures on an in-memory pixel board and saves finished pictures as PNG files.
 * The constructor allocates the single bitmap that fill, draw and blend then change in place, so
 * later calls land on top of earlier ones. Those three clip to the board themselves, so a caller
 * may pass a position that runs over an edge.
 */
#include "Kettlemoor/Sprite/Looks/PreviewBoard.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "Kettlemoor/Sprite/PetSheets/PetSheet.hpp"

namespace kettlemoor {

PreviewBoard::PreviewBoard(int width, int height, std::optional<tessel::RGBColor> background) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("a preview of " + std::to_string(width) + "x" + std::to_string(height) +
                                    " pixels cannot be drawn");
    }
    // The size check above has to come first, because the result of blank is dereferenced without
    // a test.
    image_ = *tessel::RGBAImage::blank(width, height);
    image_.smooth = false;
    if (background) fill(0, 0, width, height, *background);
}

// Overwrites rather than blends, since the colour is fully opaque. A rectangle at x -3 that is 10
// wide covers columns 0 to 6.
void PreviewBoard::fill(int x, int y, int width, int height, tessel::RGBColor color) {
    const int left = std::max(x, 0), right = std::min(x + width, image_.width);
    const int top = std::max(y, 0), bottom = std::min(y + height, image_.height);
    for (int row = top; row < bottom; ++row) {
        std::uint8_t* pixel = image_.bytes.data() + (static_cast<std::size_t>(row) * image_.width + left) * 4;
        for (int column = left; column < right; ++column, pixel += 4) {
            pixel[0] = color.r;
            pixel[1] = color.g;
            pixel[2] = color.b;
            pixel[3] = 255;
        }
    }
}

void PreviewBoard::draw(const tessel::RGBAImage& picture, int x, int y, int width, int height,
                        Interpolation quality) {
    if (width <= 0 || height <= 0) return;
    // Resampled at the full requested size before clipping, so a picture cut off by an edge keeps
    // the same pixels as one wholly on the board.
    const auto scaled = pixels::resample(picture, width, height, quality);
    const int left = std::max(x, 0), right = std::min(x + width, image_.width);
    const int top = std::max(y, 0), bottom = std::min(y + height, image_.height);
    // Without this return a negative width would turn into a huge unsigned span.
    if (left >= right) return;
    const auto span = static_cast<std::size_t>(right - left) * 4;
    for (int row = top; row < bottom; ++row) {
        // Skips the clipped part of the source: with x at -2, left is 0 and copying starts at
        // column 2 of the scaled row.
        const auto from = scaled.bytes.begin() +
                          static_cast<std::ptrdiff_t>((static_cast<std::size_t>(row - y) * width + (left - x)) * 4);
        const tessel::Frame overlay(from, from + static_cast<std::ptrdiff_t>(span));
        tessel::Frame base(span);
        auto* target = image_.bytes.data() + (static_cast<std::size_t>(row) * image_.width + left) * 4;
        std::copy_n(target, span, base.begin());
        pixels::drawOver(base, overlay);
        std::copy(base.begin(), base.end(), target);
    }
}

void PreviewBoard::blend(int x, int y, tessel::RGBColor color, double opacity) {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
    const double a = std::clamp(opacity, 0.0, 1.0);
    if (a <= 0) return;
    std::uint8_t* pixel = image_.bytes.data() + (static_cast<std::size_t>(y) * image_.width + x) * 4;
    const std::uint8_t channels[3] = {color.r, color.g, color.b};
    // The colour comes in unmultiplied, and weighting it by the opacity premultiplies it: 200 at
    // 0.5 over a clear pixel stores 100 with alpha 128.
    for (int c = 0; c < 3; ++c) pixel[c] = static_cast<std::uint8_t>(std::lround(channels[c] * a + pixel[c] * (1 - a)));
    pixel[3] = static_cast<std::uint8_t>(std::lround(255 * a + pixel[3] * (1 - a)));
}

tessel::RGBAImage PreviewBoard::frameImage(const tessel::Frame& rgba) {
    // Any size other than 10,880 bytes is taken as 34 x 20, which needs 2,720 bytes.
    const bool doubled = rgba.size() == 68 * 40 * 4;
    return *tessel::RGBAImage::fromFrame(rgba, doubled ? 68 : 34, doubled ? 40 : 20, false);
}

void writePNG(const tessel::RGBAImage& picture, const std::filesystem::path& file) {
    std::string bytes;
    try {
        // Encoded before the file is opened, so a failed encoding leaves an existing file
        // untouched.
        bytes = GPTPet::png(picture);
    } catch (const std::exception&) {
        throw std::runtime_error("그림을 PNG로 만들지 못했어요: " + file.string());
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the check so that an error in flushing the last bytes is also seen.
    out.close();
    if (!out) {
        throw std::filesystem::filesystem_error("cannot write the picture", file,
                                                std::error_code(errno ? errno : EIO, std::generic_category()));
    }
}

}  // namespace kettlemoor
