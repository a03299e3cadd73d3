#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Platform/Settings/SettingsTrouble.hpp"
#include "Platform/Settings/SettingsValue.hpp"
#include "Platform/Signal.hpp"

namespace platform {

// A domain of settings: typed values under text keys. Every member is safe to call from any
// thread. Observers run on the thread that made the change, after the change, and never while the
// store holds one of its locks, so a callback may read or write the store.
class SettingsStore {
public:
    SettingsStore() = default;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    virtual ~SettingsStore() = default;

    virtual std::optional<SettingsValue> value(std::string_view key) const = 0;
    virtual void set(std::string_view key, SettingsValue value) = 0;
    virtual void remove(std::string_view key) = 0;
    // Empties the whole domain.
    virtual void removeAll() = 0;
    // In ascending byte order.
    virtual std::vector<std::string> keys() const = 0;

    bool has(std::string_view key) const { return value(key).has_value(); }

    // What keeps the domain from being kept as it should be, found when it was opened; none for
    // a store that keeps it, or was never meant to.
    virtual std::optional<SettingsTrouble> trouble() const { return std::nullopt; }

    // Writes what is not yet kept and waits; true when the domain is kept as it now stands. A
    // store meant for memory only has nothing to write.
    virtual bool flush() { return true; }

    // What the domain would take kept with these contents, beside the most it can keep; none for
    // a store that keeps any contents (or keeps nothing).
    struct Room {
        std::size_t needed = 0;
        std::size_t most = 0;
    };
    virtual std::optional<Room> room(const SettingsValue::Dictionary& contents) const;

    // Typed reads: a value of another kind reads as none, so a text "false" or a number is no
    // Boolean, and a double is no integer.
    std::optional<bool> boolean(std::string_view key) const;
    std::optional<std::int64_t> integer(std::string_view key) const;
    // An integer or a double.
    std::optional<double> number(std::string_view key) const;
    std::optional<std::string> string(std::string_view key) const;
    std::optional<SettingsValue::Data> data(std::string_view key) const;

    // The lenient Boolean reading of whatever is stored: a Boolean as it is; a number when it is
    // not zero; a text when it is "yes" or "true" in any case, or starts with an integer that is
    // not zero (after optional blanks and a sign); anything else, and a missing key, is false.
    bool booleanReading(std::string_view key) const;

    // Called after each change of the key's value (a set to a different value, a removal of a
    // stored key, or a removeAll that dropped it), until the subscription ends.
    [[nodiscard]] Subscription observe(std::string key, std::function<void()> callback);
    // Emitted with the key after each change of any key, before the key's own observers.
    Signal<const std::string&> changed;

protected:
    // Stores call this after a change, with none of their locks held.
    void notifyChanged(const std::string& key) const;

private:
    struct Observers {
        std::mutex mutex;  // guards byKey
        std::unordered_map<std::string, std::shared_ptr<Signal<>>> byKey;
    };
    // Shared so that a subscription outliving the store can still end safely.
    std::shared_ptr<Observers> observers_ = std::make_shared<Observers>();
};

}  // namespace platform
