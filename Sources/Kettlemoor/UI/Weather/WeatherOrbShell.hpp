#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <QPointF>

#include "Kettlemoor/UI/Weather/WeatherTheme.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The orb's glass and stand as a view: the back of the stand (front false), drawn behind the
// weather, or the glass and the front of the stand (front true), drawn over it.
struct WeatherOrbShell {
    QPointF c;   // the ball's centre in the view
    double r = 0;
    double u = 0;
    double d = 0;  // the scene box side
    WeatherTheme theme = WeatherTheme::cream;
    std::optional<std::string> label;
    bool december = false;
    bool front = false;

    friend bool operator==(const WeatherOrbShell&, const WeatherOrbShell&) = default;

    struct Picture;

    void draw(QPainter& painter) const;
    // Fills its frame, drawn through the kept picture.
    viewkit::View body(std::shared_ptr<Picture> picture) const;
};

// The last picture of a shell, kept by its owner so that the glass and the stand are drawn again
// only when a field or the screen's scale changes, never per animation frame.
struct WeatherOrbShell::Picture {
    std::optional<WeatherOrbShell> shell;
    double scale = 0;
    QSizeF size;
    QImage image;
};

}  // namespace kettlemoor
