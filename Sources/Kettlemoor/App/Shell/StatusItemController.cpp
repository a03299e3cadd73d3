/*
 * Runs the tray icon and what hangs on it: a menu, a short-lived dashboard popover, the icon
 * animation and the pausing of work during sleep. Tray activations go through buttonClicked, which
 * opens the menu or toggles the popover. A popover lives from showPopover to popoverDidClose, and
 * the application-wide event filter and layer observers are installed for that span. Sleep and
 * session signals set flags that meet in pauseChanged, which starts or stops the monitor, the
 * runaway callbacks and the frame timer together. The outside world is reached through the
 * Environment callbacks, and an empty one is skipped.
 */
#include "Kettlemoor/App/Shell/StatusItemController.hpp"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSystemTrayIcon>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include "Kettlemoor/App/StatusMenu/StatusMenu.hpp"
#include "Kettlemoor/App/StatusMenu/StatusMenuIcon.hpp"
#include "Kettlemoor/Metrics/Samplers/SystemMonitor.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

// Pixels between the tray item and whatever opens below it, menu and popover alike.
constexpr int menuGap = 4;

// Calling an empty std::function throws std::bad_function_call, so an unset callback is made a
// no-op here.
void call(const std::function<void()>& f) {
    if (f) f();
}

}  // namespace

// The monitor, the settings and the references inside the environment are not owned and must
// outlive the controller.
StatusItemController::StatusItemController(SystemMonitor& monitor, AppSettings& settings, Environment environment)
    : monitor_(monitor), settings_(settings), env_(std::move(environment)),
      statusItem_(std::make_unique<QSystemTrayIcon>()) {
    QObject::connect(statusItem_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
        // The activated signal carries no modifiers, so the keyboard is asked at this moment;
        // otherwise a Ctrl-click would look like a plain one.
        if (why == QSystemTrayIcon::Trigger) buttonClicked(Qt::LeftButton, QGuiApplication::queryKeyboardModifiers());
        if (why == QSystemTrayIcon::Context) buttonClicked(Qt::RightButton, Qt::NoModifier);
    });
    buildMenu();

    const auto watch = [this](platform::Signal<>* signal, void (StatusItemController::*handler)()) {
        if (signal) bag_.push_back(signal->connect([this, handler] { (this->*handler)(); }));
    };
    watch(env_.closeRequest, &StatusItemController::closePopover);
    watch(env_.screensDidSleep, &StatusItemController::screensDidSleep);
    watch(env_.screensDidWake, &StatusItemController::screensDidWake);
    watch(env_.systemWillSleep, &StatusItemController::systemWillSleep);
    watch(env_.systemDidWake, &StatusItemController::systemDidWake);
    watch(env_.sessionDidResign, &StatusItemController::sessionDidResign);
    watch(env_.sessionDidBecome, &StatusItemController::sessionDidBecome);

    // A titled face stands in until setFrames brings pictures, because the tray item needs an icon
    // before it is shown.
    StatusFace untilFramesCome;
    untilFramesCome.title = std::string(StatusMenu::fallbackTitle);
    statusItem_->setIcon(StatusMenuIcon::icon(untilFramesCome));
    if (!StatusMenuIcon::trayAvailable()) StatusMenuIcon::noteMissingTray();
    statusItem_->show();
    // The three pause flags start false, so this starts the monitor; no frame is scheduled yet
    // because frames_ is still empty.
    pauseChanged();
}

StatusItemController::~StatusItemController() {
    qApp->removeEventFilter(this);
    for (const auto& observer : layerObservers_) QObject::disconnect(observer);
    // The popover is a top-level widget without a parent, so it must be deleted here. One already
    // passed to deleteLater has been cleared from popover_, which rules out a second delete.
    delete popover_.data();
}

