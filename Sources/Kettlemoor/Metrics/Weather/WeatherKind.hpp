#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// The seven kinds of weather the program tells apart, in their order.
enum class WeatherKind : std::uint8_t { clear, partly, cloudy, fog, rain, snow, thunder };

std::string_view rawValue(WeatherKind kind);  // "clear", "partly", ...

// What a forecast symbol code says: its kind, and night when the code ends in "_night"
// (false for "_day" or "_polartwilight", none when the code has no suffix).
struct SymbolKind {
    WeatherKind kind = WeatherKind::clear;
    std::optional<bool> night{};
    friend bool operator==(const SymbolKind&, const SymbolKind&) = default;
};
SymbolKind kindFromSymbol(std::string_view symbol);

// The kind's words, localised when asked for.
std::string title(WeatherKind kind);
// The spoken phrase: casual first, polite second.
std::pair<std::string, std::string> phrase(WeatherKind kind);
// The two lines the weather window says when clicked.
std::array<std::string, 2> quips(WeatherKind kind);

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::WeatherKind> {
    using T = kettlemoor::WeatherKind;
    static constexpr std::array values{T::clear, T::partly, T::cloudy, T::fog, T::rain, T::snow, T::thunder};
};
