#include "Kettlemoor/Drift/DriftX11Desk.hpp"

#include <algorithm>
#include <fstream>

#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include "Desktop/IdleTime.hpp"
#include "Desktop/Windows/WindowList.hpp"
#include "Desktop/X11.hpp"
#include "Kettlemoor/Services/Kit/PopoverLayer.hpp"
#include "Kettlemoor/Cleaner/Clean/CleanerPlaces.hpp"
#include "Kettlemoor/Cleaner/Apps/AppNames.hpp"
#include "Kettlemoor/Drift/DriftAppName.hpp"
#include "Kettlemoor/Cleaner/Apps/KeepAwake.hpp"
#include "Kettlemoor/Cleaner/Apps/PoliteQuit.hpp"
#include "Kettlemoor/Cleaner/Apps/RunningApps.hpp"
#include "Kettlemoor/Cleaner/Apps/Shell.hpp"
#include "Kettlemoor/Assistant/Engines/BYOStore.hpp"
#include "Kettlemoor/Drift/DriftDeskApps.hpp"
#include "Kettlemoor/Drift/DriftOwnAI.hpp"
#include "Kettlemoor/Drift/DriftRuleBook.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Platform/MainQueue.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace {

// Programs that share or record the screen.
constexpr std::string_view sharingPrograms[] = {"zoom", "teams", "teams-for-linux", "webex", "obs",
                                                "simplescreenrecorder", "kazam", "vokoscreenNG", "peek"};

const std::vector<std::string>& dataDirs() {
    static const auto places = CleanerPlaces::fromEnvironment();
    return places.dataDirs;
}

std::vector<RunningApps::Group> groups() { return RunningApps::list(dataDirs()); }

std::string nameOfClass(const std::string& windowClass) { return driftAppName(windowClass, dataDirs()); }

// The running applications, those no control group names included.
std::vector<DriftDeskApp> deskApps() {
    return driftDeskApps(groups(), desktop::WindowList::onScreen(), desktop::WindowList::classOf, nameOfClass,
                         ::getpid());
}

std::optional<xcb_window_t> activeWindow() {
    xcb_ewmh_connection_t* hints = desktop::x11::ewmh();
    if (!hints) return std::nullopt;
    xcb_window_t active = XCB_WINDOW_NONE;
    if (!xcb_ewmh_get_active_window_reply(hints, xcb_ewmh_get_active_window(hints, 0), &active, nullptr) ||
        active == XCB_WINDOW_NONE) {
        return std::nullopt;
    }
    return active;
}

// The application a process belongs to: its desktop entry's group, else the WM_CLASS of one of
// its windows.
std::optional<DriftApp> appOfProcess(pid_t pid, std::optional<xcb_window_t> window) {
    for (const auto& group : groups()) {
        if (std::find(group.pids.begin(), group.pids.end(), pid) != group.pids.end()) {
            return DriftApp{AppNames::tableId(group.id), group.name.empty() ? group.id : group.name, pid, window.value_or(0)};
        }
    }
    if (!window) {
        for (const auto& listed : desktop::WindowList::onScreen()) {
            if (listed.pid == pid) {
                window = listed.id;
                break;
            }
        }
    }
    if (!window) return std::nullopt;
    const auto cls = desktop::WindowList::classOf(*window);
    if (!cls) return std::nullopt;
    return DriftApp{AppNames::tableId(*cls), nameOfClass(*cls), pid, *window};
}

// The processes of the application while its pid still names it: those of its desktop entry's
// group, else that one process; none once it is gone or names another application.
std::vector<std::int32_t> processesOf(const DriftApp& app) {
    if (app.pid <= 0) return {};
    const auto now = appOfProcess(app.pid, std::nullopt);
    if (!now || now->id != app.id) return {};
    for (const auto& group : groups()) {
        if (std::find(group.pids.begin(), group.pids.end(), app.pid) != group.pids.end()) return group.pids;
    }
    return {app.pid};
}

std::string processName(pid_t pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

bool processGone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const auto close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() || line[close + 2] == 'Z';
}

}  // namespace

DriftX11Desk& DriftX11Desk::shared() {
    static DriftX11Desk desk;
    return desk;
}

