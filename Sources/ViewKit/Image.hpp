#pragma once

#include <cstdint>
#include <span>

#include <QImage>

#include "ViewKit/View.hpp"

namespace viewkit {

enum class Interpolation : std::uint8_t { none, smooth };
enum class ContentMode : std::uint8_t { fit, fill };

// A picture: its pixel size in points unless made resizable.
class Image : public View {
public:
    // Rows of premultiplied RGBA bytes, alpha last, as the drawing module hands out frames.
    Image(int width, int height, std::span<const std::uint8_t> rgba);
    explicit Image(QImage image);

    Image interpolation(Interpolation interpolation) const;
    Image resizable() const;
    // Resizable, keeping the picture's aspect ratio inside (fit) or over (fill) what it is offered.
    Image scaledTo(ContentMode mode) const;

    const QImage& image() const { return image_; }

private:
    Image(QImage image, Interpolation interpolation, bool resizable, std::optional<ContentMode> mode);
    QImage image_;
    Interpolation interpolation_ = Interpolation::smooth;
    bool resizable_ = false;
    std::optional<ContentMode> mode_;
};

}  // namespace viewkit
