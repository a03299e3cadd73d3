#include "Kettlemoor/UI/Office/LunchPanel.hpp"

#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <sstream>

#include "Desktop/Windows/WindowCentre.hpp"
#include "Kettlemoor/App/Kit/ButtonLog.hpp"
#include "Kettlemoor/Sprite/Looks/DesktopKit.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/Services/Draws/Lunch.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/UI/Office/LunchLeverView.hpp"
#include "Platform/MainQueue.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Host/HostWidget.hpp"

namespace kettlemoor {
namespace {

constexpr const char* leverFrameKey = "lunch.lever";

class LeverWindow final : public QWidget {
public:
    explicit LeverWindow(Lunch& lunch) : lunch_(lunch) {
        setWindowTitle(QString::fromStdString(tessel::L("점심 뽑기")));
        setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
        setAttribute(Qt::WA_DeleteOnClose, false);
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(0, 0, 0, 0);
        // The window is as large as its page and no larger: it cannot be maximised over the
        // desktop, and it grows with the page.
        layout_->setSizeConstraint(QLayout::SetFixedSize);
    }

    void freshLever() {
        delete host_;
        lever_ = std::make_unique<LunchLeverView>(lunch_);
        picked_ = lever_->changed.connect([this] {
            DesktopKit::celebrate().emit(PoseCard::cheer);
            fitSoon();
        });
        host_ = new viewkit::HostWidget([lever = lever_.get()] { return lever->body(); }, viewkit::Environment{},
                                        &platform::MainQueue::shared(), this);
        host_->host().observe(lever_->changed);
        host_->host().observe(lunch_.willChange);
        layout_->addWidget(host_);
        adjustSize();
        if (!placed_) place();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            close();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void moveEvent(QMoveEvent* event) override {
        QWidget::moveEvent(event);
        keepFrame();
        logButtonsSoon();
    }
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        logButtonsSoon();
    }

private:
    // A result or a new state may make the page taller: the window grows with it once the page
    // has been laid out again, so its bottom row is never cut off.
    void fitSoon() {
        QTimer::singleShot(0, this, [this] {
            if (!host_) return;
            host_->updateGeometry();
            adjustSize();
            logButtonsSoon();
        });
    }
    // Once the page has been laid out and drawn in its new place.
    void logButtonsSoon() {
        QTimer::singleShot(0, this, [this] {
            if (host_ && isVisible()) buttons_.log(*host_);
        });
    }

    void place() {
        placed_ = true;
        if (const auto stored = AppDefaults::store()->string(leverFrameKey)) {
            std::istringstream text(*stored);
            int x = 0, y = 0;
            if (text >> x >> y) {
                move(x, y);
                return;
            }
        }
        desktop::centreOnScreen(*this);
    }

    void keepFrame() {
        if (!isVisible()) return;
        std::ostringstream text;
        text << x() << ' ' << y();
        AppDefaults::store()->set(leverFrameKey, text.str());
    }

    Lunch& lunch_;
    QVBoxLayout* layout_ = nullptr;
    viewkit::HostWidget* host_ = nullptr;
    std::unique_ptr<LunchLeverView> lever_;
    platform::Subscription picked_;
    ButtonLog buttons_{"lunch"};
    bool placed_ = false;
};

LeverWindow* panel = nullptr;  // never destroyed once made

}  // namespace

void LunchPanel::show(Lunch& lunch) {
    if (HotspotPanel::qaInert) return;
    if (!panel) panel = new LeverWindow(lunch);
    panel->freshLever();
    panel->show();
    panel->raise();
}

bool LunchPanel::visible() { return panel && panel->isVisible(); }

}  // namespace kettlemoor
