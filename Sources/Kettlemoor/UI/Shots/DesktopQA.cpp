/*
 * Draws the click shapes of desktop characters over the characters themselves, so that the two can
 * be compared by eye. renderHotspots takes a walking frame and its alpha mask from the user's
 * look, hotspotPictures arranges them into situations, and hotspotCanvas paints a situation into
 * an image that is then encoded and written. The shape and the drawing of a sprite get the same
 * rectangle, flip and transform, which is what keeps the red area on the character. Coordinates
 * are y-up points until the canvas maps them to pixels.
 */
#include "Kettlemoor/UI/Shots/DesktopQA.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTransform>

#include "Kettlemoor/App/RugCloth/ClothSheet.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Platform/Files.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/SetForScope.hpp"

namespace kettlemoor::DesktopQA {
namespace {

// Pixels per point; the margin below is in points.
constexpr double kScale = 2;
constexpr double kMargin = 8;
constexpr double kPixelSize = 4;
const QColor kBackground = QColor::fromRgbF(0.8f, 0.86f, 0.93f);
const QColor kHitFill = QColor::fromRgbF(0.95f, 0.2f, 0.2f, 0.45f);
const QColor kFrameLine = QColor::fromRgbF(0.2f, 0.35f, 0.9f);

QTransform qtransform(const desktop::AffineTransform& t) { return {t.a, t.b, t.c, t.d, t.tx, t.ty}; }

// The painter is y-up while a picture's rows run downward, so the picture is turned over about
// its own middle; mirrored, it is also flipped about its vertical centre line.
void drawSprite(QPainter& painter, const SpriteImage& image, const desktop::Rect& in, bool mirrored) {
    // Rendered at the canvas's own pixel density without interpolation, rounded up so that a
    // fraction of a point does not lose the last row or column.
    const int width = int(std::ceil(in.width * kScale));
    const int height = int(std::ceil(in.height * kScale));
    const tessel::RGBAImage pixels = image.render(width, height, Appearance::light, Interpolation::none);
    if (pixels.width < 1 || pixels.height < 1) return;
    // The QImage borrows the bytes and does not copy them, so pixels must live until drawImage is
    // done.
    const QImage picture(pixels.bytes.data(), pixels.width, pixels.height, pixels.width * 4,
                         QImage::Format_RGBA8888_Premultiplied);
    painter.save();
    // Together with the scale this maps y to 2 * midY - y. For a rectangle at y 10 with height 20,
    // midY is 20 and the picture's first row moves from 10 to 30, the upper edge when y runs up.
    // Mirroring does the same to x.
    painter.translate(mirrored ? 2 * in.midX() : 0, 2 * in.midY());
    painter.scale(mirrored ? -1 : 1, -1);
    painter.drawImage(QRectF(in.x, in.y, in.width, in.height), picture);
    painter.restore();
}

HotspotPicture spritePicture(std::string name, desktop::Size frame, const SpriteImagePtr& walk, const AlphaHit& hit,
                             desktop::Rect drawn, bool flipped, std::vector<desktop::Rect> extra,
                             desktop::AffineTransform transform) {
    // The picture may be drawn long after this returns, so the lambda captures its values by copy,
    // the sprite's pointer included.
    HotspotShape shape{hit, drawn, flipped, std::nullopt, std::move(extra), transform, {}};
    return {std::move(name), frame, std::move(shape), [walk, drawn, flipped, transform](QPainter& painter) {
                painter.save();
                // True combines the transform with the painter's present one; replacing it would
                // lose the scale, flip and margin set up by hotspotCanvas.
                painter.setTransform(qtransform(transform), true);
                drawSprite(painter, *walk, drawn, flipped);
                painter.restore();
            }};
}

// A rug grabbed at its first corner and dragged up and across, left to settle for 80 substeps,
// fitted to its own frame.
HotspotPicture rugPicture() {
    ClothSheet cloth(8, 6, 14, 0.4, {20, 20}, {0, 0, 400, 300});
    cloth.grab({20, 20});
    cloth.drag({60, 90});
    // Two substeps in each of 40 passes, 80 / 120 or two thirds of a second of cloth time.
    for (int pass = 0; pass < 40; ++pass) {
        for (int sub = 0; sub < 2; ++sub) cloth.substep(1.0 / 120);
    }
    const auto& points = cloth.points();
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    if (!points.empty()) {
        const auto [left, right] = std::minmax_element(points.begin(), points.end(),
                                                       [](const Vec3& a, const Vec3& b) { return a.x < b.x; });
        const auto [low, high] = std::minmax_element(points.begin(), points.end(),
                                                     [](const Vec3& a, const Vec3& b) { return a.y < b.y; });
        // The minimum is rounded down and the size up, so the outline fits a frame starting at (0,
        // 0). Points from x 12.3 to 100.6 give minX 12 and a width of ceil(88.6), 89. Without
        // points the frame is empty.
        minX = std::floor(left->x);
        minY = std::floor(low->y);
        maxX = right->x;
        maxY = high->y;
    }
    HotspotShape shape;
    shape.outline = cloth.outline({-minX, -minY});
    const desktop::Size frame{points.empty() ? 0 : std::ceil(maxX - minX), points.empty() ? 0 : std::ceil(maxY - minY)};
    // The rug has no sprite, so it draws nothing itself and the picture shows the red click shape
    // alone.
    return {"rug", frame, std::move(shape), [](QPainter&) {}};
}

// Encodes in memory first, so a picture that fails to encode throws before a file is touched.
QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") || bytes.isEmpty()) {
        throw std::system_error(FileError::fileWriteUnknown);
    }
    return bytes;
}

}  // namespace

