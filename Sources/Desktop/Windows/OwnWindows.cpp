#include "Desktop/Windows/OwnWindows.hpp"

#include <QApplication>
#include <QEvent>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <vector>

#include "Desktop/Screens.hpp"

namespace desktop {
namespace {

// The dynamic property countAsWorkedIn sets: the window's margin.
constexpr const char* workedInMargin = "desktop.workedInMargin";

// Where the window shows itself: its frame less a counted window's margin.
QRect shownFrame(const QWidget& window) {
    const int margin = window.property(workedInMargin).toInt();
    return window.frameGeometry().marginsRemoved(QMargins(margin, margin, margin, margin));
}

Rect globalFrame(const QWidget& window) {
    const QRect frame = shownFrame(window);
    return Screens::shared().space().toGlobal(
        Rect{double(frame.x()), double(frame.y()), double(frame.width()), double(frame.height())});
}

bool shown(const QWidget& window) { return window.isVisible() && !window.isMinimized() && worksIn(window); }

bool widgetsRun() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// Hears the changes of the program's top-level windows from Qt's own events, and keeps the
// windows of the kinds the user works in: reading them afresh walks every widget of the program,
// which the friends' ticks would do many times a second. Whether each is shown, and where, is
// read at each call; the list is made again after a window is shown (a new one, or one whose
// kind changed) or changes its parent or flags, and a window that is gone drops out by itself.
class WindowEvents final : public QObject {
public:
    platform::Signal<> changed;

    WindowEvents() { qApp->installEventFilter(this); }

    bool eventFilter(QObject* object, QEvent* event) override {
        // Only the kinds of event below are looked at: every other event of every object passes
        // here, some to objects already being taken apart, which must not be asked anything.
        const QEvent::Type type = event->type();
        const bool remakesList =
            type == QEvent::Show || type == QEvent::ParentChange || type == QEvent::DynamicPropertyChange;
        const bool moved = type == QEvent::Show || type == QEvent::Hide || type == QEvent::Move ||
                           type == QEvent::Resize || type == QEvent::WindowStateChange ||
                           type == QEvent::WindowActivate || type == QEvent::WindowDeactivate;
        if ((!remakesList && !moved) || !object->isWidgetType()) return false;
        const auto* widget = static_cast<QWidget*>(object);
        if (remakesList && widget->isWindow()) stale_ = true;
        if (moved && worksIn(*widget)) changed.emit();
        return false;
    }

    // The program's windows of the kinds the user works in, shown or not.
    const std::vector<QPointer<QWidget>>& workWindows() {
        if (stale_) {
            windows_.clear();
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (worksIn(*window)) windows_.emplace_back(window);
            }
            stale_ = false;
        }
        return windows_;
    }

private:
    bool stale_ = true;
    std::vector<QPointer<QWidget>> windows_;
};

WindowEvents* windowEvents() {
    static WindowEvents* events = widgetsRun() ? new WindowEvents() : nullptr;
    return events;
}

}  // namespace

void countAsWorkedIn(QWidget& window, int margin) { window.setProperty(workedInMargin, margin); }

bool worksIn(const QWidget& window) {
    if (!window.isWindow()) return false;
    if (window.property(workedInMargin).isValid()) return true;
    const Qt::WindowType type = window.windowType();
    if (type == Qt::Window || type == Qt::Dialog) return true;
    return type == Qt::Tool && !window.windowFlags().testFlag(Qt::FramelessWindowHint) &&
           !window.windowFlags().testFlag(Qt::X11BypassWindowManagerHint);
}

std::vector<Rect> ownWindows() {
    std::vector<Rect> frames;
    WindowEvents* events = windowEvents();
    if (!events) return frames;
    for (const QWidget* window : events->workWindows()) {
        if (window && shown(*window)) frames.push_back(globalFrame(*window));
    }
    return frames;
}

std::optional<Rect> ownWindowAt(Point global) {
    WindowEvents* events = windowEvents();
    if (!events) return std::nullopt;
    const Point local = Screens::shared().space().toDesktop(global);
    const QPoint at(int(std::floor(local.x)), int(std::floor(local.y)));
    std::vector<const QWidget*> under;
    for (const QWidget* window : events->workWindows()) {
        if (window && shown(*window) && shownFrame(*window).contains(at)) under.push_back(window);
    }
    if (under.empty()) return std::nullopt;
    // The active window stands in front; asking the window server what is on top costs a round trip.
    for (const QWidget* window : under) {
        if (window->isActiveWindow()) return globalFrame(*window);
    }
    const QWindow* top = QGuiApplication::topLevelAt(at);
    if (!top) return std::nullopt;
    for (const QWidget* window : under) {
        if (window->windowHandle() == top) return globalFrame(*window);
    }
    // Another window of ours (the character or a bubble) stands over them there.
    return globalFrame(*under.front());
}

platform::Signal<>& ownWindowsChanged() {
    static platform::Signal<> never;
    WindowEvents* events = windowEvents();
    return events ? events->changed : never;
}

}  // namespace desktop
