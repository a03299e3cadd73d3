#include "Kettlemoor/App/Meadow/MeadowWindow.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "Desktop/Windows/OverlayWindow.hpp"
#include "Desktop/Screens.hpp"
#include "Kettlemoor/App/Kit/BandedPaint.hpp"
#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/App/Kit/IdleBob.hpp"
#include "Kettlemoor/App/Kit/InkedPixels.hpp"
#include "Kettlemoor/App/Meadow/MeadowFriends.hpp"
#include "Kettlemoor/UI/Components/SpriteView.hpp"

namespace kettlemoor {

namespace {

constexpr double animationStep = 1.0 / 15;

desktop::OverlayWindow::Layer layerFor(int level) {
    return level >= 3 ? desktop::OverlayWindow::Layer::aboveWindows : desktop::OverlayWindow::Layer::aboveDesktop;
}

QTransform qtTransform(const desktop::AffineTransform& t) { return QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty); }

}  // namespace

class MeadowWindow::Panel final : public desktop::OverlayWindow {
public:
    Panel(MeadowWindow& owner, int level) : OverlayWindow(layerFor(level)), owner_(owner) {
        setInputRects({});
        // Screenshot runs: never mapped, though it draws; a clear window would still show without a
        // compositing manager.
        if (MeadowFriends::qaHidden) setAttribute(Qt::WA_DontShowOnScreen);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        drawContent(p, event->region());
    }

    void drawContent(QPainter& p, const QRegion& region) override {
        // Each friend in the repaint is placed once, not once per band.
        std::vector<std::pair<std::size_t, QTransform>> placed;
        for (std::size_t i = 0; i < owner_.sprites_.size(); ++i)
            if (region.intersects(owner_.areas_[i])) placed.emplace_back(i, onWidget(owner_.sprites_[i], owner_.lifts_[i]));
        paintInBands(p, region, devicePixelRatioF(), [&](const QRegion& band) { paintFriends(p, band, placed); });
        if (owner_.marks_) owner_.marks_->paint(p, owner_.queue_.clock().uptime());
    }

    // The rope and the friends that touch the band.
    void paintFriends(QPainter& p, const QRegion& band, const std::vector<std::pair<std::size_t, QTransform>>& placed) {
        const QTransform toWidget(1, 0, 0, -1, 0, contentHeight());
        const auto rope = [&](bool front) {
            if (!owner_.rope_ || owner_.rope_->front != front || !band.intersects(touched(owner_.rope_))) return;
            const MeadowRopeCurve& r = *owner_.rope_;
            QPainterPath path(QPointF(r.from.x, r.from.y));
            path.quadTo(QPointF(r.control.x, r.control.y), QPointF(r.to.x, r.to.y));
            p.setTransform(toWidget);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor::fromRgbF(0.95f, 0.5f, 0.35f), 2.5, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
        };
        rope(false);
        for (const auto& [i, transform] : placed) {
            const MeadowSprite& s = owner_.sprites_[i];
            if (!band.intersects(owner_.areas_[i])) continue;
            p.setTransform(transform);
            p.setRenderHint(QPainter::SmoothPixmapTransform, s.smooth);
            p.drawImage(imageBox(s), owner_.picture(s).image);
        }
        rope(true);
    }

public:
    static QRectF imageBox(const MeadowSprite& s) { return {0, 0, double(s.image->width()), double(s.image->height())}; }
    // From the sprite's image, lifted by its bob, to the widget's y-down points.
    QTransform onWidget(const MeadowSprite& s, double lift) const {
        const double w = s.image->width(), h = s.image->height();
        // The image's top row goes up; the sprite transform is measured from its bottom centre.
        const QTransform upright(1, 0, 0, -1, 0, h);
        const QTransform place = QTransform::fromTranslate(s.position.x, s.position.y + lift);
        return upright * QTransform::fromTranslate(-w / 2, 0) * qtTransform(s.transform) * place *
               QTransform(1, 0, 0, -1, 0, contentHeight());
    }
    // What a friend's inked part of its image covers, its whole bob included.
    QRect touched(const MeadowSprite& s, const QRectF& inked) const {
        if (inked.isEmpty()) return {};
        QRectF box = onWidget(s, 0).mapRect(inked);
        if (s.bob) box |= onWidget(s, IdleBob::height).mapRect(inked);
        return box.toAlignedRect().adjusted(-1, -1, 1, 1);
    }
    QRect touched(const std::optional<MeadowRopeCurve>& rope) const {
        if (!rope) return {};
        // A quadratic curve stays inside the triangle of its ends and its control point.
        const QPolygonF ends({{rope->from.x, rope->from.y}, {rope->control.x, rope->control.y}, {rope->to.x, rope->to.y}});
        return QTransform(1, 0, 0, -1, 0, contentHeight()).map(ends).boundingRect().toAlignedRect().adjusted(-3, -3, 3, 3);
    }

private:
    MeadowWindow& owner_;
};

