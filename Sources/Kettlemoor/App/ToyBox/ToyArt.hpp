#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>

#include "Kettlemoor/App/Buddy/BuddyToy.hpp"

class QPainter;

// The drawings of the five toys. Each draws into a rectangle given in y-up coordinates: the
// painter must map y upward (image() does), and every length is measured from the rectangle's
// lower-left corner, in points.
namespace kettlemoor::ToyArt {

// The outline colour, #5C465C.
QColor ink();

void trampoline(QPainter& painter, const QRectF& rect);
void ball(QPainter& painter, const QRectF& rect);
void cushion(QPainter& painter, const QRectF& rect);
void slide(QPainter& painter, const QRectF& rect);
void cloud(QPainter& painter, const QRectF& rect);
void draw(ToyKind kind, QPainter& painter, const QRectF& rect);

// The size a toy is drawn at, in points; the cloud's is 84 by 32.
QSizeF size(ToyKind kind);
// The toy drawn over its whole size on a clear image of scale pixels per point (the image's
// device pixel ratio).
QImage image(ToyKind kind, double scale = 2);

}  // namespace kettlemoor::ToyArt
