/*
 * Shows one picture and its floating marks in a small overlay window of its own, and hands mouse
 * events on it to a handler. A GamePiece owns a GamePanel, whose GameView passes paint events to
 * GamePiece::paint() and mouse events to the panel's onMouse. Art is stored and drawn at the next
 * paint; its coordinates run upwards from the panel's bottom, and paint() turns them into the
 * widget's downward ones. slide() and mark() keep repainting by themselves, and hide() stops both.
 */
#include "Kettlemoor/App/ClickGames/GamePiece.hpp"

#include <cmath>

#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include "Desktop/Screens.hpp"
#include "Kettlemoor/App/ClickGames/GameDesk.hpp"

namespace kettlemoor {

namespace {
using MouseType = HotspotPanel::MouseEvent::Type;

// Seconds between repaints while a mark floats.
constexpr double kMarkFrame = 1.0 / 30;
}  // namespace

GameView::GameView(GamePiece& piece, GamePanel& panel) : QWidget(&panel), piece_(piece), panel_(panel) {}

void GameView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    piece_.paint(painter);
}

bool GameView::event(QEvent* e) {
    if (!panel_.onMouse) return QWidget::event(e);
    HotspotPanel::MouseEvent m;
    switch (e->type()) {
        case QEvent::MouseButtonPress:
        // Qt sends a double click event in place of the second quick press. Taking it as a normal
        // press keeps each leftUp paired with a leftDown.
        case QEvent::MouseButtonDblClick: {
            const auto button = static_cast<QMouseEvent*>(e)->button();
            if (button != Qt::LeftButton && button != Qt::RightButton) return QWidget::event(e);
            m.type = button == Qt::LeftButton ? MouseType::leftDown : MouseType::rightDown;
            break;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) return QWidget::event(e);
            m.type = MouseType::leftUp;
            break;
        case QEvent::MouseMove:
            // Asks buttons(), the buttons held down, because button() names none for a move. Moves
            // without the left button are no drag.
            if (!(static_cast<QMouseEvent*>(e)->buttons() & Qt::LeftButton)) return QWidget::event(e);
            m.type = MouseType::leftDragged;
            break;
        default: return QWidget::event(e);
    }
    auto* mouse = static_cast<QMouseEvent*>(e);
    m.control = mouse->modifiers() & Qt::ControlModifier;
    // Stamped with the queue's clock, the one GameDesk::uptime() reads, so event times and tick
    // times can be compared.
    m.time = piece_.queue_.clock().uptime();
    const QPointF where = mouse->globalPosition();
    m.location = desktop::Screens::shared().space().toGlobal(desktop::Point{where.x(), where.y()});
    panel_.onMouse(m);
    return true;
}

// The view is a child widget of the panel, so Qt deletes it along with the panel.
GamePanel::GamePanel(GamePiece& piece) : OverlayWindow(Layer::aboveWindows), view_(new GameView(piece, *this)) {}

void GamePanel::resizeEvent(QResizeEvent* event) {
    OverlayWindow::resizeEvent(event);
    view_->setGeometry(rect());
}

GamePiece::GamePiece(platform::MainQueue& queue, OnMouse onMouse)
    : queue_(queue), panel_(std::make_unique<GamePanel>(*this)),
      marks_(std::make_unique<MarkLayer>(queue, desktop::Rect{})) {
    // The handler decides about input: with one, the whole panel takes the mouse; without one, the
    // list of input areas is empty. The marks start with empty bounds until the first setFrame().
    if (onMouse) {
        panel_->onMouse = std::move(onMouse);
        panel_->setInputEverywhere();
    } else {
        panel_->setInputRects({});
    }
}

// The animation has no parent and is deleted by hand. This runs before the members go, so it
// cannot call into a panel that no longer exists.
GamePiece::~GamePiece() { delete slide_; }

void GamePiece::setArt(PieceArt art) {
    art_ = std::move(art);
    panel_->view().update();
}

void GamePiece::setFrame(const desktop::Rect& frame) {
    // Games set the frame on every tick, so an unchanged one costs nothing. The marks' bounds are
    // relative to the panel and start at 0, 0.
    if (panel_->frame() == frame) return;
    panel_->setFrame(frame);
    marks_->setBounds({0, 0, frame.width, frame.height});
}

void GamePiece::show() {
    if (!panel_->isVisible()) panel_->showWithoutActivating();
}

