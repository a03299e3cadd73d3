#include "Kettlemoor/App/BuddyFrames/BuddyWindow.hpp"

#include <algorithm>
#include <cmath>

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include "Desktop/Screens.hpp"
#include "Kettlemoor/App/Buddy/CursorBuddy.hpp"
#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/UI/Components/SpriteView.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace {

QColor rgb(double r, double g, double b, double a = 1) { return QColor::fromRgbF(float(r), float(g), float(b), float(a)); }

// Content points (origin bottom left, y up) to the widget's pixels for a panel of that height.
QTransform flipped(double height) { return QTransform(1, 0, 0, -1, 0, height); }

QTransform qtTransform(const desktop::AffineTransform& t) { return QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty); }

QRectF qtRect(const desktop::Rect& r) { return QRectF(r.x, r.y, r.width, r.height); }

}  // namespace

class BuddyWindow::Panel final : public desktop::OverlayWindow {
public:
    explicit Panel(BuddyWindow& owner) : OverlayWindow(Layer::aboveAll), owner_(owner) {
        setSizeSlack(true);
        // The clicks go to the buddy's click panel, an input-only window the compositor never
        // redraws: this one's shape is set once and never changes while it moves.
        setInputRects({});
        // Screenshot runs: never mapped, though it draws; a clear window would still show without a
        // compositing manager.
        if (CursorBuddy::qaHidden) setAttribute(Qt::WA_DontShowOnScreen);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        drawContent(p, event->region());
    }

    void drawContent(QPainter& p, const QRegion&) override {
        const BuddyDrawing& d = owner_.drawing_;
        const desktop::Rect& shown = owner_.shown_;
        const QTransform toWidget = QTransform::fromTranslate(-shown.x, -shown.y) * flipped(contentHeight());

        if (d.linesOpacity > 0) {
            p.setTransform(toWidget);
            p.setOpacity(d.linesOpacity);
            p.setPen(QPen(rgb(0.55, 0.55, 0.55, 0.9), d.lineWidth, Qt::SolidLine, Qt::RoundCap));
            for (const auto& stroke : d.lines) p.drawLine(QPointF(stroke.from.x, stroke.from.y), QPointF(stroke.to.x, stroke.to.y));
            p.setOpacity(1);
        }

        if (!owner_.pictures_.empty()) {
            const QImage& picture = owner_.pictures_[std::size_t(owner_.index_) % owner_.pictures_.size()];
            const desktop::Rect& s = d.sprite;
            // The picture's top row goes to the top of the box, which is the larger y here.
            const QTransform upright(1, 0, 0, -1, 0, 2 * s.y + s.height);
            p.setTransform(upright * qtTransform(d.turn) * toWidget);
            p.setRenderHint(QPainter::SmoothPixmapTransform, owner_.smooth_);
            p.drawImage(qtRect(s), picture);
        }

        if (d.deskShown) {
            p.setTransform(toWidget);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(rgb(0.78, 0.42, 0.52), d.deskLineWidth));
            p.setBrush(rgb(0.98, 0.66, 0.74));
            p.drawRoundedRect(qtRect(d.desk), 2, 2);
            p.setPen(QPen(rgb(0.35, 0.45, 0.75), d.deskLineWidth));
            p.setBrush(Qt::white);
            p.drawRect(qtRect(d.book));
            p.drawLine(QPointF(d.book.midX(), d.book.minY()), QPointF(d.book.midX(), d.book.maxY()));
        }

        if (owner_.marks_) {
            p.resetTransform();
            owner_.marks_->paint(p, owner_.queue_.clock().uptime());
        }
    }

private:
    BuddyWindow& owner_;
};

// A click-through panel that shows one picture stretched over an inner rectangle, turned about
// its centre.
class BuddyWindow::PicturePanel final : public desktop::OverlayWindow {
public:
    PicturePanel() : OverlayWindow(Layer::aboveAll) { setInputRects({}); }

