#pragma once

#include <cstdint>
#include <mutex>
#include <utility>

#include "Platform/Settings/SettingsStore.hpp"

namespace platform {

// A settings domain held in memory. Tests use it as it is; the file store keeps its domain in one
// and persists it.
class MemorySettingsStore : public SettingsStore {
public:
    MemorySettingsStore() = default;
    explicit MemorySettingsStore(SettingsValue::Dictionary contents) : contents_(std::move(contents)) {}

    std::optional<SettingsValue> value(std::string_view key) const override;
    // Setting the value a key already holds is no change: nothing is notified.
    void set(std::string_view key, SettingsValue value) override;
    void remove(std::string_view key) override;
    void removeAll() override;
    std::vector<std::string> keys() const override;

protected:
    // The contents and their generation, which grows by one with every change.
    std::pair<SettingsValue::Dictionary, std::uint64_t> snapshot() const;
    // Called after every change, before the observers, with no lock held.
    virtual void didChange() {}

private:
    mutable std::mutex mutex_;  // guards contents_ and generation_
    SettingsValue::Dictionary contents_;
    std::uint64_t generation_ = 0;
};

}  // namespace platform
