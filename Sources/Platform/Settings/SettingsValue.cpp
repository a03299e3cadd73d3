/*
 * Widens a stored integer to double, rounding some beyond 2^53; a Boolean or text gives none.
 */
#include "Platform/Settings/SettingsValue.hpp"

namespace platform {

std::optional<double> SettingsValue::number() const {
    if (const auto* integer = get<std::int64_t>()) return static_cast<double>(*integer);
    if (const auto* real = get<double>()) return *real;
    return std::nullopt;
}

}  // namespace platform
