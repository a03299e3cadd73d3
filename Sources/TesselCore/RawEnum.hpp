#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace tessel {

// An enumeration with a raw value specialises EnumCases with its cases in declaration order and
// offers an overload rawValue(E). fromRawValue then finds a case by its exact raw value, and the
// JSON form of the enumeration is its raw value; reading any other value fails.
template <class E>
struct EnumCases;

template <class E>
concept RawEnum = std::is_enum_v<E> && requires { EnumCases<E>::values; };

template <RawEnum E>
constexpr const auto& allCases() {
    return EnumCases<E>::values;
}

template <RawEnum E, class Raw>
std::optional<E> fromRawValue(const Raw& raw) {
    for (E value : allCases<E>()) {
        if (rawValue(value) == raw) return value;
    }
    return std::nullopt;
}

// Reads a JSON number that is a whole number, as the JSON coder of stored records does: 3 and
// 3.0 read as 3, 3.5 and "3" fail, and so does a whole number beyond the signed 64-bit range
// (which the JSON library keeps unsigned and would otherwise wrap into a negative number).
template <class BasicJson>
std::int64_t exactInteger(const BasicJson& json) {
    if (json.is_number_unsigned()) {
        const auto value = json.template get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            throw BasicJson::out_of_range::create(406, "whole number out of range: " + json.dump(), &json);
        }
        return static_cast<std::int64_t>(value);
    }
    if (json.is_number_integer()) return json.template get<std::int64_t>();
    if (json.is_number_float()) {
        const double value = json.template get<double>();
        if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 9.0e15) {
            return static_cast<std::int64_t>(value);
        }
    }
    throw BasicJson::type_error::create(302, "expected a whole number, got " + json.dump(), &json);
}

}  // namespace tessel

namespace nlohmann {

template <tessel::RawEnum E>
struct adl_serializer<E> {
    template <class BasicJson>
    static void to_json(BasicJson& json, E value) {
        json = rawValue(value);
    }

    template <class BasicJson>
    static void from_json(const BasicJson& json, E& value) {
        using Raw = std::decay_t<decltype(rawValue(value))>;
        std::optional<E> found;
        if constexpr (std::is_integral_v<Raw>) {
            found = tessel::fromRawValue<E>(tessel::exactInteger(json));
        } else {
            found = tessel::fromRawValue<E>(json.template get<std::string>());
        }
        if (!found) throw BasicJson::other_error::create(501, "unknown case " + json.dump(), &json);
        value = *found;
    }
};

}  // namespace nlohmann
