#pragma once

#include <map>
#include <optional>
#include <set>
#include <utility>

#include <QImage>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/Sprite/Making/RealSprite.hpp"

class QPainter;

namespace kettlemoor {

// Draws the frames of one photo-look sprite. Each slot's picture is prepared once per scale and
// kept for the painter's life, so one painter serves one call of frames() or the image calls.
// The rim and the outline are rings of the body's silhouette: its drawn alpha moved by the ring
// radius in twelve directions and united, in one flat colour at the ring's opacity.
class RealSpritePainter {
public:
    // Where a frame puts the body, in canvas points.
    struct Placement {
        desktop::Point origin;  // the middle of the body's bottom edge
        desktop::Rect body;     // the unscaled box there: left edge, base line, width, height
        desktop::Rect effects;  // the box the effects are placed from
        // The lying body's flattening, before the motion's own scale.
        double squashX = 1;
        double squashY = 1;
    };

    struct RingRadii {
        double rim = 0;
        double outline = 0;
        friend bool operator==(const RingRadii&, const RingRadii&) = default;
    };

    explicit RealSpritePainter(const RealSprite& sprite);

    // One frame in a new clear width x height picture at scale pixels per canvas point; none
    // when no picture of that size can be made.
    std::optional<tessel::RGBAImage> frame(CustomSlot slot, const RealSprite::Motion& motion, int width, int height,
                                           double scale);
    // Draws one frame into the painter's clear image of the canvas times scale. Nothing when the
    // sprite has no picture for the slot or any other.
    void paint(QPainter& painter, CustomSlot slot, const RealSprite::Motion& motion, double scale);
    // The slot's picture scaled to twice the device pixels of its body box at the scale.
    const QImage& prepare(CustomSlot slot, const tessel::RGBAImage& picture, desktop::Size box, double scale);

    // The box of a picture of that pixel size: the look's body height, reduced in proportion
    // when the picture would be wider than 28 points.
    static desktop::Size bodyBox(int pictureWidth, int pictureHeight, PhotoLook::Size size);
    static Placement placement(desktop::Size box, const RealSprite::Motion& motion);
    // The rim and outline rings are never thinner than one device pixel.
    static RingRadii ringRadii(PhotoLook::Outline outline, double scale);
    // Lanczos scaling to exactly width x height, then a mild unsharp mask; none for a zero size
    // or a picture whose bytes do not match its size.
    static std::optional<tessel::RGBAImage> lanczos(const tessel::RGBAImage& picture, int width, int height);

private:
    const RealSprite& sprite_;
    std::set<CustomSlot> filled_;
    std::map<std::pair<CustomSlot, double>, QImage> prepared_;
};

}  // namespace kettlemoor
