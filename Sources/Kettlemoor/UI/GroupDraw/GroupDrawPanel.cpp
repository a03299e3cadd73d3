/*
 * Keeps one tool window for the group draw, made at the first show and reused afterwards. Each
 * show gives it a new view, while its position and size are carried from run to run in the draw's
 * defaults. Redraws come from two sides: the host observes the draw and the app settings, and a
 * timer invalidates it while the view is animating. The window holds a reference to the draw it
 * was made with, so that draw must outlive it.
 */
#include "Kettlemoor/UI/GroupDraw/GroupDrawPanel.hpp"

#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <sstream>

#include "Desktop/Windows/WindowCentre.hpp"
#include "Kettlemoor/App/GroupDraw/GroupDraw.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/UI/GroupDraw/GroupDrawView.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Host/HostWidget.hpp"

namespace kettlemoor {
namespace {

constexpr const char* frameKey = "draw.panel";
constexpr int panelWidth = 380;
constexpr int panelHeight = 640;
constexpr int frameInterval = 16;  // milliseconds, about the display's rate

class PanelWindow final : public QWidget {
public:
    explicit PanelWindow(GroupDraw& draw) : draw_(draw) {
        setWindowTitle(QString::fromStdString(tessel::L("그룹 뽑기")));
        setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
        setAttribute(Qt::WA_ShowWithoutActivating);
        // Closing only hides the window, so the file's `panel` pointer stays valid for the next
        // show.
        setAttribute(Qt::WA_DeleteOnClose, false);
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(0, 0, 0, 0);
        resize(panelWidth, panelHeight);
        // Runs after resize(), so a stored frame replaces the default size and a window without
        // one is centred at that size.
        restoreFrame();
        ticks_.setInterval(frameInterval);
        // Redraws before checking whether the draw still runs, so the tick that finds it finished
        // has already asked for the final picture.
        QObject::connect(&ticks_, &QTimer::timeout, this, [this] {
            if (host_) host_->host().invalidate();
            followAnimation();
        });
        // The timer is stopped between draws, so this signal is what notices that a new one has
        // begun.
        changed_ = draw_.changed.connect([this] { followAnimation(); });
    }

    // The old host must go before `view_` is replaced, because its closure holds a plain pointer
    // to the old view.
    void freshContent() {
        delete host_;
        view_ = std::make_unique<GroupDrawView>(draw_, AppSettings::shared());
        host_ = new viewkit::HostWidget([view = view_.get()] { return view->body(); }, viewkit::Environment{},
                                        &draw_.queue(), this);
        host_->host().observe(draw_.changed);
        host_->host().observe(AppSettings::shared().willChange);
        layout_->addWidget(host_);
        followAnimation();
    }

protected:
    void moveEvent(QMoveEvent* event) override {
        QWidget::moveEvent(event);
        saveFrame();
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        saveFrame();
    }

private:
    // The stage redraws at the display's rate only while a draw runs.
    void followAnimation() {
        const bool running = view_ && view_->animating();
        // Starting a running QTimer would restart its interval, so repeated signals leave an
        // active one alone.
        if (running && !ticks_.isActive()) ticks_.start();
        if (!running) ticks_.stop();
    }

    void saveFrame() {
        // Moves and resizes made while the window is hidden, such as those in the constructor,
        // must not overwrite the stored frame.
        if (!isVisible()) return;
        const QRect frame = geometry();
        std::ostringstream text;
        // The order must match restoreFrame(): x, y, width, height, as in "100 80 380 640".
        text << frame.x() << ' ' << frame.y() << ' ' << frame.width() << ' ' << frame.height();
        draw_.defaults().set(frameKey, text.str());
    }

    void restoreFrame() {
        if (const auto stored = draw_.defaults().string(frameKey)) {
            std::istringstream text(*stored);
            int x = 0, y = 0, w = 0, h = 0;
            // All four numbers must parse and the size must be positive; otherwise the window is
            // centred as if nothing were stored.
            if (text >> x >> y >> w >> h && w > 0 && h > 0) {
                setGeometry(x, y, w, h);
                return;
            }
        }
        desktop::centreOnScreen(*this);
    }

    GroupDraw& draw_;
    QVBoxLayout* layout_ = nullptr;
    viewkit::HostWidget* host_ = nullptr;
    std::unique_ptr<GroupDrawView> view_;
    QTimer ticks_;
    platform::Subscription changed_;
};

PanelWindow* panel = nullptr;  // never destroyed once made

}  // namespace

void GroupDrawPanel::show(GroupDraw& draw) {
    // In this mode the window is neither made nor touched.
    if (HotspotPanel::qaInert) return;
    if (!panel) panel = new PanelWindow(draw);
    // New content goes in before the window is shown, so a reopened panel does not first appear
    // with its previous view.
    panel->freshContent();
    panel->show();
    panel->raise();
}

bool GroupDrawPanel::visible() { return panel && panel->isVisible(); }

}  // namespace kettlemoor
