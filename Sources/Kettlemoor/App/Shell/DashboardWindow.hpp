#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "Kettlemoor/App/Shell/PageMemory.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"

class QWidget;

namespace kettlemoor {

class DashboardView;
class SystemMonitor;

// The dashboard in an ordinary window of its own, one for the program, titled with the program's
// name. While it is open the system monitor samples every second with full snapshots; closing it
// (its close button, Escape on the main page, a page's close request) stops the sampling, starts
// the page memory's keep time and frees the pages. Main thread.
class DashboardWindow {
public:
    struct Environment {
        SystemMonitor& monitor;
        PopoverMemory& memory;
        platform::MainQueue& queue;
        std::function<double()> now;  // seconds since 1970
        // The dashboard for a start page, over the program's models or a test's.
        std::function<std::unique_ptr<DashboardView>(const DashboardPage& first)> makeView;
        platform::Signal<>* closeRequest = nullptr;
    };

    explicit DashboardWindow(Environment environment);
    ~DashboardWindow();
    DashboardWindow(const DashboardWindow&) = delete;
    DashboardWindow& operator=(const DashboardWindow&) = delete;

    // Over the program's own monitor, settings and shared models; made on first use.
    static DashboardWindow& shared();

    // Shows the window on the page given, else on the page the memory gives back; an open window
    // comes to the front (on the page given, when one is).
    void open(std::optional<DashboardPage> page = std::nullopt);
    // Closes the window as its close button does.
    void close();

    bool isOpen() const;
    // While open: the window and the dashboard it shows.
    QWidget* window() const;
    DashboardView* view() const;

private:
    class Frame;
    void didClose();

    Environment env_;
    Frame* frame_ = nullptr;
    platform::Subscription closeWatch_;
};

}  // namespace kettlemoor
