#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace platform {

// One stored setting. The kinds never turn into each other: an integer 1 and a double 1.0 are
// different values, and so are the Boolean true and the text "true".
class SettingsValue {
public:
    enum class Kind { boolean, integer, real, string, data, date, array, dictionary };

    using Data = std::vector<std::uint8_t>;
    using Array = std::vector<SettingsValue>;
    using Dictionary = std::map<std::string, SettingsValue, std::less<>>;
    struct Date {
        double secondsSince1970 = 0;
        friend bool operator==(const Date&, const Date&) = default;
    };

    SettingsValue() : value_(false) {}
    SettingsValue(bool value) : value_(value) {}
    // Any integer that fits in 64 signed bits; an unsigned 64-bit value would wrap, so it must be
    // converted by the caller.
    template <std::integral T>
        requires(!std::same_as<T, bool> && (std::is_signed_v<T> || sizeof(T) < sizeof(std::int64_t)))
    SettingsValue(T value) : value_(static_cast<std::int64_t>(value)) {}
    SettingsValue(double value) : value_(value) {}
    SettingsValue(std::string value) : value_(std::move(value)) {}
    SettingsValue(std::string_view value) : value_(std::string(value)) {}
    SettingsValue(const char* value) : value_(std::string(value)) {}
    SettingsValue(Data value) : value_(std::move(value)) {}
    SettingsValue(Date value) : value_(value) {}
    SettingsValue(Array value) : value_(std::move(value)) {}
    SettingsValue(Dictionary value) : value_(std::move(value)) {}

    Kind kind() const { return static_cast<Kind>(value_.index()); }

    // The value when it is of kind T (bool, std::int64_t, double, std::string, Data, Date, Array,
    // Dictionary), else null.
    template <class T>
    const T* get() const { return std::get_if<T>(&value_); }
    template <class T>
    T* get() { return std::get_if<T>(&value_); }
    template <class T>
    bool is() const { return std::holds_alternative<T>(value_); }

    // An integer or a double, as a double.
    std::optional<double> number() const;

    friend bool operator==(const SettingsValue&, const SettingsValue&) = default;

private:
    // The order of the alternatives is the order of Kind.
    std::variant<bool, std::int64_t, double, std::string, Data, Date, Array, Dictionary> value_;
};

}  // namespace platform