std::optional<DriftApp> DriftX11Desk::frontApp() {
    const auto window = activeWindow();
    if (!window) return std::nullopt;
    std::uint32_t pid = 0;
    xcb_ewmh_connection_t* hints = desktop::x11::ewmh();
    if (xcb_ewmh_get_wm_pid_reply(hints, xcb_ewmh_get_wm_pid(hints, *window), &pid, nullptr) && pid > 0) {
        return appOfProcess(static_cast<pid_t>(pid), window);
    }
    // A window that names no process is still judged by its class; without a process it can
    // never be asked to quit.
    const auto cls = desktop::WindowList::classOf(*window);
    if (!cls) return std::nullopt;
    return DriftApp{AppNames::tableId(*cls), nameOfClass(*cls), 0, *window};
}

std::vector<DriftApp> DriftX11Desk::runningApps() {
    std::vector<DriftApp> apps;
    for (auto& seen : deskApps()) apps.push_back(std::move(seen.app));
    return apps;
}

double DriftX11Desk::idleSeconds() { return desktop::idleSeconds().value_or(0); }

std::string DriftX11Desk::ownId() { return std::string(AppNames::own); }

bool DriftX11Desk::terminate(const DriftApp& app) { return PoliteQuit::closeWindows(processesOf(app)) > 0; }

bool DriftX11Desk::hasWindow(const DriftApp& app) { return !PoliteQuit::windowsOf(processesOf(app)).empty(); }

bool DriftX11Desk::hasEnded(const DriftApp& app) {
    if (app.pid <= 0 || processGone(app.pid)) return true;
    const auto now = appOfProcess(app.pid, std::nullopt);
    return !now || now->id != app.id;
}

void DriftX11Desk::activate(const DriftApp& app) {
    xcb_ewmh_connection_t* hints = desktop::x11::ewmh();
    if (!hints) return;
    const auto windows = desktop::WindowList::onScreen();
    auto chosen = std::find_if(windows.begin(), windows.end(), [&app](const desktop::ListedWindow& window) {
        return app.window != 0 && window.id == app.window && window.pid == app.pid;
    });
    if (chosen == windows.end()) {
        chosen = std::find_if(windows.begin(), windows.end(),
                              [&app](const desktop::ListedWindow& window) { return window.pid == app.pid; });
    }
    if (chosen == windows.end()) return;
    xcb_ewmh_request_change_active_window(hints, 0, chosen->id, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, XCB_CURRENT_TIME,
                                          XCB_WINDOW_NONE);
    xcb_flush(desktop::x11::connection());
}

bool DriftX11Desk::keepsAwake(const std::string& appId) {
    const auto awake = KeepAwake::pids(Shell::standard());
    if (awake.empty()) return false;
    for (const auto& seen : deskApps()) {
        if (seen.app.id != appId) continue;
        for (const auto pid : seen.pids) {
            if (awake.contains(pid)) return true;
        }
    }
    return false;
}

bool DriftX11Desk::screenMaybeShared() {
    for (const auto& seen : deskApps()) {
        for (const auto pid : seen.pids) {
            const auto name = processName(pid);
            if (std::find(std::begin(sharingPrograms), std::end(sharingPrograms), name) != std::end(sharingPrograms)) {
                return true;
            }
        }
    }
    return false;
}

bool DriftX11Desk::quiet() {
    if (AppDefaults::store()->boolean("quiet.mode").value_or(false)) return true;
    const auto front = frontApp();
    return (front && DriftRuleBook::meetingApps().contains(front->id)) || screenMaybeShared();
}

bool DriftX11Desk::focusSession() { return focus.session && focus.session(); }

bool DriftX11Desk::focusRunning() { return focus.running && focus.running(); }

bool DriftX11Desk::ask(const DriftAlert& alert) {
    if (PopoverLayer::lower) PopoverLayer::lower();
    QMessageBox box;
    box.setWindowTitle(QString::fromStdString(tessel::L("브램블윅")));
    box.setIcon(QMessageBox::NoIcon);
    box.setText(QString::fromStdString(alert.message));
    box.setInformativeText(QString::fromStdString(alert.informative));
    QAbstractButton* agree = nullptr;
    for (std::size_t i = 0; i < alert.buttons.size(); ++i) {
        // The first button agrees whatever order the style shows the buttons in.
        auto* button = box.addButton(QString::fromStdString(alert.buttons[i]),
                                     i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
        if (i == 0) agree = button;
    }
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.raise();
    box.activateWindow();
    box.exec();
    if (PopoverLayer::restore) PopoverLayer::restore();
    return agree && box.clickedButton() == agree;
}

std::optional<DriftOwnAI> DriftX11Desk::ownAI() { return DriftOwnAIRoad::chosen(BYOStore::shared()); }

}  // namespace kettlemoor