MeadowWindow::MeadowWindow(platform::MainQueue& queue) : queue_(queue) {}

MeadowWindow::~MeadowWindow() = default;

void MeadowWindow::show(const desktop::Rect& frame, int level) {
    if (!panel_) {
        level_ = level;
        panel_ = std::make_unique<Panel>(*this, level);
        marks_ = std::make_unique<MarkLayer>(queue_, desktop::Rect{0, 0, frame.width, frame.height});
    }
    setLevel(level);
    panel_->setFrame(frame);
    marks_->setBounds({0, 0, frame.width, frame.height});
    panel_->showWithoutActivating();
    panel_->raiseInLayer();
    pictures_.clear();
    areas_.clear();
    for (const MeadowSprite& s : sprites_) areas_.push_back(area(s));
}

void MeadowWindow::setLevel(int level) {
    level_ = level;
    if (panel_) panel_->setLayer(layerFor(level));
}

void MeadowWindow::orderOut() {
    nextStep_.cancel();
    if (panel_) panel_->hide();
}

bool MeadowWindow::visible() const { return panel_ && panel_->isVisible(); }

desktop::Rect MeadowWindow::frame() const { return panel_ ? panel_->frame() : desktop::Rect{}; }

double MeadowWindow::backingScale() const { return panel_ ? panel_->devicePixelRatioF() : 2; }

const MeadowWindow::Picture& MeadowWindow::picture(const MeadowSprite& sprite) {
    auto found = pictures_.find(sprite.image.get());
    if (found == pictures_.end() || found->second.frame.expired()) {
        QImage image = SpriteView::bitmap(*sprite.image, backingScale(), Appearance::light, sprite.smooth);
        // The image's box in points holds the picture's pixels stretched over it.
        const QRect inked = inkedPixels(image);
        const double kx = image.isNull() ? 1 : sprite.image->width() / image.width();
        const double ky = image.isNull() ? 1 : sprite.image->height() / image.height();
        const QRectF box(inked.x() * kx, inked.y() * ky, inked.width() * kx, inked.height() * ky);
        found = pictures_.insert_or_assign(sprite.image.get(), Picture{sprite.image, std::move(image), box}).first;
    }
    return found->second;
}

// Clear pixels look the same wherever they land: only the inked part of a picture is painted again.
QRect MeadowWindow::area(const MeadowSprite& sprite) {
    return panel_ ? panel_->touched(sprite, picture(sprite).inked) : QRect();
}

// The bob of each sprite at a moment, on whole pixels: the strip is painted again only when one
// of them lands on another row.
std::vector<double> MeadowWindow::liftsAt(double t) const {
    const double k = backingScale();
    std::vector<double> lifts;
    lifts.reserve(sprites_.size());
    for (const MeadowSprite& s : sprites_) lifts.push_back(s.bob ? IdleBob::onPixels(t, s.phase, k) : 0);
    return lifts;
}

void MeadowWindow::draw(const std::vector<MeadowSprite>& sprites, const std::optional<MeadowRopeCurve>& rope) {
    // A friend that walks on by less than a pixel shows the same pixels.
    std::vector<MeadowSprite> placed = sprites;
    const double k = backingScale();
    for (MeadowSprite& s : placed) s.position = {std::round(s.position.x * k) / k, std::round(s.position.y * k) / k};
    if (placed == sprites_ && rope == rope_) return;
    // A walk's frames come round again: their pictures are kept while the frames live.
    std::erase_if(pictures_, [](const auto& entry) { return entry.second.frame.expired(); });
    std::vector<QRect> areas;
    areas.reserve(placed.size());
    const bool same = placed.size() == sprites_.size();
    for (std::size_t i = 0; i < placed.size(); ++i) areas.push_back(same && placed[i] == sprites_[i] ? areas_[i] : area(placed[i]));
    QRegion dirty;
    if (panel_) {
        for (std::size_t i = 0; i < std::max(placed.size(), sprites_.size()); ++i) {
            if (same && placed[i] == sprites_[i]) continue;
            if (i < sprites_.size()) dirty += areas_[i];
            if (i < placed.size()) dirty += areas[i];
        }
        if (rope != rope_) {
            dirty += panel_->touched(rope_);
            dirty += panel_->touched(rope);
        }
    }
    sprites_ = std::move(placed);
    areas_ = std::move(areas);
    rope_ = rope;
    lifts_.resize(sprites_.size());
    repaint(dirty);
    drawnAt_ = queue_.clock().uptime();
    animate();
}

