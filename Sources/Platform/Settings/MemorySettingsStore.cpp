/*
 * Keeps one map of settings behind one lock. Each mutator edits the map and steps the generation
 * under the lock, releases it, then calls didChange and notifies observers, so those can call back
 * into the store. snapshot copies the map and its generation under one lock, which lets a subclass
 * tell later whether anything changed since.
 */
#include "Platform/Settings/MemorySettingsStore.hpp"

namespace platform {

std::optional<SettingsValue> MemorySettingsStore::value(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto found = contents_.find(key);
    if (found == contents_.end()) return std::nullopt;
    return found->second;
}

void MemorySettingsStore::set(std::string_view key, SettingsValue value) {
    std::string name(key);
    {
        std::lock_guard lock(mutex_);
        const auto found = contents_.find(key);
        if (found != contents_.end()) {
            if (found->second == value) return;
            found->second = std::move(value);
        } else {
            contents_.emplace(name, std::move(value));
        }
        ++generation_;
    }
    didChange();
    notifyChanged(name);
}

void MemorySettingsStore::remove(std::string_view key) {
    std::string name(key);
    {
        std::lock_guard lock(mutex_);
        const auto found = contents_.find(key);
        if (found == contents_.end()) return;
        contents_.erase(found);
        ++generation_;
    }
    didChange();
    notifyChanged(name);
}

void MemorySettingsStore::removeAll() {
    SettingsValue::Dictionary removed;
    {
        std::lock_guard lock(mutex_);
        if (contents_.empty()) return;
        // The swap empties the map at once and keeps the old keys for the notifications, so an
        // observer of the first key already finds the others gone. Removing three keys steps the
        // generation once but notifies three times.
        removed.swap(contents_);
        ++generation_;
    }
    didChange();
    for (const auto& [key, value] : removed) notifyChanged(key);
}

std::vector<std::string> MemorySettingsStore::keys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    names.reserve(contents_.size());
    for (const auto& [key, value] : contents_) names.push_back(key);
    return names;
}

std::pair<SettingsValue::Dictionary, std::uint64_t> MemorySettingsStore::snapshot() const {
    std::lock_guard lock(mutex_);
    return {contents_, generation_};
}

}  // namespace platform
