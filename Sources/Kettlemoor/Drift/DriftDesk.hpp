#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace kettlemoor {

// A running application as the guard sees it.
struct DriftApp {
    std::string id;    // desktop-file id, else WM_CLASS
    std::string name;  // display name; the id when it has none
    pid_t pid = 0;
    std::uint32_t window = 0;  // the window it was seen by; 0 when none is known
    friend bool operator==(const DriftApp&, const DriftApp&) = default;
};

// A modal question; the first button agrees.
struct DriftAlert {
    std::string message;
    std::string informative;
    std::vector<std::string> buttons;
    friend bool operator==(const DriftAlert&, const DriftAlert&) = default;
};

// The connected own AI of the assistant.
struct DriftOwnAI {
    enum class Provider { claude, chatGPT, gemini };
    Provider provider = Provider::claude;
    bool commandLine = false;  // a subscription command-line program rather than an API key
    std::string model;
    friend bool operator==(const DriftOwnAI&, const DriftOwnAI&) = default;
};

// What the guard needs of the desktop and of the program around it. The production form reads
// the X11 session; tests use a fake.
class DriftDesk {
public:
    virtual ~DriftDesk() = default;

    // The application of the active window, if any.
    virtual std::optional<DriftApp> frontApp() = 0;
    // Running applications with a window, in the window manager's order.
    virtual std::vector<DriftApp> runningApps() = 0;
    // Seconds since the last input of any kind.
    virtual double idleSeconds() = 0;
    // This program's own application id, as frontApp() and runningApps() name the program.
    virtual std::string ownId() = 0;

    // Asks the application to quit in the ordinary way, after checking that its process is still
    // that application: each of its windows is asked to close, as its close button would, so it
    // may still ask to save. False when it is gone or has no window to ask.
    virtual bool terminate(const DriftApp& app) = 0;
    // Whether the application still has a window that can be asked to close.
    virtual bool hasWindow(const DriftApp& app) = 0;
    virtual bool hasEnded(const DriftApp& app) = 0;
    // Brings the application's window forward: the one it was seen by while that is still on
    // screen, else its process's front window.
    virtual void activate(const DriftApp& app) = 0;

    // Whether one of the application's processes plays or records something (it keeps the
    // machine awake).
    virtual bool keepsAwake(const std::string& appId) = 0;
    // A meeting or screen-recording application may be sharing the screen.
    virtual bool screenMaybeShared() = 0;
    // The friends' quiet rule: quiet mode, a meeting application in front or a recording running.
    virtual bool quiet() = 0;
    // Whether a focus session exists, and whether it is running.
    virtual bool focusSession() = 0;
    virtual bool focusRunning() = 0;

    // Lets the browsers' extensions reach the guard while on (their host is made known to the
    // browsers), and not while off. stored: the switch as the settings hold it, at launch or on a
    // refresh; turned: the user turned it just now.
    enum class TabsCause : std::uint8_t { stored, turned };
    virtual void readTabs(bool on, TabsCause cause) = 0;
    // Whether the browser's extension answers: without it the browser is judged by its name.
    virtual bool readsTabs(const std::string& browserId) = 0;
    // The front tab of a browser: its address and title, or none; `done` on the main thread.
    struct Tab {
        std::string url;
        std::string title;
        friend bool operator==(const Tab&, const Tab&) = default;
    };
    virtual void readTab(const std::string& browserId, std::function<void(std::optional<Tab>, bool denied)> done) = 0;
    // Closes the front tab only while it still shows exactly that address; `done` on the main
    // thread with whether it did.
    virtual void closeTab(const std::string& browserId, const std::string& url, std::function<void(bool closed)> done) = 0;
    virtual void showTab(const std::string& browserId, const std::string& url) = 0;

    // Brings the program to the front and asks; true when the first button was chosen.
    virtual bool ask(const DriftAlert& alert) = 0;
    // The assistant's connected own AI, if any.
    virtual std::optional<DriftOwnAI> ownAI() = 0;
};

}  // namespace kettlemoor
