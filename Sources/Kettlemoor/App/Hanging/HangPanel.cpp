#include "Kettlemoor/App/Hanging/HangPanel.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>

#include "Desktop/Windows/OverlayWindow.hpp"
#include "Kettlemoor/App/BuddyFrames/BuddyWindow.hpp"
#include "Kettlemoor/App/Hanging/HangSparks.hpp"
#include "Kettlemoor/App/Kit/BandedPaint.hpp"
#include "Kettlemoor/UI/Components/SpriteView.hpp"

namespace kettlemoor {
namespace {

QColor qcolor(const HangColor& c) { return QColor::fromRgbF(float(c.r), float(c.g), float(c.b), float(c.a)); }

QPen pen(const RopeStroke& stroke) {
    QPen pen(qcolor(*stroke.color), stroke.width);
    pen.setCapStyle(stroke.cap == RopeStroke::Cap::butt ? Qt::FlatCap : Qt::RoundCap);
    pen.setJoinStyle(stroke.join == RopeStroke::Join::round ? Qt::RoundJoin : Qt::MiterJoin);
    if (!stroke.dash.empty() && stroke.width > 0) {
        // Qt measures dashes in line widths.
        QList<qreal> pattern;
        for (double d : stroke.dash) pattern.push_back(d / stroke.width);
        pen.setDashPattern(pattern);
    }
    return pen;
}

// The friends' pictures, made once per frame and charm rather than on every paint.
class HangPictures {
public:
    const QImage& frame(const HangDrawing& f, double scale) {
        auto found = frames_.find(f.frame.get());
        if (found == frames_.end() || found->second.frame.expired() || found->second.scale != scale) {
            Picture picture{f.frame, scale, SpriteView::bitmap(*f.frame, scale, Appearance::light, f.smooth)};
            found = frames_.insert_or_assign(f.frame.get(), std::move(picture)).first;
        }
        return found->second.image;
    }
    const QImage& charm(const std::shared_ptr<const tessel::RGBAImage>& charm) {
        auto found = charms_.find(charm.get());
        if (found == charms_.end() || found->second.charm.expired()) {
            found = charms_.insert_or_assign(charm.get(), Charm{charm, BuddyWindow::image(*charm)}).first;
        }
        return found->second.image;
    }
    // Keeps the pictures of frames that live, which come round again as the friends sway, and
    // of the charms shown.
    void keep(const std::vector<HangDrawing>& friends) {
        std::erase_if(frames_, [](const auto& entry) { return entry.second.frame.expired(); });
        std::erase_if(charms_, [&](const auto& entry) {
            return std::none_of(friends.begin(), friends.end(),
                                [&](const HangDrawing& f) { return f.charm.get() == entry.first; });
        });
    }

private:
    struct Picture {
        std::weak_ptr<const SpriteImage> frame;
        double scale;
        QImage image;
    };
    struct Charm {
        std::weak_ptr<const tessel::RGBAImage> charm;
        QImage image;
    };
    std::map<const SpriteImage*, Picture> frames_;
    std::map<const tessel::RGBAImage*, Charm> charms_;
};

// The panel's y-down rectangle around an area in its points, in whole points.
QRect onPanel(const desktop::Rect& area, double height) {
    return QRectF(area.x, height - area.maxY(), area.width, area.height).toAlignedRect();
}

// One friend made ready for painting on a y-down painter: its strands as one path with their
// pens, and its pictures. A repaint in bands paints the same friend once a band, so what does
// not depend on the band is made once.
struct ReadyFriend {
    const HangDrawing* drawing;
    QRect strandsBox;  // what its strands can touch, y down
    QRect bodyBox;     // what its charm and body can touch
    QPainterPath strands;
    std::vector<QPen> pens;  // the edge's, then the rope's
    const QImage* charm = nullptr;
    const QImage* frame = nullptr;
};

// The friends that touch the y-down region only (all without one), ready for painting.
std::vector<ReadyFriend> ready(const std::vector<HangDrawing>& friends, double height, double scale,
                               HangPictures& pictures, const QRegion* only = nullptr) {
    auto flip = [height](desktop::Point p) { return QPointF(p.x, height - p.y); };
    std::vector<ReadyFriend> made;
    for (const HangDrawing& f : friends) {
        ReadyFriend r{&f, onPanel(strandsArea(f), height), onPanel(bodyArea(f), height), {}, {}};
        if (only && !only->intersects(r.strandsBox) && !only->intersects(r.bodyBox)) continue;
        for (const auto& strand : f.strands) {
            r.strands.moveTo(flip(strand.start));
            if (strand.ripple.empty()) {
                r.strands.quadTo(flip(strand.control), flip(strand.end));
            } else {
                for (const auto& p : strand.ripple) r.strands.lineTo(flip(p));
            }
        }
        for (const RopeStroke* stroke : {&f.edge, &f.rope}) {
            if (stroke->width > 0 && stroke->color) r.pens.push_back(pen(*stroke));
        }
        if (f.charm) r.charm = &pictures.charm(f.charm);
        if (f.frame) r.frame = &pictures.frame(f, scale);
        made.push_back(std::move(r));
    }
    return made;
}

// A friend's strands, in panel points, y up, onto a painter whose y runs down.
void paintStrands(QPainter& painter, const ReadyFriend& f) {
    painter.setRenderHint(QPainter::Antialiasing);
    for (const QPen& p : f.pens) painter.strokePath(f.strands, p);
}

// A friend's charm and body, turned about the rope's end, in the same points.
void paintBody(QPainter& painter, const ReadyFriend& ready, double height) {
    const HangDrawing& f = *ready.drawing;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(f.top.x, height - f.top.y);
    // Counter-clockwise in y-up points is clockwise on the y-down painter.
    painter.rotate(-f.angle * 180 / std::acos(-1));
    if (ready.charm) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRectF(-f.charmSize.width / 2, 0, f.charmSize.width, f.charmSize.height), *ready.charm);
    }
    if (ready.frame) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, f.smooth);
        if (!ready.frame->isNull()) {
            painter.drawImage(QRectF(-f.size.width / 2, f.charmSize.height, f.size.width, f.size.height), *ready.frame);
        }
    }
    painter.restore();
}

