/*
 * Turns a status face into a tray icon through three layers of cache: scaled frames, the badge's
 * band and finished icons. icon() looks for a finished picture and calls draw() on a miss, which
 * takes its parts from scaled() and badgeBand(). The finished icons are built from the lower
 * layers, so whatever makes those stale makes the icons stale too. The two maps are bounded by
 * keptPictures, and the band holds one text at a time.
 */
#include "Kettlemoor/App/StatusMenu/TrayPictures.hpp"

#include <algorithm>

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include "Kettlemoor/UI/Components/SpriteView.hpp"

namespace kettlemoor {
namespace {

constexpr double pixelScale = 2;  // tray icons are drawn at 2x and scaled down by the host
constexpr int titleIconSize = 64;
constexpr std::size_t keptPictures = 64;
constexpr double badgeOutline = 5;  // pixels, half of it outside the letters

// Reads the application palette at the time of drawing: a window colour with lightness under 128,
// of 0 to 255, counts as dark. The result is not part of any cache key, so a palette change shows
// only after forget().
Appearance trayAppearance() {
    return QApplication::palette().color(QPalette::Window).lightness() < 128 ? Appearance::dark : Appearance::light;
}

// Integer arithmetic: 64 * 2 / 5 gives 25 rows for the band and leaves 39 above it for the
// character.
int bandHeight() { return TrayPictures::badgedSize * 2 / 5; }

// The badge's text in white with a dark outline, so it reads on a light or dark panel, fitted
// into the band. The outline is the drawn text's own coverage spread by half its width, which a
// colour glyph has as much as a letter (a glyph outline would lose the emoji).
QImage drawnBadge(const QSize& band, const QString& text) {
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPixelSize(band.height());
    const QSizeF room(band.width() - badgeOutline - 2, band.height() - badgeOutline);
    QRectF ink = QFontMetricsF(font).tightBoundingRect(text);
    // For a band of 64 by 25 the room is 57 by 20, so text 114 wide and 20 high gives 0.5 and a
    // font of 12 pixels. The lower bound of 1.0 on the ink keeps blank text from dividing by zero,
    // and the leading 1.0 keeps short text from being enlarged.
    const double shrink = std::min({1.0, room.width() / std::max(ink.width(), 1.0), room.height() / std::max(ink.height(), 1.0)});
    if (shrink < 1) {
        font.setPixelSize(std::max(6, static_cast<int>(band.height() * shrink)));
        ink = QFontMetricsF(font).tightBoundingRect(text);
    }
    QImage letters(band, QImage::Format_ARGB32_Premultiplied);
    letters.fill(Qt::transparent);
    {
        // The block ends this painter before letters is used as a source image below.
        QPainter painter(&letters);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.setFont(font);
        painter.setPen(Qt::white);
        // The ink rectangle is measured from the baseline origin, so subtracting its centre puts
        // the visible ink, not the line box, in the middle of the band.
        painter.drawText(QPointF(band.width() / 2.0 - ink.center().x(), band.height() / 2.0 - ink.center().y()), text);
    }
    QImage badge(band, QImage::Format_ARGB32_Premultiplied);
    badge.fill(Qt::transparent);
    QPainter painter(&badge);
    // The reach is 2, and the circle test (at most 6.25) drops the four corners of the 5 by 5
    // square, so the text is stamped 21 times.
    const int reach = static_cast<int>(badgeOutline / 2);
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (dx * dx + dy * dy <= badgeOutline * badgeOutline / 4) painter.drawImage(dx, dy, letters);
    // SourceIn keeps the coverage of the stamps and replaces their colour, which turns emoji dark
    // as well. The mode must go back to SourceOver before the coloured letters are laid on top.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(badge.rect(), QColor(0, 0, 0, 230));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(0, 0, letters);
    return badge;
}

QPixmap drawnTitle(const std::string& title) {
    QPixmap pixmap(titleIconSize, titleIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font = painter.font();
    font.setPixelSize(titleIconSize * 3 / 4);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString::fromStdString(title));
    return pixmap;
}

}  // namespace

void TrayPictures::forget() {
    frames_.clear();
    band_ = {};
    bandText_.clear();
    icons_.clear();
}

QImage TrayPictures::scaled(const StatusFace& face, double scale) {
    // The key holds a bare address, so the entry also keeps the image itself: a freed image's
    // address could be reused by another frame and find the wrong bitmap. The image must not be
    // null here, which draw() checks first.
    const auto key = std::pair{face.image.get(), scale};
    auto found = frames_.find(key);
    if (found == frames_.end()) {
        if (frames_.size() >= keptPictures) frames_.clear();
        found = frames_.emplace(key, std::pair{face.image, SpriteView::bitmap(*face.image, scale, trayAppearance(), face.smooth)})
                    .first;
    }
    return found->second.second;
}

const QImage& TrayPictures::badgeBand(const std::string& badge) {
    if (band_.isNull() || badge != bandText_) {
        band_ = drawnBadge(QSize(badgedSize, bandHeight()), QString::fromStdString(badge));
        bandText_ = badge;
    }
    return band_;
}

QIcon TrayPictures::draw(const StatusFace& face) {
    const bool framed = face.image && face.image->height() > 0;
    if (!face.badge.empty()) {
        QImage canvas(badgedSize, badgedSize, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        const QRect above(0, 0, badgedSize, badgedSize - bandHeight());
        if (framed) {
            const QImage frame = scaled(face, above.height() / face.image->height());
            if (!frame.isNull()) {
                // The frame was scaled by height alone, so a wide one is fitted again: 78 by 39
                // becomes 64 by 32, centred in the space above the band. Without a frame that
                // space stays transparent and the badge is still drawn.
                QRect target(QPoint(0, 0), frame.size().scaled(above.size(), Qt::KeepAspectRatio));
                target.moveCenter(above.center());
                painter.setRenderHint(QPainter::SmoothPixmapTransform, face.smooth);
                painter.drawImage(target, frame);
            }
        }
        painter.drawImage(0, above.height(), badgeBand(face.badge));
        painter.end();
        return QIcon(QPixmap::fromImage(canvas));
    }
    if (framed && face.height > 0) {
        QImage frame = scaled(face, face.height / face.image->height() * pixelScale);
        if (!frame.isNull()) {
            // The bitmap has twice the pixels asked for, and this ratio makes it count as
            // face.height again. The frame is a copy, so the cached one keeps its own ratio.
            frame.setDevicePixelRatio(pixelScale);
            return QIcon(QPixmap::fromImage(frame));
        }
    }
    // Also the fallback when the frame has no height or its bitmap comes back null.
    return QIcon(drawnTitle(face.title));
}

QIcon TrayPictures::icon(const StatusFace& face) {
    // The newline keeps title and badge apart, so "a" with "bc" and "ab" with "c" get different
    // keys.
    auto key = std::pair{face.title + '\n' + face.badge, face.image.get()};
    auto found = icons_.find(key);
    if (found == icons_.end()) {
        // Full, the pictures of the text shown now stay: a number that keeps changing costs no
        // more than drawing each text's frames once.
        if (icons_.size() >= keptPictures) std::erase_if(icons_, [&](const auto& kept) { return kept.first.first != key.first; });
        // Still full means that all the kept pictures belong to the current text, so they go too.
        if (icons_.size() >= keptPictures) icons_.clear();
        found = icons_.emplace(std::move(key), std::pair{face.image, draw(face)}).first;
    }
    return found->second.second;
}

}  // namespace kettlemoor
