#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace fuzzjson {

inline std::optional<nlohmann::json> parsed(std::string_view text) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

// A record read from a document is written back and read again unchanged; a document that is not
// a record may only throw a JSON error.
template <class Record>
void expectRoundTrip(const nlohmann::json& json) {
    try {
        const auto record = json.get<Record>();
        if (nlohmann::json::parse(nlohmann::json(record).dump()).get<Record>() != record) __builtin_trap();
    } catch (const nlohmann::json::exception&) {
    }
}

}  // namespace fuzzjson
