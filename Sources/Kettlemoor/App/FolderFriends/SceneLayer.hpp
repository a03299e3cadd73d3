#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QColor>
#include <QTransform>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/App/Kit/FriendMark.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"

class QPainter;

namespace kettlemoor {

// One box of a drawn scene and the boxes inside it. Every layer is measured in its parent's
// points with the origin at the bottom left and y up: its anchor (a unit point of its own box)
// sits at position, and transform turns the box about the anchor.
struct SceneLayer {
    struct Shadow {
        double opacity = 0;
        double radius = 0;
        desktop::Vector offset;
        friend bool operator==(const Shadow&, const Shadow&) = default;
    };

    desktop::Size bounds;
    desktop::Point position;
    desktop::Point anchor;
    desktop::AffineTransform transform;

    std::optional<QColor> background;
    double cornerRadius = 0;
    bool roundTopOnly = false;  // only the two top corners are rounded
    double borderWidth = 0;
    QColor borderColor;
    std::optional<Shadow> shadow;

    SpriteImagePtr contents;  // fills the box, its top row at the top
    double contentsScale = 2;
    bool smooth = false;  // linear magnification, else nearest pixels

    // A gentle idle bob (up to 2 points and back, offset by this many seconds) that an animating
    // host plays; still pictures draw the layer at rest.
    std::optional<double> bob;

    std::unique_ptr<MarkLayer> marks;  // floating marks over the box, made by their first user
    std::vector<std::shared_ptr<SceneLayer>> sublayers;

    // The box in the parent, before the transform.
    desktop::Rect frame() const;
    // Places the box with its anchor at the bottom left.
    void setFrame(const desktop::Rect& frame);

    // Draws the layer with its sublayers and marks into a painter set up over the layer's box in
    // Qt's way (origin top left, y down, one unit a point); now is the uptime the marks are at.
    void render(QPainter& painter, double now) const;

private:
    void draw(QPainter& painter, const QTransform& toDevice, double now) const;
};

}  // namespace kettlemoor
