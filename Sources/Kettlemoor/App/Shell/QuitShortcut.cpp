#include "Kettlemoor/App/Shell/QuitShortcut.hpp"

#include <QApplication>
#include <QKeyEvent>

namespace kettlemoor::QuitShortcut {
namespace {

// A shortcut would answer only while a widget it belongs to is shown; the keys go through the
// application whichever window has them.
class Keys final : public QObject {
public:
    explicit Keys(std::function<void()> quit) : QObject(qApp), quit_(std::move(quit)) { qApp->installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (!isQuit(key)) return false;
        if (!key.isAutoRepeat()) quit_();
        return true;
    }

private:
    std::function<void()> quit_;
};

}  // namespace

bool isQuit(const QKeyEvent& event) {
    const Qt::KeyboardModifiers held = event.modifiers() & ~Qt::KeypadModifier;
    return held == Qt::ControlModifier && event.key() == Qt::Key_Q;
}

void install(std::function<void()> quit) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    new Keys(std::move(quit));
}

}  // namespace kettlemoor::QuitShortcut
