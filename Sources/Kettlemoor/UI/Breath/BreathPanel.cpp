#include "Kettlemoor/UI/Breath/BreathPanel.hpp"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWindow>

#include <optional>
#include <utility>

#include "Desktop/Windows/OverlayWindow.hpp"
#include "Desktop/Screens.hpp"
#include "Kettlemoor/App/Breath/BreathCenter.hpp"
#include "Kettlemoor/Sprite/Looks/DesktopKit.hpp"
#include "Kettlemoor/UI/Breath/BreathView.hpp"
#include "ViewKit/Host/HostWidget.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor {
namespace {

constexpr double kFrameInterval = 1.0 / 30;
// The transparent margin around the card, room for its shadow; clicks there pass through.
constexpr double kMargin = 14;

// A press on the card's background, where no control takes it, drags the panel once the pointer
// has gone the drag distance with the button held. A plain click starts no move: the window
// manager would wait for a release that has already come and keep the keyboard meanwhile.
class BackgroundDrag final : public QObject {
public:
    BackgroundDrag(viewkit::HostWidget& widget, desktop::OverlayWindow& window) : widget_(widget), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &widget_) return false;
        switch (event->type()) {
            case QEvent::MouseButtonPress: {
                const auto* press = static_cast<QMouseEvent*>(event);
                const bool background = press->button() == Qt::LeftButton && !widget_.host().hitTest(press->position());
                pressedAt_ = background ? std::optional(press->globalPosition()) : std::nullopt;
                return background;
            }
            case QEvent::MouseMove: {
                const auto* move = static_cast<QMouseEvent*>(event);
                if (!pressedAt_ || !(move->buttons() & Qt::LeftButton)) return false;
                const QPointF travel = move->globalPosition() - *pressedAt_;
                if (travel.manhattanLength() < QGuiApplication::styleHints()->startDragDistance()) return true;
                pressedAt_.reset();
                QWindow* native = window_.windowHandle();
                return native && native->startSystemMove();
            }
            case QEvent::MouseButtonRelease: return std::exchange(pressedAt_, std::nullopt).has_value();
            default: return false;
        }
    }

private:
    viewkit::HostWidget& widget_;
    desktop::OverlayWindow& window_;
    std::optional<QPointF> pressedAt_;  // where a press on the background went down, until it moves or ends
};

// Esc on the panel closes it, as its "그만" and "닫기" buttons do.
class EscapeCloses final : public QObject {
public:
    explicit EscapeCloses(BreathCenter& center) : center_(center) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
        center_.close();
        return true;
    }

private:
    BreathCenter& center_;
};

}  // namespace

BreathPanel::BreathPanel(platform::MainQueue& queue) : queue_(queue), host_(queue), frames_(queue) {}

BreathPanel::~BreathPanel() = default;

void BreathPanel::show(BreathCenter& center) {
    if (!host_.hasContent() || center_ != &center) {
        center_ = &center;
        host_.setContent([&center] { return BreathView(center, std::nullopt).body(); });
        host_.host().observe(center.changed);
        watch_ = center.changed.connect([this] { follow(); });
        if (auto* window = host_.window()) {
            if (auto* widget = window->findChild<viewkit::HostWidget*>()) {
                drag_ = std::make_unique<BackgroundDrag>(*widget, *window);
                widget->installEventFilter(drag_.get());
            }
            // Unlike the program's other floating panels, the break takes the keyboard when
            // clicked, so that Esc reaches it.
            if (window->windowFlags() & Qt::WindowDoesNotAcceptFocus) {
                window->setWindowFlag(Qt::WindowDoesNotAcceptFocus, false);
            }
            escape_ = std::make_unique<EscapeCloses>(center);
            window->installEventFilter(escape_.get());
        }
    }
    host_.fit();
    const desktop::Size size = host_.fittingSize();
    const auto& screens = desktop::Screens::shared().space().screens();
    const desktop::Rect visible = screens.empty() ? desktop::Rect{} : screens.front().visibleFrame;
    host_.setOrigin({visible.x + visible.width / 2 - size.width / 2, visible.y + visible.height / 2 - size.height / 2});
    host_.orderFront();
    // A break the user opened has the keyboard at once; an offer does not take it from their work.
    if (auto* window = host_.window(); window && !center.stage().offered) window->activateWindow();
    follow();
}

void BreathPanel::hide() {
    frames_.stop();
    host_.orderOut();
}

void BreathPanel::follow() {
    if (!center_) return;
    // The card's height follows the stage; the panel keeps its bottom-left corner.
    host_.fit();
    if (auto* window = host_.window()) {
        const desktop::Size size = host_.fittingSize();
        window->setInputRects({{kMargin, kMargin, size.width - 2 * kMargin, size.height - 2 * kMargin}});
    }
    if (host_.visible() && BreathView::animates(center_->stage(), DesktopKit::reduceMotion())) {
        frames_.start(kFrameInterval, 0.01, [this] { host_.host().invalidate(); });
    } else {
        frames_.stop();
    }
}

}  // namespace kettlemoor
