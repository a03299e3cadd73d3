#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Kettlemoor/Drift/DriftDesk.hpp"

namespace kettlemoor {

// The guard's desktop on an X11 session: the active window's process (_NET_ACTIVE_WINDOW,
// _NET_WM_PID) named by its application's desktop entry, else by its WM_CLASS, in the tables'
// names (AppNames); the running applications are those of the desktop's control groups and, where
// no group holds a window's process, that window's class (DriftDeskApps); quitting asks the window manager to close the application's windows, as the
// cleaner does, after checking the process is still that application's. Browser tabs are read
// through our extension in each browser (DriftTabRunner).
class DriftX11Desk final : public DriftDesk {
public:
    static DriftX11Desk& shared();

    std::optional<DriftApp> frontApp() override;
    std::vector<DriftApp> runningApps() override;
    double idleSeconds() override;
    std::string ownId() override;
    bool terminate(const DriftApp& app) override;
    bool hasWindow(const DriftApp& app) override;
    bool hasEnded(const DriftApp& app) override;
    void activate(const DriftApp& app) override;
    bool keepsAwake(const std::string& appId) override;
    bool screenMaybeShared() override;
    bool quiet() override;
    bool focusSession() override;
    bool focusRunning() override;
    void readTab(const std::string& browserId, std::function<void(std::optional<Tab>, bool denied)> done) override;
    void readTabs(bool on, TabsCause cause) override;
    bool readsTabs(const std::string& browserId) override;
    void closeTab(const std::string& browserId, const std::string& url, std::function<void(bool)> done) override;
    void showTab(const std::string& browserId, const std::string& url) override;
    bool ask(const DriftAlert& alert) override;
    std::optional<DriftOwnAI> ownAI() override;

    // The focus timer's state: whether a session is on, and whether it runs unpaused. The shell
    // gives them at launch; without them there is no session.
    struct Focus {
        std::function<bool()> session;
        std::function<bool()> running;
    };
    inline static Focus focus;
};

}  // namespace kettlemoor
