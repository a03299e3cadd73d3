#pragma once

#include <QBrush>
#include <QColor>
#include <QPainterPath>
#include <QPen>
#include <QRectF>

// The small painting vocabulary the orb's stand and layers share.
namespace kettlemoor::WeatherArt::paint {

inline QColor white(double alpha) { return QColor::fromRgbF(1, 1, 1, static_cast<float>(alpha)); }
inline QColor black(double alpha) { return QColor::fromRgbF(0, 0, 0, static_cast<float>(alpha)); }

// A solid line with a miter limit of 10.
inline QPen pen(const QBrush& brush, double width, Qt::PenCapStyle cap = Qt::FlatCap,
                Qt::PenJoinStyle join = Qt::MiterJoin) {
    QPen line(brush, width, Qt::SolidLine, cap, join);
    line.setMiterLimit(10);
    return line;
}

inline QPainterPath ellipse(const QRectF& box) {
    QPainterPath path;
    path.addEllipse(box);
    return path;
}

}  // namespace kettlemoor::WeatherArt::paint