// The friends, ropes under every body, on a painter already clipped to the region.
void paintFriends(QPainter& painter, const std::vector<ReadyFriend>& friends, double height, const QRegion& region,
                  double scale) {
    // A stroke hands its spans to no worker thread, and each band would make its outline again;
    // a body's turned pictures are painted in bands (paintInBands tells why).
    constexpr int whole = 1 << 15;
    painter.save();
    for (const ReadyFriend& f : friends)
        paintEachRectangle(painter, region & f.strandsBox, whole, [&] { paintStrands(painter, f); });
    for (const ReadyFriend& f : friends)
        paintEachRectangle(painter, region & f.bodyBox, bandRows(scale), [&] { paintBody(painter, f, height); });
    painter.restore();
}

// White plus signs 6 points wide, tinted warm.
void paintSparks(QPainter& painter, const std::vector<HangSparks::Shown>& sparks, double height) {
    for (const auto& spark : sparks) {
        painter.save();
        painter.translate(spark.at.x, height - spark.at.y);
        painter.scale(spark.scale, spark.scale);
        const QColor tint = QColor::fromRgbF(1, 0.95f, 0.6f, float(spark.alpha));
        painter.fillRect(QRectF(-1, -3, 2, 6), tint);
        painter.fillRect(QRectF(-3, -1, 6, 2), tint);
        painter.restore();
    }
}


class DesktopHangPanel;

class HangCanvas final : public QWidget {
public:
    HangCanvas(DesktopHangPanel& owner, QWidget* parent) : QWidget(parent), owner_(owner) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DesktopHangPanel& owner_;
};

