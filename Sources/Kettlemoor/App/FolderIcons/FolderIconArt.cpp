// App/FolderIcons holds folder icons through GIO metadata.
#include <algorithm>
#include <cmath>

#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>

#include "Kettlemoor/App/BuddyFrames/BuddyCut.hpp"
#include "Kettlemoor/App/Kit/DesktopFriendSprites.hpp"
#include "Kettlemoor/App/FolderIcons/FolderIcons.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"

namespace kettlemoor {

namespace {

constexpr double S = FolderIcons::artSize;
constexpr double kCharacterPixelSize = 8;

// The art is laid out with y growing upwards from the bottom edge; Qt's y grows downwards.
QRectF up(double x, double y, double w, double h) { return {x, S - y - h, w, h}; }
// A point has no height to subtract. A rectangle does, because Qt wants its top edge, which lies h
// above y.
QPointF up(double x, double y) { return {x, S - y}; }

struct Box {
    double x, y, w, h;
    double midX() const { return x + w / 2; }
};

// The drawn size of the character for a wanted height and a width limit: never wider than the
// limit, never larger than wanted.
QSizeF fitted(double aspect, double height, double limit) {
    // Aspect 2 at height 100 with limit 150 would be 200 wide, so both sides shrink by 0.75 to 150
    // by 75; with limit 400 it stays 200 by 100. Widths below 1 skip the division, which a zero
    // width would break.
    const double width = aspect * height;
    const double k = width < 1 ? std::min(1.0, limit) : std::min(1.0, limit / width);
    return {width * k, height * k};
}

// Paints a band down the middle of the folder's front and a bow 30 units below top. The whole
// ribbon stays below top, so a character standing there does not cover it.
void drawRibbon(QPainter& painter, const Box& folder, double top) {
    const QColor fill(0xE5, 0x63, 0x7F);
    const QColor dark(0xB8, 0x43, 0x5E);
    const double y0 = folder.y + 0.17 * folder.h;
    painter.fillRect(up(folder.midX() - 14, y0, 28, top - y0 - 4), fill);

    const QPointF c(folder.midX(), top - 30);
    for (const double side : {-1.0, 1.0}) {
        QPainterPath loop;
        loop.moveTo(up(c.x(), c.y()));
        // Both control points lie 90 units to the side, but the curve only reaches three quarters
        // of that, 67.5. side mirrors the loop and the tail below it.
        loop.cubicTo(up(c.x() + side * 90, c.y() + 50), up(c.x() + side * 90, c.y() - 50), up(c.x(), c.y()));
        loop.closeSubpath();
        painter.fillPath(loop, fill);
        painter.strokePath(loop, QPen(dark, 4));

        QPainterPath tail;
        tail.moveTo(up(c.x(), c.y()));
        tail.lineTo(up(c.x() + side * 34, c.y() - 70));
        tail.lineTo(up(c.x() + side * 12, c.y() - 62));
        tail.closeSubpath();
        painter.fillPath(tail, fill);
    }
    // The knot comes last, since it hides the point where loops and tails meet.
    QPainterPath knot;
    knot.addRoundedRect(up(c.x() - 15, c.y() - 14, 30, 28), 9, 9);
    painter.fillPath(knot, dark);
}

// A plain folder for desktops whose icon theme has none.
QImage drawnFolder() {
    // Painted from back to front: the tab, the darker back, then the lighter front, which leaves a
    // strip of the back showing above it.
    QImage image(FolderIcons::artSize, FolderIcons::artSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x4A, 0x86, 0xCF));
    painter.drawRoundedRect(QRectF(24, 80, 200, 80), 24, 24);
    painter.drawRoundedRect(QRectF(24, 112, 464, 336), 32, 32);
    painter.setBrush(QColor(0x62, 0xA0, 0xEA));
    painter.drawRoundedRect(QRectF(24, 168, 464, 280), 32, 32);
    return image;
}

}  // namespace