// menu_ owns the actions and the submenu, so quietItem_ and desktopMenu_ are borrowed pointers
// that live no longer than it does.
void StatusItemController::buildMenu() {
    using tessel::L;
    menu_ = std::make_unique<QMenu>();
    QObject::connect(menu_->addAction(L("대시보드 열기").c_str()), &QAction::triggered, this,
                     [this] { menuOpenDashboard(); });
    QObject::connect(menu_->addAction(L("시스템 모니터 열기").c_str()), &QAction::triggered, this,
                     [this] { menuOpenActivityMonitor(); });
    menu_->addSeparator();
    quietItem_ = menu_->addAction(L("조용히 하기").c_str());
    quietItem_->setCheckable(true);
    QObject::connect(quietItem_, &QAction::triggered, this, [this] { menuQuiet(); });
    QObject::connect(menu_->addAction(L("대화 모아보기").c_str()), &QAction::triggered, this, [this] { menuRecent(); });
    desktopMenu_ = menu_->addMenu(L("데스크톱 친구").c_str());
    QObject::connect(desktopMenu_, &QMenu::aboutToShow, this, [this] { menuNeedsUpdate(desktopMenu_); });
    menu_->addSeparator();
    QAction* quit = menu_->addAction(L("종료").c_str());
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    QObject::connect(quit, &QAction::triggered, this, [this] { menuQuit(); });
}

bool StatusItemController::popoverShown() const { return popover_ && popover_->isVisible(); }

void StatusItemController::buttonClicked(Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    if (button == Qt::RightButton || modifiers.testFlag(Qt::ControlModifier)) {
        showMenu();
        return;
    }
    if (popoverShown()) {
        closePopover();
        return;
    }
    showPopover();
}

void StatusItemController::showMenu() {
    closePopover();
    // The store holds the truth and the check mark is refreshed from it at each opening.
    // setChecked does not emit triggered, so menuQuiet does not run from here.
    quietItem_->setChecked(settings_.defaults()->boolean(quietKey).value_or(false));
    const QRect button = statusItem_->geometry();
    // A StatusNotifierItem host does not tell where the item is: open at the pointer.
    const QPoint at = button.isValid() ? button.bottomLeft() + QPoint(0, menuGap) : QCursor::pos();
    menu_->popup(at);
}

// Takes an extra sample only on the change from false to true, so the second call through
// popoverDidShow does not sample again.
void StatusItemController::turnDetailedOn() {
    const bool was = monitor_.detailed;
    monitor_.detailed = true;
    if (!was && monitor_.running()) monitor_.sampleNow();
}

void StatusItemController::showPopover(std::optional<DashboardPage> page) {
    if (popoverShown() && page) return;
    turnDetailedOn();
    if (!popover_) popover_ = makePopover(std::move(page));
    placePopover();
    popover_->show();
    popover_->raise();
    popover_->activateWindow();
    popoverDidShow();
    installLayering();
}

QWidget* StatusItemController::makePopover(std::optional<DashboardPage> page) {
    const double now = env_.now ? env_.now() : 0;
    const DashboardPage remembered = env_.memory.reopen(now);
    // A requested page wins over the remembered one, which is looked up in either case.
    const DashboardPage start = page.value_or(remembered);

    auto* popover = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(popover);
    layout->setContentsMargins(0, 0, 0, 0);
    if (env_.makeDashboard) {
        if (QWidget* dashboard = env_.makeDashboard(start)) layout->addWidget(dashboard);
    }
    popover->adjustSize();
    popover->installEventFilter(this);
    return popover;
}

// Centres the popover under the item. With an item at x 1000, 24 wide, whose bottom is 23, and a
// popover 400 wide, the anchor is (1011, 23) and the popover moves to (811, 27).
void StatusItemController::placePopover() {
    const QRect button = statusItem_->geometry();
    const QPoint anchor = button.isValid() ? QPoint(button.center().x(), button.bottom()) : QCursor::pos();
    popover_->move(anchor.x() - popover_->width() / 2, anchor.y() + menuGap);
}

// An explicit close overrides holdOpen and the colour panel by clearing both first. A modal dialog
// can still refuse it, and then the popover stays although the panel is already hidden.
void StatusItemController::closePopover() {
    if (QWidget* panel = env_.colorPanel ? env_.colorPanel() : nullptr) panel->hide();
    holdOpen = false;
    if (!popover_) return;
    // A running permission flow would make popoverShouldClose refuse, so this case is taken first:
    // the popover closes anyway and closedDuringFlow_ records it.
    const bool flowRunning = env_.permissionFlows && env_.permissionFlows() > 0;
    if (flowRunning) {
        closedDuringFlow_ = true;
    } else if (!popoverShouldClose()) {
        return;
    }
    // hide() sends no Close event, so eventFilter does not see this path and the clean-up has to
    // be called directly.
    popover_->hide();
    popoverDidClose();
}

