#include "Kettlemoor/UI/FriendNotes/FloatingPanel.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>


namespace kettlemoor {

FloatingPanel::FloatingPanel(const std::string& title, platform::MainQueue& queue)
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      queue_(queue) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QString::fromStdString(title));
}

viewkit::HostWidget& FloatingPanel::host(std::function<viewkit::View()> body) {
    host_ = new viewkit::HostWidget(std::move(body), {}, &queue_, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(host_);
    return *host_;
}

void FloatingPanel::fitContent() {
    if (!host_) return;
    const QSize fitting = host_->sizeHint();
    if (fitting.isValid()) resize(fitting);
}

void FloatingPanel::present() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    raise();
}

}  // namespace kettlemoor
