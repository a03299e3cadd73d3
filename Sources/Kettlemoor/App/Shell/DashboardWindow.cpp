#include "Kettlemoor/App/Shell/DashboardWindow.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include "Desktop/Windows/WindowCentre.hpp"
#include "Kettlemoor/App/Kit/ButtonLog.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "Kettlemoor/Drift/DriftCenter.hpp"
#include "Kettlemoor/Metrics/Samplers/SystemMonitor.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/UI/Dashboard/DashboardView.hpp"
#include "Kettlemoor/Updates/Release/Updater.hpp"
#include "Platform/Clock.hpp"
#include "Platform/ResidentMemory.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Host/HostWidget.hpp"
#include "Platform/qt/ProgramQuit.hpp"

namespace kettlemoor {

namespace {

// Seconds a page stays on show before what the page left before it held is handed back.
constexpr double pageSettleSeconds = 1;

}  // namespace

// The window itself: the dashboard's host widget, sized to the page on show. It owns the
// dashboard, so deleting the window frees every page.
class DashboardWindow::Frame final : public QWidget {
public:
    Frame(DashboardWindow& owner, std::unique_ptr<DashboardView> view)
        // The window takes the size of its page, so the window manager offers no maximise button.
        : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
          owner_(owner),
          view_(std::move(view)) {
        setWindowTitle(QString::fromStdString(tessel::L("브램블윅")));
        setAttribute(Qt::WA_DeleteOnClose, false);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        host_ = new viewkit::HostWidget([view = view_.get()] { return view->body(); }, viewkit::Environment{},
                                        &owner.env_.queue, this);
        layout->addWidget(host_);
        host_->setFocus();  // keys go to the page first: its Escape is its way back
        view_->attach(host_->host());
        view_->pointerOver = [this] { return underMouse(); };
        host_->host().observe(view_->changed);
        repaint_ = host_->host().needsDisplay.connect([this] { fitSoon(); });
        fit();
        desktop::centreOnScreen(*this);
        qApp->installEventFilter(this);
    }

    ~Frame() override {
        qApp->removeEventFilter(this);
        // The host draws from the dashboard and its pages watch through the host: it goes first.
        repaint_ = {};
        delete host_;
    }

    DashboardView& view() const { return *view_; }

protected:
    void closeEvent(QCloseEvent* event) override {
        // A question or chooser still up answers into its page: the pages stay until it is answered.
        if (QApplication::activeModalWidget()) {
            event->ignore();
            return;
        }
        event->accept();
        owner_.didClose();
    }

    // The logged places are on the screen: they go stale when the window manager places or
    // moves the window, which does not redraw the page.
    void moveEvent(QMoveEvent* event) override {
        QWidget::moveEvent(event);
        fitSoon();
    }

