/*
 * Checks a JPEG, works out a window size from the decoded picture and the screen, and shows the
 * picture in a new top-level window. open() leaves the sizing to contentSize(), which is plain
 * arithmetic on two sizes and asks no screen itself. The window has no parent, so deletion on
 * close is what frees it, and its layout and host widget go with it as children.
 */
#include "Kettlemoor/UI/Photo/PhotoWindow.hpp"

#include <algorithm>
#include <cmath>

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include "Desktop/Windows/WindowCentre.hpp"
#include "Kettlemoor/Social/Photo/PhotoPrep.hpp"
#include "Kettlemoor/Social/Photo/PhotoRules.hpp"
#include "Kettlemoor/UI/Photo/PhotoZoomView.hpp"
#include "Platform/MainQueue.hpp"
#include "ViewKit/Host/HostWidget.hpp"

namespace kettlemoor::PhotoWindow {

QSize contentSize(QSize picture, QSizeF visible) {
    if (picture.width() <= 0 || picture.height() <= 0) {
        return {static_cast<int>(std::lround(visible.width() * 0.8)), static_cast<int>(std::lround(visible.height() * 0.8))};
    }
    // The smallest ratio wins, so both sides fit: 4000 x 3000 on a 1200 x 800 area gives min(0.24,
    // 0.213, 1.0) and a content size of 853 x 640, while 300 x 200 stays as it is.
    const double scale =
        std::min({visible.width() * 0.8 / picture.width(), visible.height() * 0.8 / picture.height(), 1.0});
    return {static_cast<int>(std::lround(picture.width() * scale)), static_cast<int>(std::lround(picture.height() * scale))};
}

void open(const std::string& jpeg, const std::string& title) {
    const auto image = PhotoPrep::checked(jpeg, PhotoRules::fullSide);
    if (!image) return;
    // Stands in only when Qt reports no screen at all.
    QSizeF visible(1200, 800);
    const auto screens = QGuiApplication::screens();
    if (const QScreen* screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()
                                : screens.isEmpty() ? nullptr : screens.first()) {
        visible = screen->availableGeometry().size();
    }
    auto* window = new QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QString::fromStdString(title));
    // The builder captures the view by value, so it keeps its own QImage after this function
    // returns.
    auto* host = new viewkit::HostWidget([zoom = PhotoZoomView{*image}] { return zoom.body(); }, {},
                                         &platform::MainQueue::shared(), window);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(host);
    window->resize(contentSize(image->size(), visible));
    if (const QScreen* screen = window->screen()) desktop::centreOnScreen(*window, screen);
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace kettlemoor::PhotoWindow