class DesktopHangPanel final : public HangPanel, public desktop::OverlayWindow {
public:
    DesktopHangPanel(platform::MainQueue& queue, bool hidden)
        : OverlayWindow(Layer::aboveDesktop), queue_(queue), canvas_(new HangCanvas(*this, this)) {
        setInputRects({});
        // Screenshot runs: never mapped, though it draws; a clear window would still show without a
        // compositing manager.
        if (hidden) setAttribute(Qt::WA_DontShowOnScreen);
    }

    void setFrame(const desktop::Rect& frame) override {
        OverlayWindow::setFrame(frame);
        canvas_->setGeometry(rect());
    }
    desktop::Rect frame() const override { return OverlayWindow::frame(); }
    std::optional<WId> windowId() const override {
        return internalWinId() ? std::optional<WId>(internalWinId()) : std::nullopt;
    }
    void setOnTop(bool onTop) override { setLayer(onTop ? Layer::aboveWindows : Layer::aboveDesktop); }
    void orderFront() override {
        if (!QWidget::isVisible()) showWithoutActivating();
        raiseInLayer();
    }
    void orderOut() override { hide(); }
    bool isVisible() const override { return QWidget::isVisible(); }
    void draw(std::vector<HangDrawing> friends) override {
        const double scale = devicePixelRatioF();
        for (HangDrawing& f : friends) f = onPixels(f, scale);
        // A half-screen panel repainted whole at 30 Hz costs the X server and the compositor
        // far more than the few friends on it.
        QRegion dirty;
        for (const desktop::Rect& area : repaintAreas(friends_, friends)) dirty += onPanel(area, frame().height);
        friends_ = std::move(friends);
        if (dirty.isEmpty()) return;
        pictures_.keep(friends_);
        repaintDirectly(dirty);
    }
    void sparkle(desktop::Point at) override {
        static std::mt19937 random{std::random_device{}()};
        sparks_.add(at, queue_.clock().uptime(), [] { return std::uniform_real_distribution<double>(0, 1)(random); });
        repaintDirectly(rect());
        if (sparkTimer_.pending()) return;
        // Repaints while sparks fly; the friends' own timer may be stopped.
        sparkTimer_ = queue_.every(1.0 / 30, 1.0 / 300, [this] {
            repaintDirectly(rect());
            if (!sparks_.prune(queue_.clock().uptime())) sparkTimer_.cancel();
        });
    }
    QImage render(double scale) const override {
        const desktop::Rect area = frame();
        QImage picture(std::max(1, int(std::ceil(area.width * scale))), std::max(1, int(std::ceil(area.height * scale))),
                       QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.scale(scale, scale);
        HangPictures pictures;
        const std::vector<ReadyFriend> friends = ready(friends_, area.height, scale, pictures);
        for (const ReadyFriend& f : friends) paintStrands(painter, f);
        for (const ReadyFriend& f : friends) paintBody(painter, f, area.height);
        paintSparks(painter, sparks_.at(queue_.clock().uptime()), area.height);
        return picture;
    }

    void paintOn(QPainter& painter, const QRegion& region) {
        const double height = frame().height, scale = devicePixelRatioF();
        const std::vector<ReadyFriend> friends = ready(friends_, height, scale, pictures_, &region);
        paintFriends(painter, friends, height, region, scale);
        paintSparks(painter, sparks_.at(queue_.clock().uptime()), frame().height);
    }

protected:
    void drawContent(QPainter& painter, const QRegion& dirty) override { paintOn(painter, dirty); }

private:
    platform::MainQueue& queue_;
    HangCanvas* canvas_;
    HangSparks sparks_;
    platform::Cancellable sparkTimer_;
    std::vector<HangDrawing> friends_;
    HangPictures pictures_;
};

void HangCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    owner_.paintOn(painter, event->region());
}

}  // namespace

