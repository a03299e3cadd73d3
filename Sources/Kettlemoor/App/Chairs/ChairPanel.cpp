/*
 * Implements the chair's window as an overlay holding a click view, which in turn holds the widget
 * that draws. show() stores the content and restarts its clock, and redraw() has the host build
 * the view for the time passed since then, repeated by a timer when the content has a step.
 * Pointer events go the other way, from the click view through onMouse to the owner.
 */
#include "Kettlemoor/App/Chairs/ChairPanel.hpp"

#include <QCoreApplication>
#include <QCursor>
#include <QPointer>
#include <QVBoxLayout>

#include "Desktop/Windows/OverlayWindow.hpp"
#include "Kettlemoor/App/Chairs/ChairClickView.hpp"
#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Timer.hpp"
#include "ViewKit/Host/HostWidget.hpp"

namespace kettlemoor {
namespace {

class DesktopChairPanel final : public ChairPanel {
public:
    // The window owns the click view and the host through Qt's parent links, so deleting it in the
    // destructor removes them while the members their callbacks use are still alive.
    DesktopChairPanel() : window_(new desktop::OverlayWindow(desktop::OverlayWindow::Layer::aboveDesktop)) {
        auto* layout = new QVBoxLayout(window_);
        layout->setContentsMargins(0, 0, 0, 0);
        click_ = new ChairClickView(window_);
        layout->addWidget(click_);
        auto* inner = new QVBoxLayout(click_);
        inner->setContentsMargins(0, 0, 0, 0);
        host_ = new viewkit::HostWidget([this] { return content_.view(queue_.clock().uptime() - shownAt_); },
                                        viewkit::Environment{}, &queue_, click_);
        // The click view takes the pointer; the host only draws.
        host_->setAttribute(Qt::WA_TransparentForMouseEvents);
        inner->addWidget(host_);
        // Looks up onMouse at each event, because the owner assigns it only after this constructor
        // has run.
        click_->onMouse = [this](const HotspotPanel::MouseEvent& event) {
            if (onMouse) onMouse(event);
        };
        window_->setInputEverywhere();
    }

    ~DesktopChairPanel() override {
        // The program's chair outlives the application at exit; Qt is gone by then.
        if (QCoreApplication::instance() && window_) delete window_.data();
    }

    void show(Content content, const desktop::Rect& frame, const std::string& label) override {
        content_ = std::move(content);
        // Set before redraw(), so the first view is built for a time near 0 and not for the
        // previous content's time.
        shownAt_ = queue_.clock().uptime();
        click_->setAccessibleName(QString::fromStdString(label));
        window_->setFrame(frame);
        redraw();
        if (content_.step > 0) {
            timer_.start(content_.step, content_.step / 10, [this] { redraw(); });
        } else {
            timer_.stop();
        }
        window_->showWithoutActivating();
        window_->raiseInLayer();
    }

    void moveTo(desktop::Point origin) override {
        const desktop::Rect now = window_->frame();
        window_->setFrame({origin.x, origin.y, now.width, now.height});
    }

    desktop::Rect frame() const override { return window_->frame(); }

    void hide() override {
        // Stops redraws of a window nobody sees; the next show() starts the timer again if its
        // content needs one.
        timer_.stop();
        window_->hide();
    }

    void popMenu(const std::vector<QAction*>& items) override { FriendMenu::pop(items, QCursor::pos()); }

private:
    void redraw() {
        host_->host().rebuild();
        host_->update();
    }

    platform::MainQueue& queue_ = platform::MainQueue::shared();
    platform::Timer timer_{queue_};
    double shownAt_ = 0;
    QPointer<desktop::OverlayWindow> window_;
    ChairClickView* click_ = nullptr;
    viewkit::HostWidget* host_ = nullptr;
    // An empty view until the first show(), so the host has something valid to call from its
    // construction on.
    Content content_{[](double) { return viewkit::View(); }};
};

}  // namespace

std::unique_ptr<ChairPanel> ChairPanel::onDesktop() { return std::make_unique<DesktopChairPanel>(); }

}  // namespace kettlemoor
