/*
 * Builds typed reads and per-key observation on top of the virtual value(). The typed readers
 * answer none for a missing key or a value of another kind, while booleanReading converts what it
 * finds. observe creates a key's signal on demand, and cancelling the last subscription drops it
 * again. notifyChanged raises the store-wide signal first, then the key's own.
 */
#include "Platform/Settings/SettingsStore.hpp"

#include <cctype>
#include <cstdlib>

namespace platform {
namespace {

template <class T>
std::optional<T> valueOfKind(const SettingsStore& store, std::string_view key) {
    const auto stored = store.value(key);
    if (!stored) return std::nullopt;
    // Returns a copy, since the pointer leads into the local stored value.
    if (const T* typed = stored->get<T>()) return *typed;
    return std::nullopt;
}

// Case is ignored for the words; otherwise a leading decimal number other than zero counts as
// true. "YES" and "12abc" read true; "0", "on" and an empty text read false.
bool textReadsTrue(std::string_view text) {
    std::string lower;
    for (const char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "yes" || lower == "true") return true;
    const std::string copy(text);  // strtoll needs a terminated string
    char* end = nullptr;
    const long long number = std::strtoll(copy.c_str(), &end, 10);
    return end != copy.c_str() && number != 0;
}

}  // namespace

std::optional<SettingsStore::Room> SettingsStore::room(const SettingsValue::Dictionary&) const { return std::nullopt; }

std::optional<bool> SettingsStore::boolean(std::string_view key) const { return valueOfKind<bool>(*this, key); }

std::optional<std::int64_t> SettingsStore::integer(std::string_view key) const {
    return valueOfKind<std::int64_t>(*this, key);
}

std::optional<double> SettingsStore::number(std::string_view key) const {
    const auto stored = value(key);
    return stored ? stored->number() : std::nullopt;
}

std::optional<std::string> SettingsStore::string(std::string_view key) const {
    return valueOfKind<std::string>(*this, key);
}

std::optional<SettingsValue::Data> SettingsStore::data(std::string_view key) const {
    return valueOfKind<SettingsValue::Data>(*this, key);
}

bool SettingsStore::booleanReading(std::string_view key) const {
    const auto stored = value(key);
    if (!stored) return false;
    if (const bool* flag = stored->get<bool>()) return *flag;
    if (const auto number = stored->number()) return *number != 0;
    if (const auto* text = stored->get<std::string>()) return textReadsTrue(*text);
    return false;
}

Subscription SettingsStore::observe(std::string key, std::function<void()> callback) {
    std::shared_ptr<Signal<>> signal;
    {
        std::lock_guard lock(observers_->mutex);
        auto& slot = observers_->byKey[key];
        if (!slot) slot = std::make_shared<Signal<>>();
        signal = slot;
    }
    auto connection = std::make_shared<Subscription>(signal->connect(std::move(callback)));
    // The weak pointer lets a subscription outlive the store: it then only disconnects. Cancelling
    // comes before the count, so the last of two subscriptions finds zero and erases the entry,
    // while the first finds one and leaves it.
    return Subscription([connection, weak = std::weak_ptr<Observers>(observers_), key = std::move(key)] {
        connection->cancel();
        const auto observers = weak.lock();
        if (!observers) return;
        std::lock_guard lock(observers->mutex);
        const auto found = observers->byKey.find(key);
        if (found != observers->byKey.end() && found->second->connectionCount() == 0) observers->byKey.erase(found);
    });
}

void SettingsStore::notifyChanged(const std::string& key) const {
    changed.emit(key);
    std::shared_ptr<Signal<>> signal;
    {
        std::lock_guard lock(observers_->mutex);
        const auto found = observers_->byKey.find(key);
        if (found == observers_->byKey.end()) return;
        // The shared copy keeps the signal alive while it is raised, even if a callback cancels
        // the key's last subscription and erases the entry. Raising it after the lock is released
        // leaves callbacks free to observe or cancel, which take the same lock.
        signal = found->second;
    }
    signal->emit();
}

}  // namespace platform

