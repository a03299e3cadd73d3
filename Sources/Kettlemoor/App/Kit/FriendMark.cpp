#include "Kettlemoor/App/Kit/FriendMark.hpp"

#include <algorithm>

#include <QFont>
#include <QPainter>

#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {

FriendMark::Layout FriendMark::layout(std::string_view text, const desktop::Rect& over, const desktop::Rect& layerBounds,
                                      bool still) {
    const double size = std::max(over.height * 0.35, 10.0);
    const double characters = double(tessel::text::characterCount(text));
    const double width = std::max(characters * 0.8, 1.0) * size;
    const desktop::Rect frame{over.midX() - width / 2, over.maxY() - size, width, 1.2 * size};
    // The rise never carries the mark out of its layer.
    const double rise = still ? 0 : std::min(over.height * 0.8, (layerBounds.maxY() - over.maxY()) * 0.9);
    return {size, frame, rise};
}

void FriendMark::pop(std::string_view text, MarkColor color, const desktop::Rect& over, MarkLayer& layer, bool still,
                     double scale) {
    layer.add({std::string(text), rgb(color), layout(text, over, layer.bounds(), still),
               layer.queue().clock().uptime(), scale, !qa});
}

MarkLayer::MarkLayer(platform::MainQueue& queue, desktop::Rect bounds) : queue_(queue), bounds_(bounds) {}

void MarkLayer::add(Mark mark) {
    const bool animated = mark.animated;
    marks_.push_back(std::move(mark));
    if (!animated) return;
    auto it = std::prev(marks_.end());
    auto removal = std::make_shared<std::list<platform::Cancellable>::iterator>();
    removals_.emplace_back();
    *removal = std::prev(removals_.end());
    // Each mark removes only itself.
    **removal = queue_.after(FriendMark::lifeSeconds, [this, it, removal] {
        marks_.erase(it);
        removals_.erase(*removal);
    });
}

double MarkLayer::opacity(const Mark& mark, double now) {
    if (!mark.animated) return 1;
    const double t = now - mark.born;
    if (t < 0 || t >= FriendMark::animationSeconds) return 0;
    // Key frames 0, 1, 1, 0 evenly over the animation.
    const double third = FriendMark::animationSeconds / 3;
    if (t < third) return t / third;
    if (t < 2 * third) return 1;
    return 1 - (t - 2 * third) / third;
}

double MarkLayer::risen(const Mark& mark, double now) {
    if (!mark.animated) return 0;
    const double t = now - mark.born;
    if (t < 0 || t >= FriendMark::animationSeconds) return 0;
    return mark.layout.rise * t / FriendMark::animationSeconds;
}

QRegion MarkLayer::area() const {
    QRegion covered;
    for (const Mark& mark : marks_) {
        const desktop::Rect& f = mark.layout.frame;
        const double top = bounds_.maxY() - (f.maxY() + mark.layout.rise);
        // A glyph may reach past its frame by a part of the font's size.
        const double spill = mark.layout.fontSize / 2;
        covered += QRectF(f.x - bounds_.x, top, f.width, f.height + mark.layout.rise)
                       .adjusted(-spill, -spill, spill, spill)
                       .toAlignedRect();
    }
    return covered;
}

void MarkLayer::paint(QPainter& painter, double now) const {
    for (const Mark& mark : marks_) {
        const double alpha = opacity(mark, now);
        if (alpha <= 0) continue;
        const desktop::Rect& f = mark.layout.frame;
        const double top = bounds_.maxY() - (f.maxY() + risen(mark, now));
        QFont font = painter.font();
        font.setPointSizeF(mark.layout.fontSize);
        painter.save();
        painter.setFont(font);
        painter.setOpacity(alpha);
        painter.setPen(QColor(mark.color.r, mark.color.g, mark.color.b));
        painter.drawText(QRectF(f.x - bounds_.x, top, f.width, f.height), Qt::AlignHCenter | Qt::AlignTop,
                         QString::fromStdString(mark.text));
        painter.restore();
    }
}

}  // namespace kettlemoor