void GamePiece::raise() { panel_->raiseInLayer(); }

void GamePiece::hide() {
    if (slide_) slide_->stop();
    markTimer_.cancel();
    panel_->hide();
}

bool GamePiece::visible() const { return panel_->isVisible(); }

double GamePiece::backingScale() const { return panel_->devicePixelRatioF(); }

void GamePiece::slide(double y, std::optional<double> from, double seconds, bool still) {
    if (slide_) slide_->stop();
    // The final position is set first, so a slide without a start, without a duration or with
    // reduced motion simply ends up there. A running slide was stopped above and cannot overwrite
    // it.
    art_.position = {panel_->frame().width / 2, y};
    panel_->view().update();
    if (!from || !(seconds > 0) || still) return;
    // Made and connected once, then reused by later slides, so a value change is handled a single
    // time.
    if (!slide_) {
        slide_ = new QVariantAnimation();
        slide_->setEasingCurve(QEasingCurve::OutQuad);
        QObject::connect(slide_, &QVariantAnimation::valueChanged, panel_.get(), [this](const QVariant& value) {
            art_.position.y = value.toDouble();
            panel_->view().update();
        });
    }
    // Back to the start before any paint can happen, since update() only schedules one; the piece
    // does not flash at its end position.
    art_.position.y = *from;
    slide_->setStartValue(*from);
    slide_->setEndValue(y);
    slide_->setDuration(static_cast<int>(std::lround(seconds * 1000)));
    slide_->start();
}

bool GamePiece::sliding() const { return slide_ && slide_->state() == QAbstractAnimation::Running; }

void GamePiece::mark(std::string_view text, MarkColor color, const desktop::Rect& over, bool still) {
    FriendMark::pop(text, color, over, *marks_, still, backingScale());
    panel_->view().update();
    // Repaints while a mark floats; the game's own tick may be asleep.
    if (markTimer_.pending()) return;
    markTimer_ = queue_.every(kMarkFrame, kMarkFrame / 10, [this] {
        // The repaint is requested before the test, so the panel is painted once more after the
        // last mark has gone.
        panel_->view().update();
        if (marks_->marks().empty()) markTimer_.cancel();
    });
}

void GamePiece::paint(QPainter& painter) const {
    const double height = panel_->frame().height;
    // Turns y into height - y: in a panel 80 high, y = 10 lands on row 70.
    const QTransform toWidget(1, 0, 0, -1, 0, height);
    if (!art_.image.isNull() && art_.size.width > 0 && art_.size.height > 0) {
        const double w = art_.size.width, h = art_.size.height;
        // The anchor lies at the origin of this box, so turning and mirroring happen around it. A
        // size of 20 x 20 with anchor (0.5, 0.5) gives a box from -10 to 10.
        const QRectF box(-art_.anchor.x * w, -art_.anchor.y * h, w, h);
        // The image's top row goes to the top of the box, which is the larger y here.
        const QTransform upright(1, 0, 0, -1, 0, 2 * box.y() + h);
        QTransform place;
        place.translate(art_.position.x, art_.position.y);
        place.rotateRadians(art_.rotation);
        if (art_.mirrored) place.scale(-1, 1);
        // Qt applies the factors from left to right: first the image is set upright in its box,
        // then mirrored, turned and moved into place, and last flipped into widget coordinates.
        painter.setTransform(upright * place * toWidget);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, art_.smooth);
        painter.drawImage(box, art_.image);
    }
    // Marks are drawn over the art without its transform, so they neither turn nor mirror with it.
    painter.resetTransform();
    marks_->paint(painter, queue_.clock().uptime());
}

QImage GamePiece::grab() const {
    const desktop::Rect f = panel_->frame();
    // At least one pixel each way, because a painter cannot open an empty image.
    QImage picture(std::max(1, static_cast<int>(std::ceil(f.width))), std::max(1, static_cast<int>(std::ceil(f.height))),
                   QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    paint(painter);
    return picture;
}

// A left press with Control held counts as a right click. The answer is true even when no menu
// hook is set, so the caller does not take the press for a grab.
bool menuClick(const HotspotPanel::MouseEvent& event, const GameDesk& desk) {
    const bool opens = event.type == MouseType::rightDown || (event.type == MouseType::leftDown && event.control);
    if (!opens) return false;
    if (desk.menu) desk.menu(event.location);
    return true;
}

}  // namespace kettlemoor
