#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <QIcon>
#include <QObject>
#include <QPointer>

#include "Kettlemoor/App/Shell/PageMemory.hpp"
#include "Kettlemoor/Services/Kit/PopoverLayer.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"
#include "TesselCore/Models.hpp"

class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidget;
class QWindow;

namespace kettlemoor {

class AppSettings;
class SystemMonitor;

// The pose the item shows, and a newly wanted one not shown yet.
struct PoseFilter {
    tessel::DogPose pose = tessel::DogPose::lying;
    std::optional<tessel::DogPose> pending;
};

// The full edition's tray item: it plays the character's frames, opens the dashboard in a popover
// on a click and a menu on a right click or a Ctrl-click, keeps the system monitor sampling only
// while the machine is awake, and lowers the popover while another window of the program is used
// so the program's own dialogs can come in front of it. Main thread.
class StatusItemController : public QObject {
    Q_OBJECT

public:
    struct Environment {
        platform::MainQueue& queue;
        PopoverMemory& memory;
        // The dashboard for a start page; the popover takes it over.
        std::function<QWidget*(const DashboardPage&)> makeDashboard;
        std::function<std::int64_t()> permissionFlows;  // prompts in progress
        std::function<QWidget*()> colorPanel;           // the shared colour panel, when it exists
        std::function<void()> startRunaway;
        std::function<void()> stopRunaway;
        std::function<void()> openActivityMonitor;
        std::function<void()> openRecentLog;
        std::function<std::vector<QAction*>()> desktopItems;
        std::function<void()> quit;
        std::function<double()> now;  // seconds since 1970
        // Seconds the frame shown now stays, for the pose and load.
        std::function<double(const PoseFilter&, double load)> frameDuration;

        // Each may be missing.
        platform::Signal<>* closeRequest = nullptr;
        platform::Signal<>* screensDidSleep = nullptr;
        platform::Signal<>* screensDidWake = nullptr;
        platform::Signal<>* systemWillSleep = nullptr;
        platform::Signal<>* systemDidWake = nullptr;
        platform::Signal<>* sessionDidResign = nullptr;
        platform::Signal<>* sessionDidBecome = nullptr;
    };

    static constexpr std::string_view quietKey = "quiet.mode";

    // Pages set it to keep the popover open while they show a panel of their own.
    inline static bool holdOpen = false;

    StatusItemController(SystemMonitor& monitor, AppSettings& settings, Environment environment);
    ~StatusItemController() override;
    StatusItemController(const StatusItemController&) = delete;
    StatusItemController& operator=(const StatusItemController&) = delete;

    void buttonClicked(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void showMenu();
    // Without a page a shown popover is brought forward again; with one it is left as it is.
    void showPopover(std::optional<DashboardPage> page = std::nullopt);
    void closePopover();

    void menuOpenDashboard() { showPopover(); }
    void menuOpenActivityMonitor();
    void menuQuiet();
    void menuRecent();
    void menuQuit();
    void menuNeedsUpdate(QMenu* menu);

    bool popoverShouldClose() const;
    void popoverDidShow();
    void popoverDidClose();
    void windowWasUsed(QWindow* window);
    void setPopoverLowered(bool lowered);

    // The frames the item plays, one icon each.
    void setFrames(const SpriteFrames& frames, bool smooth);
    void advanceFrame();

    void screensDidSleep() { setFlag(screensAsleep_, true); }
    void screensDidWake() { setFlag(screensAsleep_, false); }
    void systemWillSleep() { setFlag(systemAsleep_, true); }
    void systemDidWake() { setFlag(systemAsleep_, false); }
    void sessionDidResign() { setFlag(sessionInactive_, true); }
    void sessionDidBecome() { setFlag(sessionInactive_, false); }

    QWidget* popover() const { return popover_; }
    bool popoverShown() const;
    QMenu& menu() const { return *menu_; }
    QAction& quietItem() const { return *quietItem_; }
    QMenu& desktopMenu() const { return *desktopMenu_; }
    QSystemTrayIcon& statusItem() const { return *statusItem_; }
    bool closedDuringFlow() const { return closedDuringFlow_; }
    bool layeringInstalled() const { return !layerObservers_.empty(); }
    int frameIndex() const { return frameIndex_; }
    bool frameTimerRunning() const { return frameTimer_.pending(); }
    bool paused() const { return screensAsleep_ || systemAsleep_ || sessionInactive_; }

    double load = 0;  // 0...1, for the frame timing
    PoseFilter filter;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makePopover(std::optional<DashboardPage> page);
    void placePopover();
    void installLayering();
    void turnDetailedOn();
    void scheduleNextFrame();
    void pauseChanged();
    void setFlag(bool& flag, bool value);
    bool belongsToPopover(QWindow* window) const;
    static bool isStatusButton(const QWindow* window);
    // A use of anything outside the popover closes it, unless it must stay open.
    void closeTransiently();
    void buildMenu();

    SystemMonitor& monitor_;
    AppSettings& settings_;
    Environment env_;
    std::unique_ptr<QSystemTrayIcon> statusItem_;
    QPointer<QWidget> popover_;
    std::unique_ptr<QMenu> menu_;
    QAction* quietItem_ = nullptr;
    QMenu* desktopMenu_ = nullptr;
    std::vector<QIcon> frames_;
    int frameIndex_ = 0;
    platform::Cancellable frameTimer_;
    bool screensAsleep_ = false;
    bool systemAsleep_ = false;
    bool sessionInactive_ = false;
    bool closedDuringFlow_ = false;
    std::optional<bool> popoverLevel_;  // whether the popover stayed above other windows
    std::vector<QMetaObject::Connection> layerObservers_;
    std::vector<platform::Subscription> bag_;
};

}  // namespace kettlemoor
