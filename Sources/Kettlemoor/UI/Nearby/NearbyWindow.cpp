/*
 * Keeps a single tool window around the nearby-friends page and hands out pointers to both. The
 * first open() builds and centres the window; later calls tell the page it is being shown again
 * and then bring the window forward. The page's redraw signals make the host widget rebuild the
 * page's view, and a redraw, a show or a move each queue a log of the buttons.
 */
#include "Kettlemoor/UI/Nearby/NearbyWindow.hpp"

#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "Desktop/Windows/WindowCentre.hpp"
#include "Kettlemoor/App/Kit/ButtonLog.hpp"
#include "Kettlemoor/UI/Nearby/NearbySettings.hpp"
#include "Platform/MainQueue.hpp"
#include "ViewKit/Host/HostWidget.hpp"
#include "ViewKit/Controls/ScrollView.hpp"

namespace kettlemoor::NearbyWindow {
namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 420;
constexpr double kPadding = 14;

// A utility window around the page; closing only hides it.
class Window final : public QWidget {
public:
    // The page takes this window as its dialog parent, so the question before a removal is modal
    // over it.
    Window() : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), page_(this) {
        setWindowTitle(QString::fromStdString(NearbySettings::title()));
        setAttribute(Qt::WA_DeleteOnClose, false);
        host_ = new viewkit::HostWidget(
            [this] {
                return viewkit::ScrollView(page_.body().padding(kPadding), viewkit::Axis::vertical, true)
                    .frame(kWidth, kHeight);
            },
            {}, &platform::MainQueue::shared(), this);
        for (platform::Signal<>* redraw : page_.redraws()) host_->host().observe(*redraw);
        redrawn_ = host_->host().needsDisplay.connect([this] { logSoon(); });
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(host_);
        setFixedSize(kWidth, kHeight);
    }

    NearbySettings& page() { return page_; }

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        logSoon();
    }
    void moveEvent(QMoveEvent* event) override {
        QWidget::moveEvent(event);
        logSoon();
    }

private:
    // For the test runs, once the page is laid out and drawn anew.
    void logSoon() {
        // A zero timer waits for control to return to the event loop; by then the window may be
        // hidden, hence the check inside.
        QTimer::singleShot(0, this, [this] {
            if (isVisible()) buttons_.log(*host_);
        });
    }

    NearbySettings page_;
    viewkit::HostWidget* host_ = nullptr;
    platform::Subscription redrawn_;
    ButtonLog buttons_{"nearby"};
};

// Kept for the life of the process.
Window*& panel() {
    static Window* window = nullptr;
    return window;
}

}  // namespace

void open() {
    Window*& window = panel();
    if (!window) {
        window = new Window;
        desktop::centreOnScreen(*window);
    } else {
        // Runs even if the window is still open, so opening it again is enough to replace a line
        // typed on an earlier day.
        window->page().appeared();
    }
    window->show();
    window->raise();
    window->activateWindow();
}

QWidget* window() { return panel(); }

// Null until the first open(); afterwards it stays valid, because closing does not delete the
// window.
NearbySettings* page() { return panel() ? &panel()->page() : nullptr; }

}  // namespace kettlemoor::NearbyWindow
