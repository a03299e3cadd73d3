#include "Kettlemoor/UI/Nearby/NearbyWindow.hpp"

#include <QVBoxLayout>
#include <QWidget>

#include "Desktop/Windows/WindowCentre.hpp"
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
    Window() : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), page_(this) {
        setWindowTitle(QString::fromStdString(NearbySettings::title()));
        setAttribute(Qt::WA_DeleteOnClose, false);
        auto* host = new viewkit::HostWidget(
            [this] {
                return viewkit::ScrollView(page_.body().padding(kPadding), viewkit::Axis::vertical, true)
                    .frame(kWidth, kHeight);
            },
            {}, &platform::MainQueue::shared(), this);
        for (platform::Signal<>* redraw : page_.redraws()) host->host().observe(*redraw);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(host);
        setFixedSize(kWidth, kHeight);
    }

    NearbySettings& page() { return page_; }

private:
    NearbySettings page_;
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
        window->page().appeared();
    }
    window->show();
    window->raise();
    window->activateWindow();
}

QWidget* window() { return panel(); }

NearbySettings* page() { return panel() ? &panel()->page() : nullptr; }

}  // namespace kettlemoor::NearbyWindow
