/*
 * Paints one image out of a list rendered ahead of time. setFrames stores the source frames, and
 * rebuildContents renders them for the current scale and appearance; showFrame and advance then
 * only move an index and request a repaint. A change of palette, style or screen renders the
 * stored frames again, keeping the index.
 */
#include "Kettlemoor/UI/Components/SpriteView.hpp"

#include <QEvent>
#include <QPainter>

namespace kettlemoor {

SpriteView::SpriteView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

void SpriteView::setFrames(SpriteFrames frames, bool smooth) {
    images_ = std::move(frames);
    smooth_ = smooth;
    index_ = 0;
    rebuildContents();
}

void SpriteView::showFrame(int n) {
    // Also keeps the modulo below from dividing by zero. With four frames, a count of 6 shows
    // frame 2.
    if (contents_.empty()) return;
    index_ = n % static_cast<int>(contents_.size());
    update();
}

void SpriteView::advance() { showFrame(index_ + 1); }

QImage SpriteView::bitmap(const SpriteImage& image, double scale, Appearance appearance, bool smooth) {
    // Points become device pixels: 16 points at scale 1.5 give 24 pixels.
    const int width = pixels::roundHalfAway(image.width() * scale);
    const int height = pixels::roundHalfAway(image.height() * scale);
    if (width <= 0 || height <= 0) return {};
    const auto drawn = image.render(width, height, appearance, smooth ? Interpolation::high : Interpolation::none);
    // This image only wraps the bytes of `drawn`, with four bytes per pixel. The deep copy on the
    // next line is what may be returned, since `drawn` is destroyed on return.
    QImage copy(drawn.bytes.data(), drawn.width, drawn.height, drawn.width * 4, QImage::Format_RGBA8888_Premultiplied);
    QImage result = copy.copy();
    // Records the scale in the image, so that its logical size is again the size in points.
    result.setDevicePixelRatio(scale);
    return result;
}

double SpriteView::scale() const { return devicePixelRatioF() > 0 ? devicePixelRatioF() : 2; }

Appearance SpriteView::appearance() const {
    // Derived from the widget's own palette: a window colour with lightness below 128, on a scale
    // of 0 to 255, counts as dark.
    return palette().color(QPalette::Window).lightness() < 128 ? Appearance::dark : Appearance::light;
}

void SpriteView::rebuildContents() {
    // Emptied first, so that images for the old scale or appearance are not kept beside the new
    // ones.
    contents_.clear();
    for (const auto& frame : images_) contents_.push_back(bitmap(*frame, scale(), appearance(), smooth_));
    update();
}

void SpriteView::paintEvent(QPaintEvent*) {
    // Covers an empty list as well as a frame whose pixel size came out empty.
    if (index_ >= static_cast<int>(contents_.size()) || contents_[static_cast<std::size_t>(index_)].isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth_);
    // Stretched to the whole widget, so the widget's size decides how large the frame appears.
    painter.drawImage(rect(), contents_[static_cast<std::size_t>(index_)]);
}

void SpriteView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Both events can alter the palette from which appearance() is derived.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) rebuildContents();
}

bool SpriteView::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // Qt sends this when the window moves to a screen of another scale.
    if (event->type() == QEvent::ScreenChangeInternal) rebuildContents();
    return handled;
}

}  // namespace kettlemoor
