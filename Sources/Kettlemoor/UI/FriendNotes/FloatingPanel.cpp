/*
 * Provides a parentless tool window that stays on top and shows a hosted view without taking the
 * focus.
 */
#include "Kettlemoor/UI/FriendNotes/FloatingPanel.hpp"

#include <QVBoxLayout>

#include "Desktop/Windows/WindowCentre.hpp"

namespace kettlemoor {

FloatingPanel::FloatingPanel(const std::string& title, platform::MainQueue& queue)
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      queue_(queue) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QString::fromStdString(title));
}

// Call this once per panel, since a widget takes only one layout. The panel owns the host as its
// Qt parent.
viewkit::HostWidget& FloatingPanel::host(std::function<viewkit::View()> body) {
    host_ = new viewkit::HostWidget(std::move(body), {}, &queue_, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(host_);
    return *host_;
}

// Without a host or a valid size hint the current size stays.
void FloatingPanel::fitContent() {
    if (!host_) return;
    const QSize fitting = host_->sizeHint();
    if (fitting.isValid()) resize(fitting);
}

// Centring comes before show(), so the panel does not appear elsewhere and jump.
void FloatingPanel::present() {
    desktop::centreOnScreen(*this);
    show();
    raise();
}

}  // namespace kettlemoor
