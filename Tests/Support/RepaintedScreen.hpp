#pragma once

#include <cstdint>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"

namespace testsupport {

// A 40 x 30 picture whose only pixels are a block of the given size, in the given colour, with
// its top left corner at (left, top), the rest clear: a character's art leaves a clear margin
// around it.
inline kettlemoor::SpriteImagePtr inkedSprite(int left, int top, int width, int height, std::uint32_t rgb) {
    tessel::RGBAImage pixels = *tessel::RGBAImage::blank(40, 30);
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) {
            std::uint8_t* p = &pixels.bytes[std::size_t(y * 40 + x) * 4];
            p[0] = std::uint8_t(rgb >> 16), p[1] = std::uint8_t(rgb >> 8), p[2] = std::uint8_t(rgb), p[3] = 255;
        }
    return kettlemoor::SpriteImage::bitmaps(40, 30, {pixels});
}

// A widget's pixels as the X server keeps them: each repaint Qt makes clears its region and
// paints it again over what the earlier repaints left.
struct RepaintedScreen final : QObject {
    explicit RepaintedScreen(QWidget& canvas) : canvas(canvas) {
        QApplication::processEvents();
        pixels = whole();
        canvas.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Paint || rendering) return false;
        pending.push_back(static_cast<QPaintEvent*>(event)->region());
        return true;
    }
    // Lets Qt repaint, then lays what it painted over the pixels.
    void settle() {
        QApplication::processEvents();
        for (const QRegion& region : pending) {
            QPainter clear(&pixels);
            clear.setCompositionMode(QPainter::CompositionMode_Clear);
            for (const QRect& r : region) clear.fillRect(r, Qt::transparent);
            clear.end();
            render(pixels, region);
            painted += region;
        }
        pending.clear();
    }
    // What the widget shows when painted whole.
    QImage whole() {
        QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        render(image, QRegion(image.rect()));
        return image;
    }
    void render(QImage& into, const QRegion& region) {
        rendering = true;
        canvas.render(&into, region.boundingRect().topLeft(), region, QWidget::DrawChildren);
        rendering = false;
    }
    QWidget& canvas;
    QImage pixels;
    std::vector<QRegion> pending;
    QRegion painted;  // all that settling painted
    bool rendering = false;
};

}  // namespace testsupport
