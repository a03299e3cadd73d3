#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace weathertest {

// 2024-05-01 00:00:00 UTC, 09:00 in Seoul.
inline constexpr double mayFirst = 1714521600;
inline constexpr double hour = 3600;

// "2024-05-01T00:00:00Z" for a time in seconds since 1970.
inline std::string isoTime(double seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// A forecast span: a summary when a symbol is given, details when an amount is.
inline nlohmann::json span(std::optional<std::string> symbol, std::optional<double> amount = std::nullopt) {
    nlohmann::json s = nlohmann::json::object();
    if (symbol) s["summary"] = {{"symbol_code", *symbol}};
    if (amount) s["details"] = {{"precipitation_amount", *amount}};
    return s;
}

// One entry of the series; a null span is left out.
struct Entry {
    double at;
    std::optional<double> air;
    nlohmann::json next1 = nullptr;
    nlohmann::json next6 = nullptr;
    nlohmann::json next12 = nullptr;
    std::optional<double> wind = std::nullopt;
};

inline nlohmann::json entryJson(const Entry& e) {
    nlohmann::json details = nlohmann::json::object();
    if (e.air) details["air_temperature"] = *e.air;
    if (e.wind) details["wind_speed"] = *e.wind;
    nlohmann::json data = {{"instant", {{"details", details}}}};
    if (!e.next1.is_null()) data["next_1_hours"] = e.next1;
    if (!e.next6.is_null()) data["next_6_hours"] = e.next6;
    if (!e.next12.is_null()) data["next_12_hours"] = e.next12;
    return {{"time", isoTime(e.at)}, {"data", data}};
}

inline std::string document(const std::vector<Entry>& entries) {
    nlohmann::json series = nlohmann::json::array();
    for (const auto& e : entries) series.push_back(entryJson(e));
    return nlohmann::json{{"type", "Feature"}, {"properties", {{"timeseries", series}}}}.dump();
}

// Hourly entries from start, count of them, all at the same temperature and clear.
inline std::vector<Entry> hourly(double start, int count, double air = 10) {
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i) entries.push_back({start + i * hour, air, span("clearsky_day")});
    return entries;
}

}  // namespace weathertest
