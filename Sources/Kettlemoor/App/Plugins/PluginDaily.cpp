/*
 * Runs one fetch routine from two triggers: a single delayed timer armed by start(), and the day
 * signal. A fetched manifest goes to the centre together with the settings store and the current
 * time.
 */
#include "Kettlemoor/App/Plugins/PluginDaily.hpp"

#include "Kettlemoor/App/Shell/DayChange.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"

namespace kettlemoor {

// The subscription is live from here on, so a change of day fetches even before start().
PluginDaily::PluginDaily(PluginCenter& center, std::shared_ptr<platform::SettingsStore> defaults,
                         platform::MainQueue& queue, platform::Signal<>& dayChanged, Fetch fetch)
    : center_(center), defaults_(std::move(defaults)), queue_(queue), fetch_(std::move(fetch)),
      day_(dayChanged.connect([this] { this->dayChanged(); })) {}

PluginDaily& PluginDaily::shared() {
    static PluginDaily daily(PluginCenter::shared(), AppDefaults::store(), platform::MainQueue::shared(),
                             DayChange::shared().changed, [](auto done) {
                                 return UpdateCheck::downloadInBackground(
                                     [] { return PluginCheck::fetch(std::nullopt); }, std::move(done));
                             });
    return daily;
}

void PluginDaily::start() {
    if (started_) return;
    started_ = true;
    first_ = queue_.after(firstFetchDelay, [this] { fetch(); });
}

// Takes the queue clock's reading as seconds since 1970, so that dates follow the same clock as
// the queue.
std::chrono::system_clock::time_point PluginDaily::now() const {
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(queue_.clock().now())));
}

// Refreshing first lets the manifest in use open what is due today without waiting for the fetch,
// which may fail.
void PluginDaily::dayChanged() {
    center_.refresh(now());
    fetch();
}

void PluginDaily::fetch() {
    task_ = fetch_([this](std::optional<UpdateCheck::ManifestBytes> fetched) {
        // A failed fetch keeps the manifest in use; the next day tries again.
        if (fetched) center_.keep(*defaults_, *fetched, now());
    });
}

}  // namespace kettlemoor
