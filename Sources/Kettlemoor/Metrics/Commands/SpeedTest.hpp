#pragma once

#include <memory>
#include <optional>
#include <variant>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Cancellable.hpp"
#include "Platform/Clock.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Published.hpp"
#include "Platform/Settings/SettingsStore.hpp"

namespace kettlemoor {

// The Internet connection's download and upload speed, measured by the speedtest-cli program
// when the user asks, with the last result kept in the settings under "speedTest".
class SpeedTest {
public:
    struct Reading {
        double downMbps = 0;  // megabits (10^6 bits) per second
        double upMbps = 0;
        double date = 0;  // when it finished, seconds since 1970
        friend bool operator==(const Reading&, const Reading&) = default;
    };

    // The measuring program, called by its absolute path with its arguments as a list; the
    // standard one is speedtest-cli as found on PATH.
    struct Tool {
        std::string path;
        std::vector<std::string> arguments;
        double timeout = 0;  // seconds before the run is given up
        static Tool standard();
    };

    static constexpr std::string_view settingsKey = "speedTest";

    SpeedTest(std::shared_ptr<platform::SettingsStore> store, platform::MainQueue& queue, Tool tool = Tool::standard());
    SpeedTest(const SpeedTest&) = delete;
    SpeedTest& operator=(const SpeedTest&) = delete;

    // The program's instance over AppDefaults' store and the program's main queue.
    static SpeedTest& shared();
    // The tooltip of the measure buttons.
    static std::string helpText();

    // Starts one measurement in the background, unless one is running. Main thread.
    void run();
    // Makes r the last reading and stores it.
    void save(const Reading& r);

    // Why the tool cannot measure on this machine (it is not installed), or nothing.
    static std::optional<std::string> unavailable(const Tool& tool);
    // Runs the tool and reads its output; blocks for the whole run. A text says why it failed and
    // what would help.
    static std::variant<Reading, std::string> measure(const Tool& tool, const platform::Clock& clock);
    // The tool's JSON report ("download" and "upload" in bits per second). Nothing unless both
    // are numbers and at least one is above 0.
    static std::optional<Reading> parse(std::string_view output, double date);

    // The stored form: {"downMbps":…,"upMbps":…,"date":…}, the date in seconds since 2001-01-01.
    static std::string encode(const Reading& r);
    static std::optional<Reading> decode(std::string_view json);

    platform::Published<std::optional<Reading>> last;
    platform::Published<bool> isRunning{false};
    platform::Published<std::optional<std::string>> failed;  // why the last run failed

private:
    std::shared_ptr<platform::SettingsStore> store_;
    platform::MainQueue& queue_;
    Tool tool_;
    platform::Cancellable pending_;
};

}  // namespace kettlemoor