std::vector<HotspotPicture> hotspotPictures(const SpriteImagePtr& walk, desktop::Size size, const AlphaHit& hit) {
    const double w = size.width, h = size.height;
    // The sprite hangs with its top middle on the pivot, so its lower corners are farthest away,
    // at hypot(w / 2, h). For 60 by 40 that is 50, and with one spare point r is 51 and the frame
    // 102 square.
    const double r = std::ceil(std::hypot(w / 2, h)) + 1;
    const desktop::Rect whole{0, 0, w, h};
    // Rotation comes first, while the pivot is still at the origin; the translation then carries
    // it to the middle of the frame.
    const desktop::AffineTransform swing =
        desktop::AffineTransform::translation(r, r).after(desktop::AffineTransform::rotation(0.5));
    std::vector<HotspotPicture> pictures;
    pictures.push_back(spritePicture("stand", {w, h}, walk, hit, whole, false, {}, {}));
    pictures.push_back(spritePicture("left", {w, h}, walk, hit, whole, true, {}, {}));
    // Lifted by 0.6 of its height and still clickable on its footprint.
    pictures.push_back(spritePicture("react", {w, 1.6 * h}, walk, hit, {0, 0.6 * h, w, h}, false, {whole}, {}));
    // Hanging below the pivot with a grip square under it; the square frame leaves room for any angle.
    pictures.push_back(
        spritePicture("hang", {2 * r, 2 * r}, walk, hit, {-w / 2, -h, w, h}, false, {{-6, -12, 12, 12}}, swing));
    pictures.push_back(rugPicture());
    return pictures;
}

QImage hotspotCanvas(const HotspotPicture& picture) {
    const double width = picture.frame.width + 2 * kMargin;
    const double height = picture.frame.height + 2 * kMargin;
    const double limit = std::numeric_limits<int>::max() / kScale;
    // Written as a negated range so that a NaN size fails too. The upper limit keeps the doubled
    // size within int for the casts below.
    if (!(width > 0 && width < limit && height > 0 && height < limit)) throw std::system_error(FileError::fileWriteUnknown);
    QImage image(int(width * kScale), int(height * kScale), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) throw std::system_error(FileError::fileWriteUnknown);
    image.fill(kBackground);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Points with the origin at the bottom left, as the shapes are given.
    painter.translate(0, image.height());
    // The origin now lies at the bottom left and units are points, so the margin that follows is 8
    // points. A 100 by 50 frame makes a 232 by 132 pixel image.
    painter.scale(kScale, -kScale);
    painter.translate(kMargin, kMargin);

    // The character goes down first, so that the translucent red lies over it and both remain
    // visible.
    picture.draw(painter);
    painter.fillPath(picture.shape.path(), kHitFill);
    painter.setPen(QPen(kFrameLine, 1));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the pen's width, so the one-point line falls inside the frame and its outer
    // edge is the panel's edge.
    painter.drawRect(QRectF(0.5, 0.5, picture.frame.width - 1, picture.frame.height - 1));
    // The painter has to let go of the image before it is returned.
    painter.end();
    return image;
}

void renderHotspots(const std::filesystem::path& folder) {
    // Panels are inert for the length of this call; the former value returns when the scope ends,
    // also by an exception.
    const tessel::SetForScope inert(HotspotPanel::qaInert, true);
    const DogSpriteCache cache(SpriteLook(AppSettings::shared()), kPixelSize);
    const auto frames = cache.frames(tessel::DogPose::walk, std::nullopt, 0);
    if (frames.empty() || !frames.front()) throw std::runtime_error(tessel::L("캐릭터 그림을 읽지 못했어요."));
    // A reference into frames, which therefore has to stay alive through the loop below.
    const SpriteImagePtr& walk = frames.front();
    // The mask is made as the click panel makes it, so the red area is what accepts clicks.
    const auto hit = AlphaHit::from(walk->render(int(std::ceil(walk->width())), int(std::ceil(walk->height())),
                                                 Appearance::light, Interpolation::none));
    if (!hit) throw std::runtime_error(tessel::L("캐릭터 그림을 읽지 못했어요."));

    const PointSize size = cache.imageSize();
    for (const HotspotPicture& picture : hotspotPictures(walk, {size.width, size.height}, *hit)) {
        const QByteArray bytes = png(hotspotCanvas(picture));
        platform::files::writeFileAtomically(folder / ("hotspot-" + picture.name + ".png"),
                                             {bytes.constData(), std::size_t(bytes.size())}, 0644);
    }
}

}  // namespace kettlemoor::DesktopQA
