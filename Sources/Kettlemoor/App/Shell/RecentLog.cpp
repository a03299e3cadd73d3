/*
 * Shows the collected talk in a single window that is built at the first open() and reused after
 * that. Each open() registers a watcher with the remote meet and hurries it, and closing the
 * window removes that watcher again. The shared name kWatcher ties the two together, so both sides
 * must use it.
 */
#include "Kettlemoor/App/Shell/RecentLog.hpp"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QWidget>

#include "Desktop/Windows/WindowCentre.hpp"
#include "Kettlemoor/UI/RecentLog/RecentLogView.hpp"
#include "Platform/MainQueue.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Host/HostWidget.hpp"

namespace kettlemoor::RecentLog {
namespace {

constexpr std::string_view kWatcher = "recent";

// A utility window around the view; closing only hides it and stops watching the meet.
class Window final : public QWidget {
public:
    Window() : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
        setWindowTitle(QString::fromStdString(tessel::L("대화 모아보기")));
        auto* host = new viewkit::HostWidget([this] { return view_.body(); }, {}, &platform::MainQueue::shared(), this);
        host->host().observe(view_.log().entries.didChange);
        host->host().observe(view_.log().keepsChanged);
        host->host().observe(view_.meet().isOn.didChange);
        host->host().observe(view_.meet().code.didChange);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(host);
        setMinimumSize(static_cast<int>(RecentLogView::minimumWidth), static_cast<int>(RecentLogView::minimumHeight));
        resize(360, 460);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // close() rather than hide(), so that Escape also passes through closeEvent() and the
        // watcher is removed.
        if (event->key() == Qt::Key_Escape) close();
        else QWidget::keyPressEvent(event);
    }

    // Without Qt's delete-on-close attribute the window is only hidden here, which keeps the
    // pointer in panel() valid for the next open().
    void closeEvent(QCloseEvent* event) override {
        RemoteMeet::shared().watchers.erase(std::string(kWatcher));
        QWidget::closeEvent(event);
    }

private:
    RecentLogView view_;
};

// Kept for the life of the process; never destroyed after the Qt application is gone.
Window*& panel() {
    static Window* window = nullptr;
    return window;
}

}  // namespace

void open() {
    // Done on every open, not just when the window is made, because closing it took the watcher
    // away.
    RemoteMeet::shared().watchers.insert(std::string(kWatcher));
    RemoteMeet::shared().hurry();
    Window*& window = panel();
    if (!window) {
        window = new Window;
        desktop::centreOnScreen(*window);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

// Null until open() has run once.
QWidget* window() { return panel(); }

}  // namespace kettlemoor::RecentLog
