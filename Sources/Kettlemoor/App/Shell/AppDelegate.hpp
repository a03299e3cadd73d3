#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Metrics/Samplers/SystemMonitor.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor {

// The one delegate of the desktop companion's application object: it hands the launch to the
// cursor friend and routes a settings file opened from the file manager to the settings import.
class AppDelegate {
public:
    struct Hooks {
        std::function<void()> launch;                                       // the cursor friend
        std::function<void(const std::filesystem::path&)> importSetupFile;  // the settings import
        std::function<void(const std::string& url)> openURL;               // the program's own links
    };

    AppDelegate(platform::MainQueue& queue, Hooks hooks);

    void applicationWillFinishLaunching() {}
    void applicationDidFinishLaunching();
    // Paths or file URLs handed to the program; only the first settings file is imported, later,
    // from the main queue. Links of the program's own scheme go, in order, to openURL.
    void open(const std::vector<std::string>& urls);
    void applicationWillTerminate() {}

    static std::optional<std::filesystem::path> firstSetupFile(const std::vector<std::string>& urls);
    // A link of the program's own scheme, "bramblewick:", in any case.
    static bool isProgramURL(const std::string& url);

private:
    platform::MainQueue& queue_;
    Hooks hooks_;
    SystemMonitor monitor_;  // made with the delegate and never started: nothing here samples
};

}  // namespace kettlemoor
