#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"
#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// One property of a settings model: read from its key once when the model is made, written back
// on every assignment (also one that leaves the value as it was), announcing the change first.
template <class T>
class Setting {
public:
    // How a value is kept under its key: read gives the value for whatever is stored (or not),
    // write stores it.
    struct Codec {
        std::function<T(const platform::SettingsStore&, std::string_view key)> read;
        std::function<void(platform::SettingsStore&, std::string_view key, const T&)> write;
    };

    Setting(platform::SettingsStore& store, std::string key, Codec codec, platform::Signal<>& willChange)
        : store_(store), key_(std::move(key)), codec_(std::move(codec)), willChange_(willChange),
          value_(codec_.read(store_, key_)) {}
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;

    const T& get() const { return value_; }
    const std::string& key() const { return key_; }

    void set(T value) {
        willChange_.emit();
        value_ = std::move(value);
        codec_.write(store_, key_, value_);
    }

private:
    platform::SettingsStore& store_;
    std::string key_;
    Codec codec_;
    platform::Signal<>& willChange_;
    T value_;
};

// The stored forms the settings models use.
namespace codec {

// JSON made with default options, kept as data. Data that is missing, not data or does not decode
// gives the fallback and stays stored as it was; a value that cannot be encoded is not written.
template <class T>
typename Setting<T>::Codec json(T fallback) {
    return {
        [fallback = std::move(fallback)](const platform::SettingsStore& store, std::string_view key) -> T {
            const auto data = store.data(key);
            if (!data) return fallback;
            const auto parsed = tessel::jsondepth::parse(*data).value;
            if (parsed.is_discarded()) return fallback;
            try {
                return parsed.template get<T>();
            } catch (const nlohmann::json::exception&) {
                return fallback;
            }
        },
        [](platform::SettingsStore& store, std::string_view key, const T& value) {
            try {
                const std::string text = nlohmann::json(value).dump();
                store.set(key, platform::SettingsValue::Data(text.begin(), text.end()));
            } catch (const nlohmann::json::exception&) {
            }
        },
    };
}

// The raw text; a missing or unknown text reads as the first case.
template <tessel::RawEnum E>
typename Setting<E>::Codec enumeration() {
    return {
        [](const platform::SettingsStore& store, std::string_view key) {
            const auto text = store.string(key);
            const auto found = text ? tessel::fromRawValue<E>(*text) : std::nullopt;
            return found.value_or(tessel::allCases<E>()[0]);
        },
        [](platform::SettingsStore& store, std::string_view key, const E& value) {
            store.set(key, std::string(rawValue(value)));
        },
    };
}

// A text; no value removes the key.
inline Setting<std::optional<std::string>>::Codec optionalText() {
    return {
        [](const platform::SettingsStore& store, std::string_view key) { return store.string(key); },
        [](platform::SettingsStore& store, std::string_view key, const std::optional<std::string>& value) {
            if (value) {
                store.set(key, *value);
            } else {
                store.remove(key);
            }
        },
    };
}

inline void writeBoolean(platform::SettingsStore& store, std::string_view key, const bool& value) {
    store.set(key, value);
}

// A switch that counts the stored value only when it is a Boolean.
inline Setting<bool>::Codec strictSwitch(bool fallback) {
    return {
        [fallback](const platform::SettingsStore& store, std::string_view key) {
            return store.boolean(key).value_or(fallback);
        },
        writeBoolean,
    };
}

// A switch read leniently from whatever is stored; missing reads as off.
inline Setting<bool>::Codec lenientSwitch() {
    return {
        [](const platform::SettingsStore& store, std::string_view key) { return store.booleanReading(key); },
        writeBoolean,
    };
}

}  // namespace codec

}  // namespace kettlemoor
