/*
 * Turns a picture, or raw pixel rows copied into one, into a leaf view that measures and draws
 * itself. The public constructors all end in the private one, which gives the node and the Image
 * the same settings. The Image keeps its own copy so that a modifier can build a fresh Image from
 * it, leaving the old one as it was.
 */
#include "ViewKit/Image.hpp"

#include <cmath>
#include <cstring>

#include "ViewKit/Node.hpp"

namespace viewkit {
namespace {

class ImageNode final : public Node {
public:
    ImageNode(QImage image, Interpolation interpolation, bool resizable, std::optional<ContentMode> mode)
        : image_(std::move(image)), interpolation_(interpolation), resizable_(resizable), mode_(mode) {}

    QSizeF sizeThatFits(Element&, const Proposal& p) const override {
        const QSizeF natural = image_.size();
        if (!resizable_) return natural;
        // An absent or infinite proposal falls back to the natural length, so an unbounded offer
        // cannot give an infinite size.
        auto length = [](std::optional<double> v, double ideal) { return !v ? ideal : std::isinf(*v) ? ideal : *v; };
        QSizeF offered(length(p.width, natural.width()), length(p.height, natural.height()));
        if (!mode_ || natural.isEmpty()) return offered;
        // A 200 by 100 picture offered 100 by 100 becomes 100 by 50 with fit, but 200 by 100 with
        // fill, which may exceed the offer.
        return natural.scaled(offered, *mode_ == ContentMode::fit ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
    }

    void paint(const Element& element, QPainter& painter) const override {
        if (image_.isNull()) return;
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, interpolation_ == Interpolation::smooth);
        painter.drawImage(element.frame, image_);
        painter.restore();
    }

private:
    QImage image_;
    Interpolation interpolation_;
    bool resizable_;
    std::optional<ContentMode> mode_;
};

}  // namespace

namespace {

QImage fromFrame(int width, int height, std::span<const std::uint8_t> rgba) {
    // A frame whose byte count does not match its size draws nothing rather than reading past it.
    if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4) return {};
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < height; ++y) {
        // Copies the row, so the caller's bytes are needed only during this call. With width 2,
        // row 1 starts at byte 8.
        std::memcpy(image.scanLine(y), rgba.data() + std::size_t(y) * std::size_t(width) * 4, std::size_t(width) * 4);
    }
    return image;
}

}  // namespace

Image::Image(int width, int height, std::span<const std::uint8_t> rgba) : Image(fromFrame(width, height, rgba)) {}
Image::Image(QImage image) : Image(std::move(image), Interpolation::smooth, false, std::nullopt) {}
// The base is initialised before the members, so the node takes its copy before the image is moved
// from.
Image::Image(QImage image, Interpolation interpolation, bool resizable, std::optional<ContentMode> mode)
    : View(std::make_shared<ImageNode>(image, interpolation, resizable, mode)), image_(std::move(image)),
      interpolation_(interpolation), resizable_(resizable), mode_(mode) {}

Image Image::interpolation(Interpolation interpolation) const { return {image_, interpolation, resizable_, mode_}; }
Image Image::resizable() const { return {image_, interpolation_, true, mode_}; }
// Turns resizable on as well, since the node ignores the mode without it.
Image Image::scaledTo(ContentMode mode) const { return {image_, interpolation_, true, mode}; }

}  // namespace viewkit