// The strip spans the screen's width: only the friends that changed, or whose bob reached
// another row, are painted again, and the paths of the marks while they float.
void MeadowWindow::repaint(QRegion dirty) {
    if (!panel_) return;
    const std::vector<double> lifts = liftsAt(queue_.clock().uptime());
    for (std::size_t i = 0; i < sprites_.size(); ++i) {
        if (lifts[i] != lifts_[i]) dirty += areas_[i];
    }
    lifts_ = lifts;
    // The marks float and fade where they are, and leave pixels where they were when last painted.
    const QRegion marked = marks_ ? marks_->area() : QRegion();
    dirty += marked + marked_;
    marked_ = marked;
    if (!dirty.isEmpty()) panel_->repaintDirectly(dirty);
}

// The animation runs on the uptime's steps of 1/15 s, and wakes only on a step at which a picture
// is due: every step while marks float, else the first step at which a bobbing friend reaches
// another row. While the scene itself draws faster than the steps (a walk, a hop), each bob step
// rides along with its next picture instead of costing a repaint of its own.
double MeadowWindow::nextPicture(double t) const {
    constexpr double fuzz = 1e-3;  // a time a hair before a step counts as that step
    if ((marks_ && !marks_->marks().empty()) || !marked_.isEmpty())
        return (std::floor(t / animationStep + fuzz) + 1) * animationStep;
    double due = liftsAt(t) != lifts_ ? t : std::numeric_limits<double>::infinity();
    const double k = backingScale();
    for (const MeadowSprite& s : sprites_)
        if (s.bob) due = std::min(due, IdleBob::nextStep(t, s.phase, k));
    if (std::isinf(due)) return due;
    return std::ceil(std::max(due, drawnAt_ + animationStep) / animationStep - fuzz) * animationStep;
}

void MeadowWindow::animate() {
    const double t = queue_.clock().uptime();
    const double at = visible() ? nextPicture(t) : std::numeric_limits<double>::infinity();
    if (std::isinf(at)) {
        nextStep_.cancel();
        return;
    }
    if (nextStep_.pending() && at == wakeAt_) return;
    wakeAt_ = at;
    nextStep_ = queue_.after(std::max(at - t, 0.0), [this] {
        repaint({});
        animate();
    });
}

void MeadowWindow::mark(std::string_view text, MarkColor color, const desktop::Rect& over, bool still, double scale) {
    if (!marks_) return;
    FriendMark::pop(text, color, over, *marks_, still, scale);
    repaint({});
    animate();
}

void MeadowWindow::clearMarks() {
    if (!marks_) return;
    marks_ = std::make_unique<MarkLayer>(queue_, marks_->bounds());
    repaint({});
}

void MeadowWindow::placeClicks(std::size_t key, const desktop::Rect& frame, const HotspotShape& shape, int level) {
    auto& panel = clicks_[key];
    if (!panel) {
        panel = std::make_unique<HotspotPanel>();
        panel->onMouse = [this, key](const HotspotPanel::MouseEvent& event) {
            if (onMouse) onMouse(key, event);
        };
    }
    std::optional<WId> above;
    if (panel_ && panel_->internalWinId()) above = panel_->internalWinId();
    panel->place(frame, shape, level, above);
}

void MeadowWindow::hideClicks(std::size_t key) {
    if (const auto found = clicks_.find(key); found != clicks_.end()) found->second->hide();
}

void MeadowWindow::popMenu(std::size_t, const std::vector<MeadowMenuItem>& items, desktop::Point at) {
    std::vector<QAction*> actions;
    for (const auto& item : items) actions.push_back(FriendMenu::item(item.title, item.checked, item.run));
    const desktop::Point local = desktop::Screens::shared().space().toDesktop(at);
    FriendMenu::pop(actions, QPoint(static_cast<int>(local.x), static_cast<int>(local.y)));
}

QWidget* MeadowWindow::clicksWindow(std::size_t key) const {
    const auto found = clicks_.find(key);
    return found == clicks_.end() ? nullptr : panel_.get();
}

QWidget* MeadowWindow::view() { return panel_.get(); }

}  // namespace kettlemoor