    // Escape reaches the window only when the page did not take it: the main page has no way back.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && view_->page().kind == DashboardPage::Kind::main) {
            close();
            return;
        }
        QWidget::keyPressEvent(event);
    }

    // The program's own dialogs (questions, file and colour choosers, the guard's alerts) stay in
    // front of the window: one without a window of its own to belong to belongs to this one.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* dialog = qobject_cast<QWidget*>(watched);
            if (dialog && dialog != this && dialog->isWindow() && dialog->windowType() == Qt::Dialog &&
                !dialog->parentWidget() && dialog->windowHandle() && !dialog->windowHandle()->transientParent()) {
                dialog->windowHandle()->setTransientParent(windowHandle());
            }
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    // Pages grow and shrink as they fill (a scan's lists, a reading coming in): the window
    // follows once per turn of the loop, never taller than the screen.
    void fitSoon() {
        if (fitPosted_) return;
        fitPosted_ = true;
        owner_.env_.queue.post([this, alive = std::weak_ptr<char>(alive_)] {
            if (alive.expired()) return;
            fitPosted_ = false;
            fit();
            logButtons();
            handBackWhenSettled();
        });
    }

    // A page left hands back what it held (a creator's pictures, cut-outs and previews, a
    // picker's or importer's sprites, the code that made them) as the window's close does: once
    // the page shown after it has settled, so that what that page made on its way in goes too,
    // and once for a quick walk through several pages.
    void handBackWhenSettled() {
        if (view_->page() == shownPage_) return;
        shownPage_ = view_->page();
        handBack_ = owner_.env_.queue.after(pageSettleSeconds, [] { platform::ResidentMemory::handBack(); });
    }

    void logButtons() {
        if (isVisible()) buttonLog_.log(*host_);
    }

    void fit() {
        const QSize wanted = host_->sizeHint();
        int height = std::max(wanted.height(), 1);
        if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
            height = std::min(height, screen->availableGeometry().height());
        }
        const QSize size(std::max(wanted.width(), 1), height);
        if (size != this->size()) setFixedSize(size);
    }

    DashboardWindow& owner_;
    std::unique_ptr<DashboardView> view_;
    viewkit::HostWidget* host_ = nullptr;
    platform::Subscription repaint_;
    bool fitPosted_ = false;
    ButtonLog buttonLog_{"dash"};
    DashboardPage shownPage_ = view_->page();
    platform::Cancellable handBack_;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

DashboardWindow::DashboardWindow(Environment environment) : env_(std::move(environment)) {
    if (env_.closeRequest) closeWatch_ = env_.closeRequest->connect([this] { close(); });
}

DashboardWindow::~DashboardWindow() {
    closeWatch_ = {};
    if (frame_) env_.monitor.stop();
    delete frame_;
}

DashboardWindow& DashboardWindow::shared() {
    static DashboardWindow* window = [] {
        auto& queue = platform::MainQueue::shared();
        auto* monitor = new SystemMonitor(1.0, queue);
        return new DashboardWindow({
            .monitor = *monitor,
            .memory = PopoverMemory::shared(),
            .queue = queue,
            .now = [] { return platform::SystemClock::shared().now(); },
            .makeView =
                [monitor](const DashboardPage& first) {
                    return std::make_unique<DashboardView>(*monitor, AppSettings::shared(),
                                                           platform::quitProgram, first,
                                                           Updater::shared(), DriftCenter::shared());
                },
            .closeRequest = &marloClosePopover(),
        });
    }();
    return *window;
}

bool DashboardWindow::isOpen() const { return frame_ != nullptr; }

QWidget* DashboardWindow::window() const { return frame_; }

DashboardView* DashboardWindow::view() const { return frame_ ? &frame_->view() : nullptr; }

void DashboardWindow::open(std::optional<DashboardPage> page) {
    if (!frame_) {
        const DashboardPage remembered = env_.memory.reopen(env_.now());
        // The first reading comes before the first frame, so the main page opens with its numbers.
        env_.monitor.detailed = true;
        env_.monitor.sampleNow();
        env_.monitor.start();
        frame_ = new Frame(*this, env_.makeView(page.value_or(remembered)));
    } else if (page && frame_->view().page() != *page) {
        frame_->view().setPage(*page);
    }
    frame_->setWindowState(frame_->windowState() & ~Qt::WindowMinimized);
    frame_->show();
    frame_->raise();
    frame_->activateWindow();
}

void DashboardWindow::close() {
    if (frame_) frame_->close();
}

void DashboardWindow::didClose() {
    if (!frame_) return;
    env_.monitor.stop();
    env_.monitor.detailed = false;
    env_.memory.closedAt = env_.now();
    // Deleted on the next turn: the close may come from a page's own button, still on the stack.
    env_.queue.post([frame = frame_] {
        delete frame;
        // The pages' pictures and sprite sets go back to the system, not only to the heap, and
        // the pages' code stops counting as resident.
        platform::ResidentMemory::handBack();
    });
    frame_ = nullptr;
}

}  // namespace kettlemoor