desktop::Point onPixels(desktop::Point p, double scale) {
    return {std::round(p.x * scale) / scale, std::round(p.y * scale) / scale};
}

HangDrawing onPixels(const HangDrawing& drawing, double scale) {
    HangDrawing snapped = drawing;
    const auto snap = [scale](desktop::Point& p) { p = onPixels(p, scale); };
    snap(snapped.top);
    for (auto& strand : snapped.strands) {
        snap(strand.start);
        snap(strand.control);
        snap(strand.end);
        for (desktop::Point& p : strand.ripple) snap(p);
    }
    snapped.angle = turnOnPixels(drawing.angle, drawing.size, drawing.charmSize, scale);
    return snapped;
}

double turnOnPixels(double angle, desktop::Size size, desktop::Size charmSize, double scale) {
    const double reach = std::hypot(std::max(size.width, charmSize.width) / 2, charmSize.height + size.height);
    if (!(reach > 0)) return angle;
    const double step = 1.0 / (reach * scale);
    return std::round(angle / step) * step;
}

namespace {

// The box around the points taken, grown by a margin on every side.
struct Bounds {
    double left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
    void take(desktop::Point p) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    desktop::Rect grown(double margin) const {
        return {left - margin, bottom - margin, right - left + 2 * margin, top - bottom + 2 * margin};
    }
};

desktop::Rect united(const desktop::Rect& a, const desktop::Rect& b) {
    Bounds both;
    for (const desktop::Rect& r : {a, b}) {
        both.take(r.origin());
        both.take({r.maxX(), r.maxY()});
    }
    return both.grown(0);
}

}  // namespace

desktop::Rect strandsArea(const HangDrawing& f) {
    Bounds bounds;
    bounds.take(f.top);
    // A quadratic curve stays inside the triangle of its ends and its control point.
    for (const auto& strand : f.strands) {
        for (desktop::Point p : {strand.start, strand.control, strand.end}) bounds.take(p);
        for (desktop::Point p : strand.ripple) bounds.take(p);
    }
    // Miter joins reach out up to the stroke's width; antialiasing one pixel more, and a margin.
    return bounds.grown(std::max(f.rope.width, f.edge.width) + 2);
}

desktop::Rect bodyArea(const HangDrawing& f) {
    // The charm and the body hang below the rope's end, turned counter-clockwise by the angle.
    const double half = std::max(f.size.width, f.charmSize.width) / 2;
    const double length = f.charmSize.height + f.size.height;
    const double cs = std::cos(f.angle), sn = std::sin(f.angle);
    Bounds bounds;
    for (double x : {-half, half}) {
        for (double y : {0.0, -length}) bounds.take({f.top.x + cs * x - sn * y, f.top.y + sn * x + cs * y});
    }
    return bounds.grown(1);
}

desktop::Rect touchedArea(const HangDrawing& f) { return united(strandsArea(f), bodyArea(f)); }

std::vector<desktop::Rect> repaintAreas(const std::vector<HangDrawing>& before, const std::vector<HangDrawing>& after) {
    std::vector<desktop::Rect> areas;
    const bool same = before.size() == after.size();
    for (std::size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
        if (same && before[i] == after[i]) continue;
        if (i >= after.size()) {
            areas.push_back(touchedArea(before[i]));
        } else if (i >= before.size()) {
            areas.push_back(touchedArea(after[i]));
        } else {
            // One rectangle over where it was and where it is: a sway of a pixel or two overlaps
            // itself, and each rectangle of a repaint costs a request of its own on its way to the
            // screen and a cut of the panel's clip.
            areas.push_back(united(touchedArea(before[i]), touchedArea(after[i])));
        }
    }
    return areas;
}

std::unique_ptr<HangPanel> HangPanel::onDesktop(platform::MainQueue& queue, bool hidden) {
    return std::make_unique<DesktopHangPanel>(queue, hidden);
}

}  // namespace kettlemoor