bool StatusItemController::popoverShouldClose() const {
    const QWidget* panel = env_.colorPanel ? env_.colorPanel() : nullptr;
    if (panel && panel->isVisible()) return false;
    if (QApplication::activeModalWidget()) return false;
    const bool flowRunning = env_.permissionFlows && env_.permissionFlows() > 0;
    return !holdOpen && !flowRunning;
}

void StatusItemController::popoverDidShow() { turnDetailedOn(); }

// Undoes what showing set up, for both ways of closing. Clearing popover_ makes the next
// showPopover build a new dashboard, and resetting popoverLevel_ lets that popover record its own
// level.
void StatusItemController::popoverDidClose() {
    for (const auto& observer : layerObservers_) QObject::disconnect(observer);
    layerObservers_.clear();
    qApp->removeEventFilter(this);
    popoverLevel_.reset();
    monitor_.detailed = false;
    env_.memory.closedAt = env_.now ? env_.now() : 0;
    holdOpen = false;
    if (QWidget* panel = env_.colorPanel ? env_.colorPanel() : nullptr) panel->hide();
    if (popover_) {
        popover_->removeEventFilter(this);
        // Deletion waits for the event loop, since this may run from a handler inside the popover
        // itself.
        popover_->deleteLater();
        popover_ = nullptr;
    }
}

void StatusItemController::installLayering() {
    if (!layerObservers_.empty()) return;
    // The PopoverLayer functions outlive this object, so they hold a guarded pointer and do
    // nothing once it is gone.
    const QPointer<StatusItemController> weak(this);
    PopoverLayer::lower = [weak] {
        if (weak) weak->setPopoverLowered(true);
    };
    PopoverLayer::restore = [weak] {
        if (weak) weak->setPopoverLowered(false);
    };
    layerObservers_.push_back(QObject::connect(qApp, &QGuiApplication::applicationStateChanged, this,
                                               [this](Qt::ApplicationState state) {
                                                   if (state == Qt::ApplicationActive) setPopoverLowered(false);
                                                   if (state == Qt::ApplicationInactive) {
                                                       setPopoverLowered(true);
                                                       closeTransiently();
                                                   }
                                               }));
    layerObservers_.push_back(QObject::connect(qApp, &QGuiApplication::focusWindowChanged, this,
                                               [this](QWindow* window) { windowWasUsed(window); }));
    qApp->installEventFilter(this);
}

bool StatusItemController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == popover_ && event->type() == QEvent::Close) {
        // Closed from outside (the window manager, Escape): the same ending as any other close.
        if (!popoverShouldClose()) {
            event->ignore();
            return true;
        }
        // Queued so that the clean-up runs after the Close event has been delivered. The event can
        // pass this filter twice, through qApp and through the popover's own filter, so the second
        // queued call may find popover_ already null.
        QMetaObject::invokeMethod(this, [this] { if (popover_) popoverDidClose(); }, Qt::QueuedConnection);
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        // The filter sees a press at the window and again at the widgets inside it; accepting only
        // QWindow handles it once.
        auto* window = qobject_cast<QWindow*>(watched);
        if (window && (press->button() == Qt::LeftButton || press->button() == Qt::RightButton)) {
            windowWasUsed(window);
            // A press on the tray icon must not close the popover here: buttonClicked would then
            // find none shown and open a new one instead of toggling.
            if (!isStatusButton(window) && !belongsToPopover(window)) closeTransiently();
        }
    }
    return QObject::eventFilter(watched, event);
}

// Climbs from the window through transient parents, or plain parents where there is none, so a
// dialog opened over the popover counts as part of it.
bool StatusItemController::belongsToPopover(QWindow* window) const {
    const QWindow* own = popover_ ? popover_->windowHandle() : nullptr;
    for (QWindow* w = window; w; w = w->transientParent() ? w->transientParent() : w->parent()) {
        if (w == own) return true;
    }
    return false;
}

