#pragma once

#include <list>
#include <string>
#include <string_view>

#include <QRegion>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/App/Kit/MarkColor.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"

class QPainter;

namespace kettlemoor {

class MarkLayer;

// A small text (a heart, a note, a word) that floats up above a character and fades out.
struct FriendMark {
    // Where a mark goes over a box, in its layer's coordinates (origin bottom left, y up).
    struct Layout {
        double fontSize;
        desktop::Rect frame;
        double rise;  // how far it floats up; 0 when still
        friend bool operator==(const Layout&, const Layout&) = default;
    };
    static Layout layout(std::string_view text, const desktop::Rect& over, const desktop::Rect& layerBounds, bool still);

    // Floats the text above `over` inside the layer, drawn at `scale` device pixels per point.
    // still: only fade, without rising (reduced motion).
    static void pop(std::string_view text, MarkColor color, const desktop::Rect& over, MarkLayer& layer, bool still,
                    double scale);

    // For screenshot scenes: marks are placed but neither animated nor removed.
    static inline bool qa = false;

    static constexpr double animationSeconds = 0.9;
    static constexpr double lifeSeconds = 1.0;
};

// The marks over one character's window: it keeps each for its life and paints them.
class MarkLayer {
public:
    struct Mark {
        std::string text;
        RGB8 color;
        FriendMark::Layout layout;
        double born;  // uptime seconds
        double scale;
        bool animated;
    };

    MarkLayer(platform::MainQueue& queue, desktop::Rect bounds);
    MarkLayer(const MarkLayer&) = delete;
    MarkLayer& operator=(const MarkLayer&) = delete;

    const desktop::Rect& bounds() const { return bounds_; }
    void setBounds(const desktop::Rect& bounds) { bounds_ = bounds; }
    const std::list<Mark>& marks() const { return marks_; }
    platform::MainQueue& queue() { return queue_; }

    void add(Mark mark);
    // How a mark looks at a moment: its opacity and how far it has risen.
    static double opacity(const Mark& mark, double now);
    static double risen(const Mark& mark, double now);
    // Paints every mark into a painter over the layer (Qt's top-left origin).
    void paint(QPainter& painter, double now) const;
    // Everything the marks may cover over their whole rise (Qt's top-left origin, whole points):
    // what needs painting again while they float.
    QRegion area() const;

private:
    platform::MainQueue& queue_;
    desktop::Rect bounds_;
    std::list<Mark> marks_;
    std::list<platform::Cancellable> removals_;
};

}  // namespace kettlemoor
