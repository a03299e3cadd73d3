#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// "Kettlemoor.closePopover": the request that the dashboard popover close, posted by a page
// before it sends the user to another program.
platform::Signal<>& marloClosePopover();

// How the program hands the user over to the desktop: other applications and links.
class AppOpener {
public:
    virtual ~AppOpener() = default;

    // Starts an installed application by its desktop entry id ("org.gnome.SystemMonitor.desktop").
    // Only entries installed in the desktop's application folders count; false when there is no
    // such entry or it cannot be started.
    virtual bool openApplication(std::string_view desktopID) = 0;
    // Opens a link ("https:", "mailto:", "file:", ...) with the user's preferred program; false
    // when it is no link or cannot be handed over.
    virtual bool openURL(std::string_view url) = 0;
    // As openURL, and done learns on the main queue whether the link was taken in the end.
    virtual void openLink(std::string_view url, std::function<void(bool opened)> done) { done(openURL(url)); }

    // The desktop's own launchers, gio and xdg-open, each started with an argument list.
    static AppOpener& shared();
};

// The launchers behind AppOpener::shared(), over the given application folders (first match wins).
class DesktopOpener final : public AppOpener {
public:
    // done of openLink runs on queue, the program's main queue when none is given.
    explicit DesktopOpener(std::vector<std::filesystem::path> applicationFolders, platform::MainQueue* queue = nullptr);
    // $XDG_DATA_HOME/applications, then <each of $XDG_DATA_DIRS>/applications.
    static std::vector<std::filesystem::path> standardFolders();

    bool openApplication(std::string_view desktopID) override;
    bool openURL(std::string_view url) override;
    // Whether xdg-open found a program for the link: its exit status.
    void openLink(std::string_view url, std::function<void(bool opened)> done) override;

    // The installed entry file of a desktop id; empty when the id is malformed or not installed.
    std::filesystem::path entryFile(std::string_view desktopID) const;
    // Whether text starts with a URL scheme ("name:"), so a launcher cannot take it for an option.
    static bool isURL(std::string_view text);

private:
    std::vector<std::filesystem::path> folders_;
    platform::MainQueue* queue_;
};

namespace External {

// Asks the popover to close, then starts the application; what happens then is not reported.
void openApp(std::string_view desktopID, AppOpener& opener = AppOpener::shared());

}  // namespace External

}  // namespace kettlemoor