// Composes the icon in layers on a transparent square: the folder first, then whatever the style
// adds. Positions are fractions of S and of the folder's box f, with y counted up from the bottom
// edge. The folder picture is stretched to f whatever its own size.
QImage FolderIcons::art(const QImage& folder, const QImage& character, bool smooth, FolderIconStyle style) {
    QImage image(artSize, artSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);

    const Box f{0.11 * S, 0, 0.78 * S, 0.78 * S};
    const QRectF folderRect = up(f.x, f.y, f.w, f.h);
    painter.drawImage(folderRect, folder);
    // The height at which the folder's front ends.
    const double top = f.y + 0.737 * f.h;

    // The floor of 1 keeps an empty picture from dividing by zero; its aspect is then 0.
    const double aspect = character.width() / std::max(1.0, double(character.height()));
    const auto drawCharacter = [&](QSizeF size, double x, double y) {
        painter.drawImage(up(x, y, size.width(), size.height()), character);
    };
    switch (style) {
        case FolderIconStyle::stand:
        case FolderIconStyle::nap:
        case FolderIconStyle::ribbon: {
            if (style == FolderIconStyle::ribbon) drawRibbon(painter, f, top);
            // The feet rest on the front's upper edge and the head ends at least 4 units below the
            // picture's top. At the full width of 0.8 S, centred on 0.56 S, the character spans
            // 0.16 S to 0.96 S and so stays inside the square.
            const QSizeF size = fitted(aspect, S - 4 - top, 0.8 * S);
            drawCharacter(size, 0.56 * S - size.width() / 2, top);
            break;
        }
        case FolderIconStyle::peek: {
            // Twice the free height is allowed because only the upper half will show. The
            // picture's middle sits on top, so the visible half ends at least 8 units below the
            // edge.
            const QSizeF size = fitted(aspect, 2 * (S - 8 - top), 0.9 * f.w);
            drawCharacter(size, 0.53 * S - size.width() / 2, top - size.height() / 2);
            // The folder's front hides the lower half.
            painter.save();
            painter.setClipRect(up(0, 0, S, top));
            // Draws the same folder again at the same place, clipped to the part below top, so
            // that it covers the character there.
            painter.drawImage(folderRect, folder);
            painter.restore();
            break;
        }
        case FolderIconStyle::sticker: {
            // Starting at 0.1 of the folder's height and at most 0.6 tall, the character ends by
            // 0.7, below the front's edge at 0.737.
            const QSizeF size = fitted(aspect, 0.6 * f.h, 0.62 * f.w);
            drawCharacter(size, f.midX() - size.width() / 2, f.y + 0.1 * f.h);
            break;
        }
    }
    return image;
}

// Cuts away the nearly transparent margin, so that sizes and the resting line in art refer to the
// visible figure and not to the empty space around it.
QImage FolderIcons::trimmed(const QImage& image) {
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    // The bounds start inside out, so the first visible pixel sets all four; right stays -1 when
    // there is none.
    int left = pixels.width(), right = -1, topRow = pixels.height(), bottom = -1;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            // An alpha of 12 (0.047) still counts as empty, 13 (0.051) as visible.
            if (qAlpha(row[x]) / 255.0 <= 0.05) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            topRow = std::min(topRow, y);
            bottom = std::max(bottom, y);
        }
    }
    // A picture with nothing visible comes back uncut, as there is no box to cut to.
    if (right < 0) return image;
    // Both ends are inclusive, hence the + 1: columns 3 to 7 are 5 wide.
    QImage cut = image.copy(left, topRow, right - left + 1, bottom - topRow + 1);
    cut.setDevicePixelRatio(1);
    return cut;
}

// Goes through QPixmap, which Qt ties to the GUI thread, so call it there. The theme may deliver a
// smaller picture than asked for; art scales it to the folder's box.
QImage FolderIcons::systemFolder() {
    const QIcon icon = QIcon::fromTheme("folder");
    if (!icon.isNull()) {
        QImage image = icon.pixmap(artSize, artSize).toImage();
        if (!image.isNull()) return image;
    }
    return drawnFolder();
}

std::optional<QImage> FolderIcons::art(const std::optional<std::string>& character, FolderIconStyle style) {
    return art(character, style, AppSettings::shared());
}

// Uses the first frame of the wanted gait as a still. A nap without sleep frames falls back to
// standing, and without a standing frame there is no icon at all.
std::optional<QImage> FolderIcons::art(const std::optional<std::string>& character, FolderIconStyle style,
                                       const AppSettings& settings) {
    const BuddyCut cut = BuddyCut::from(DesktopFriendSprites::cache(character, kCharacterPixelSize, settings));
    const auto first = [&cut](BuddyGait gait) -> SpriteImagePtr {
        const auto found = cut.frames.find(gait);
        return found == cut.frames.end() || found->second.empty() ? nullptr : found->second.front();
    };
    SpriteImagePtr frame = style == FolderIconStyle::nap ? first(BuddyGait::sleep) : nullptr;
    if (!frame) frame = first(BuddyGait::stand);
    if (!frame) return std::nullopt;

    const int width = static_cast<int>(std::lround(frame->width()));
    const int height = static_cast<int>(std::lround(frame->height()));
    // Rendered at its own rounded size; the scaling to the icon happens later in art, with the
    // same choice between smooth and hard pixels.
    const tessel::RGBAImage pixels =
        frame->render(width, height, Appearance::light, cut.smooth ? Interpolation::high : Interpolation::none);
    // This QImage constructor only borrows the buffer, so copy() gives drawn pixels of its own
    // that do not depend on pixels.
    const QImage drawn =
        QImage(pixels.bytes.data(), pixels.width, pixels.height, pixels.width * 4, QImage::Format_RGBA8888_Premultiplied)
            .copy();
    return art(systemFolder(), trimmed(drawn), cut.smooth, style);
}

}  // namespace kettlemoor