bool StatusItemController::isStatusButton(const QWindow* window) {
    // The XEmbed tray icon is a window of this program; a StatusNotifierItem has none.
    return qstrcmp(window->metaObject()->className(), "QSystemTrayIconSys") == 0;
}

// Focus can move to no window at all, which arrives as null and leaves the level as it is.
void StatusItemController::windowWasUsed(QWindow* window) {
    if (!popover_ || !popover_->windowHandle() || !window || isStatusButton(window)) return;
    setPopoverLowered(!belongsToPopover(window));
}

void StatusItemController::closeTransiently() {
    // The check must come before closePopover, which clears holdOpen and hides the colour panel
    // and would so remove two of the reasons to stay open.
    if (popoverShown() && popoverShouldClose()) closePopover();
}

void StatusItemController::setPopoverLowered(bool lowered) {
    QWindow* window = popover_ ? popover_->windowHandle() : nullptr;
    if (!window) return;
    // The original level is recorded once, before the first change. A popover that began on top
    // goes true, false when lowered, and back to true when restored; recording later would save
    // the lowered state.
    if (!popoverLevel_) popoverLevel_ = window->flags().testFlag(Qt::WindowStaysOnTopHint);
    window->setFlag(Qt::WindowStaysOnTopHint, lowered ? false : *popoverLevel_);
}

void StatusItemController::menuOpenActivityMonitor() { call(env_.openActivityMonitor); }

void StatusItemController::menuQuiet() {
    platform::SettingsStore& defaults = *settings_.defaults();
    // Flips the stored value, not the check mark; a missing value counts as off, so the first use
    // turns quiet mode on.
    defaults.set(quietKey, !defaults.boolean(quietKey).value_or(false));
}

void StatusItemController::menuRecent() { call(env_.openRecentLog); }

void StatusItemController::menuQuit() { call(env_.quit); }

void StatusItemController::menuNeedsUpdate(QMenu* menu) {
    if (menu != desktopMenu_) return;
    desktopMenu_->clear();
    if (!env_.desktopItems) return;
    for (QAction* item : env_.desktopItems()) {
        // Making the submenu the owner lets the next clear() delete these actions instead of
        // leaving them behind at every opening.
        item->setParent(desktopMenu_);
        desktopMenu_->addAction(item);
    }
}

// Null frames are dropped. If none remain, the icon shown before stays and no frame is scheduled.
void StatusItemController::setFrames(const SpriteFrames& frames, bool smooth) {
    frames_.clear();
    for (const auto& frame : frames) {
        if (frame) frames_.push_back(StatusMenuIcon::icon(StatusFace::frame(frame, smooth)));
    }
    frameIndex_ = 0;
    if (!frames_.empty()) statusItem_->setIcon(frames_.front());
    if (!paused()) scheduleNextFrame();
}

void StatusItemController::advanceFrame() {
    if (paused()) {
        frameTimer_.cancel();
        return;
    }
    if (frames_.size() > 1) {
        // Wraps at the end: with three frames the index runs 0, 1, 2, 0. A single frame skips this
        // but still schedules the next turn.
        frameIndex_ = (frameIndex_ + 1) % static_cast<int>(frames_.size());
        statusItem_->setIcon(frames_[static_cast<std::size_t>(frameIndex_)]);
    }
    scheduleNextFrame();
}

void StatusItemController::scheduleNextFrame() {
    if (frames_.empty() || !env_.frameDuration) return;
    // The duration is asked anew for each frame, so changes to filter or load alter the pace
    // without restarting the animation.
    frameTimer_ = env_.queue.after(env_.frameDuration(filter, load), [this] { advanceFrame(); });
}

void StatusItemController::setFlag(bool& flag, bool value) {
    flag = value;
    pauseChanged();
}

// Any one flag is enough to pause. If the screens sleep and the session is inactive, waking the
// screens alone leaves paused() true and the monitor stopped.
void StatusItemController::pauseChanged() {
    if (paused()) {
        frameTimer_.cancel();
        monitor_.stop();
        call(env_.stopRunaway);
    } else {
        monitor_.start();
        call(env_.startRunaway);
        scheduleNextFrame();
    }
}

}  // namespace kettlemoor
