#include "Kettlemoor/App/Play/PlayKeyPanel.hpp"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "Platform/MainQueue.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 30;
constexpr int kFromTop = 8;
// How long a release waits for a press that makes it half of a key's repeat: longer than the
// toolkit takes to hand over two events that came together, shorter than any second press by hand.
constexpr double kRepeatWait = 0.05;

}  // namespace

PlayKeyPanel::PlayKeyPanel(Hooks hooks, platform::MainQueue& queue)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      hooks_(std::move(hooks)),
      queue_(queue) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    setFocusPolicy(Qt::StrongFocus);
    setWindowTitle(QString::fromStdString(tessel::L("놀이 모드")));
    setFixedSize(kWidth, kHeight);
}

void PlayKeyPanel::open(const desktop::Rect& visibleFrame, const desktop::ScreenSpace& space) {
    const desktop::Rect global{visibleFrame.midX() - kWidth / 2.0, visibleFrame.maxY() - kFromTop - kHeight, kWidth,
                               kHeight};
    const desktop::Rect local = space.toDesktop(global);
    move(static_cast<int>(local.x), static_cast<int>(local.y));
    held_ = false;
    show();
    raise();
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
}

void PlayKeyPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath pill;
    pill.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kHeight / 2.0, kHeight / 2.0);
    p.fillPath(pill, QColor(30, 30, 36, 220));
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(13);
    p.setFont(font);
    p.drawText(rect(), Qt::AlignCenter, QString::fromStdString(tessel::L("🎮 ← → 걷기 · ↑ 점프 · ↓ 웅크리기 · Esc 끝내기")));
}

void PlayKeyPanel::letGo() {
    letGoLater_.cancel();
    if (!pending_) return;
    const int key = pending_->key;
    pending_.reset();
    if (hooks_.release) hooks_.release(key);
}

void PlayKeyPanel::keyPressEvent(QKeyEvent* event) {
    bool repeat = event->isAutoRepeat();
    // A time of 0 is none known (an event made in the program), which pairs nothing.
    if (pending_ && pending_->key == event->key() && pending_->time != 0 && pending_->time == event->timestamp()) {
        // The second half of a repeat whose release came in first: the key was never let go.
        letGoLater_.cancel();
        pending_.reset();
        repeat = true;
    }
    letGo();
    if (hooks_.press && hooks_.press(event->key(), repeat)) return;
    QWidget::keyPressEvent(event);
}

void PlayKeyPanel::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat()) return;
    letGo();
    pending_ = Release{event->key(), event->timestamp()};
    letGoLater_ = queue_.after(kRepeatWait, [this] { letGo(); });
}

bool PlayKeyPanel::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) held_ = true;
    if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide) letGo();
    // Only a keyboard the strip once held can leave it; the menu that started play mode may
    // still be closing when the strip opens.
    if (event->type() == QEvent::WindowDeactivate && held_ && isVisible() && hooks_.focusLeft) hooks_.focusLeft();
    return QWidget::event(event);
}

}  // namespace kettlemoor