    void show(const tessel::RGBAImage* picture, const desktop::Rect& frame, const desktop::Rect& inside, double angle,
              double alpha, bool smooth) {
        setFrame(frame);
        if (picture) picture_ = image(*picture);
        inside_ = inside;
        angle_ = angle;
        alpha_ = alpha;
        smooth_ = smooth;
        update();
        if (!isVisible()) showWithoutActivating();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (picture_.isNull()) return;
        QPainter p(this);
        p.setOpacity(alpha_);
        p.setRenderHint(QPainter::SmoothPixmapTransform, smooth_);
        const QRectF r(inside_.x, height() - inside_.maxY(), inside_.width, inside_.height);
        p.translate(r.center());
        p.rotate(-angle_ * 180 / M_PI);  // counter-clockwise on screen
        p.translate(-r.center());
        p.drawImage(r, picture_);
    }

private:
    QImage picture_;
    desktop::Rect inside_;
    double angle_ = 0;
    double alpha_ = 1;
    bool smooth_ = false;
};

BuddyWindow::BuddyWindow(platform::MainQueue& queue) : queue_(queue) {}

BuddyWindow::~BuddyWindow() = default;

void BuddyWindow::make(std::function<void(const HotspotPanel::MouseEvent&)> onMouse) {
    panel_ = std::make_unique<Panel>(*this);
    marks_ = std::make_unique<MarkLayer>(queue_, desktop::Rect{});
    hot_.onMouse = std::move(onMouse);
}

// The marks float over the whole panel, which may reach past the drawing's window.
desktop::Rect BuddyWindow::markBounds() const { return {0, 0, double(panel_->width()), panel_->contentHeight()}; }

bool BuddyWindow::visible() const { return panel_ && panel_->isVisible(); }

void BuddyWindow::orderFront() {
    if (!panel_) return;
    panel_->showWithoutActivating();
    panel_->raiseInLayer();
}

void BuddyWindow::orderOut() {
    if (panel_) panel_->hide();
}

desktop::Rect BuddyWindow::frame() const { return panel_ ? drawing_.window : desktop::Rect{}; }

bool BuddyWindow::marking() const { return marks_ && !marks_->marks().empty(); }

void BuddyWindow::draw(const BuddyDrawing& drawing) {
    if (!panel_) return;
    if (drawing == drawing_ && !marking()) return;
    // Everything but the window's place is drawn in its own points: a buddy that only moves
    // needs no new pixels.
    BuddyDrawing moved = drawing_;
    moved.window = drawing.window;
    const QSize room = panel_->size();
    const desktop::Rect before = shown_;
    drawing_ = drawing;
    place(marking());
    if (!marking() && moved == drawing && shown_ == before && panel_->size() == room) return;
    if (marks_) marks_->setBounds(markBounds());
    repaint(before.size());
}

// Every frame the server and the compositor redraw the panel's whole area, where it was and where
// it goes; it covers only what the drawing paints, or the whole window while marks float over it.
// The part shown starts at whole points, so the sprite's pixels land where they would in the
// whole window.
void BuddyWindow::place(bool whole) {
    const desktop::Rect& w = drawing_.window;
    shown_ = whole ? desktop::Rect{0, 0, w.width, w.height} : drawing_.painted();
    panel_->setFrame({w.x + shown_.x, w.y + shown_.y, shown_.width, shown_.height});
}

void BuddyWindow::repaint(desktop::Size before) {
    if (marking()) {
        panel_->repaintDirectly(panel_->rect());
        return;
    }
    // The panel may be larger than the drawing; only what the drawing covers, now and before,
    // needs new pixels.
    const double width = std::max(before.width, shown_.width);
    const double height = std::max(before.height, shown_.height);
    const double top = std::floor(panel_->contentHeight() - height);
    panel_->repaintDirectly(QRect(0, int(top), int(std::ceil(width)), int(std::ceil(height)) + 1));
}

