#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "Kettlemoor/Updates/Plugins/PluginCenter.hpp"
#include "Kettlemoor/Updates/Release/UpdateCheck.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// Keeps the plugin centre in step while the program runs: at every change of day it computes
// the open plugins again and fetches the signed plugins manifest, which it hands to the centre
// to keep; the first fetch comes a minute after the start. Main thread only.
class PluginDaily {
public:
    // Starts fetching plugins.json and its signature; calls back on the main thread.
    using Fetch = std::function<platform::Cancellable(std::function<void(std::optional<UpdateCheck::ManifestBytes>)>)>;

    static constexpr double firstFetchDelay = 60;

    PluginDaily(PluginCenter& center, std::shared_ptr<platform::SettingsStore> defaults, platform::MainQueue& queue,
                platform::Signal<>& dayChanged, Fetch fetch);
    PluginDaily(const PluginDaily&) = delete;
    PluginDaily& operator=(const PluginDaily&) = delete;

    // The program's watch over PluginCenter::shared(), the maker's host and the local midnight.
    static PluginDaily& shared();

    // Arms the first fetch; a second start changes nothing.
    void start();

private:
    void dayChanged();
    void fetch();
    std::chrono::system_clock::time_point now() const;

    PluginCenter& center_;
    std::shared_ptr<platform::SettingsStore> defaults_;
    platform::MainQueue& queue_;
    Fetch fetch_;
    platform::Subscription day_;
    platform::Cancellable first_;
    platform::Cancellable task_;
    bool started_ = false;
};

}  // namespace kettlemoor
