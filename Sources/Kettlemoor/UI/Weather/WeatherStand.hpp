#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "Kettlemoor/UI/Weather/WeatherTheme.hpp"

// The glass ball and its turned stand. Inputs: c the ball's centre, r its radius, u the art unit
// (the size of one pixel of pixel art), d the side of the scene box, all in points, y down.
namespace kettlemoor::WeatherArt {

// An opaque "#RRGGBB" colour at an opacity.
QColor color(std::string_view hex, double alpha = 1);

// A line of text: its width and height in the font.
QSizeF textSize(const std::string& text, const QFont& font);
// Draws a line of text with its box centred on a point.
void drawCentred(QPainter& painter, const std::string& text, const QFont& font, const QColor& color, QPointF centre);

// The four ellipse boxes of the stand, all centred under the ball.
struct StandRings {
    QRectF collar;      // where the ball sits
    QRectF neck;        // the bottom of the band below the collar
    QRectF footTop;     // the foot's top face
    QRectF footBottom;  // the foot's bottom edge
};
StandRings standRings(QPointF c, double r);

// The point of an ellipse box at an angle in degrees: 0 to 180 run along the front (lower) half
// from right to left, 180 to 360 along the back half from left to right.
QPointF ringPoint(const QRectF& box, double degrees);

// The outline of a turned band between two rings: the back half of the top ring, then the front
// half of the bottom ring, closed (50 points).
QPainterPath turned(const QRectF& top, const QRectF& bottom);

// Fills the path with the colour, then with a light from the left falling into shade on the right.
void shade(QPainter& painter, const QPainterPath& path, std::string_view hex);

// The label plate on the front of the stand, measured from its text's size (0 x 0 without text).
struct Plate {
    QRectF rect;
    double radius = 0;
};
// The plate's text size: never under 8 points.
double plateFontSize(double d);
Plate plate(QPointF c, double r, double u, double d, double textWidth, double textHeight, bool hasText);

// The December star: a 5 x 5 outlined pixel-art plus, made once.
const QImage& star();

void glass(QPainter& painter, QPointF c, double r, double u, WeatherTheme theme);
// The shadow and the foot with its hearts, behind the ball's inside.
void standBack(QPainter& painter, QPointF c, double r, double u, WeatherTheme theme);
// The band, the collar's rim, the plate with its text and the December star, after the glass.
void standFront(QPainter& painter, QPointF c, double r, double u, double d, WeatherTheme theme,
                const std::optional<std::string>& label, bool december);

}  // namespace kettlemoor::WeatherArt