void BuddyWindow::setFrames(const SpriteFrames& frames, bool smooth) {
    frames_ = frames;
    smooth_ = smooth;
    index_ = 0;
    pictures_.clear();
    const double scale = backingScale();
    // A buddy that turns or changes its gait comes back to lists it showed before: their
    // pictures are made once while the frames live.
    std::erase_if(made_, [](const auto& entry) { return entry.second.frame.expired(); });
    for (const auto& frame : frames_) {
        auto found = made_.find(frame.get());
        if (found == made_.end() || found->second.frame.expired() || found->second.scale != scale ||
            found->second.smooth != smooth) {
            Made picture{frame, scale, smooth, SpriteView::bitmap(*frame, scale, Appearance::light, smooth)};
            found = made_.insert_or_assign(frame.get(), std::move(picture)).first;
        }
        pictures_.push_back(found->second.image);
    }
    if (panel_) repaint(shown_.size());
}

void BuddyWindow::showFrame(int n) {
    if (pictures_.empty()) return;
    const int index = n % static_cast<int>(pictures_.size());
    if (index == index_) return;
    index_ = index;
    if (panel_) repaint(shown_.size());
}

double BuddyWindow::backingScale() const { return panel_ ? panel_->devicePixelRatioF() : 2; }

void BuddyWindow::mark(std::string_view text, MarkColor color, const desktop::Rect& over, bool still, double scale) {
    if (!marks_) return;
    if (panel_ && !marking()) {
        place(true);
        marks_->setBounds(markBounds());
    }
    FriendMark::pop(text, color, over, *marks_, still, scale);
    if (panel_) panel_->repaintDirectly(panel_->rect());
}

void BuddyWindow::clearMarks() {
    if (!panel_) return;
    marks_ = std::make_unique<MarkLayer>(queue_, markBounds());
    panel_->repaintDirectly(panel_->rect());
}

// The click panel sits right above the painted one: whatever covers the buddy covers its clicks.
void BuddyWindow::placeClicks(const desktop::Rect& frame, const HotspotShape& shape) {
    std::optional<WId> above;
    if (panel_ && panel_->internalWinId()) above = panel_->internalWinId();
    hot_.place(frame, shape, 3, above);
}

void BuddyWindow::hideClicks() {
    hot_.hide();
}

void BuddyWindow::popMenu(desktop::Point at, std::function<void()> rest) {
    const desktop::Point local = desktop::Screens::shared().space().toDesktop(at);
    FriendMenu::pop({FriendMenu::item(tessel::L("커서 친구 쉬게 하기"), false, std::move(rest))},
                    QPoint(static_cast<int>(local.x), static_cast<int>(local.y)));
}

void BuddyWindow::showButterfly(const desktop::Rect& frame, const tessel::RGBAImage* wing) {
    if (!butterfly_) butterfly_ = std::make_unique<PicturePanel>();
    butterfly_->show(wing, frame, {0, 0, frame.width, frame.height}, 0, 1, false);
}

void BuddyWindow::hideButterfly() {
    if (butterfly_) butterfly_->hide();
}

void BuddyWindow::showProp(const tessel::RGBAImage* picture, const desktop::Rect& panel, const desktop::Rect& inside,
                           double angle, double alpha, bool smooth) {
    if (!prop_) prop_ = std::make_unique<PicturePanel>();
    prop_->show(picture, panel, inside, angle, alpha, smooth);
}

void BuddyWindow::hideProp() {
    if (prop_) prop_->hide();
}

bool BuddyWindow::propVisible() const { return prop_ && prop_->isVisible(); }

QWidget* BuddyWindow::view() { return panel_.get(); }

QImage BuddyWindow::image(const tessel::RGBAImage& picture) {
    QImage copy(picture.bytes.data(), picture.width, picture.height, picture.width * 4,
                QImage::Format_RGBA8888_Premultiplied);
    return copy.copy();
}

}  // namespace kettlemoor
