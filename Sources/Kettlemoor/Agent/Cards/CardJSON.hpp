#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Agent/Center/AgentAction.hpp"

// The pieces every part of an approval card's stored form shares.
namespace kettlemoor::cardjson {

// Why a stored card (or a part of one) could not be read. what() is an English sentence.
class CardFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The canonical bytes of a value: compact, keys in ascending byte order, "/" left as it is,
// other characters outside ASCII written as themselves. A string that is not valid UTF-8 is
// written with U+FFFD in place of the bad bytes, so encoding never fails and the same value
// always gives the same bytes.
std::string canonical(const nlohmann::json& value);

// 2025-03-01T09:30:00Z: UTC, whole seconds (a fraction is cut off).
std::string dateText(AgentDate date);
// Reads exactly that form; anything else (a fraction, an offset, a day that does not exist)
// throws CardFormatError.
AgentDate date(const nlohmann::json& value);
// The date a whole-second text stands for: the instant with its fraction cut off.
AgentDate wholeSeconds(AgentDate date);

// An object of one keyed case, {"name": {...}}: the one member whose name is in names, and its
// value. Members that name no case are ignored; none or several case members throw
// "Invalid number of keys found, expected one.".
std::pair<std::string_view, const nlohmann::json&> oneCase(const nlohmann::json& object,
                                                         std::initializer_list<std::string_view> names);

// Members that must be present with their type; each throws CardFormatError naming the key.
const nlohmann::json& member(const nlohmann::json& object, std::string_view key);
std::string text(const nlohmann::json& object, std::string_view key);
bool boolean(const nlohmann::json& object, std::string_view key);
std::int64_t integer(const nlohmann::json& object, std::string_view key);
// A member that may be missing or null.
std::optional<std::string> optionalText(const nlohmann::json& object, std::string_view key);
std::optional<AgentDate> optionalDate(const nlohmann::json& object, std::string_view key);

}  // namespace kettlemoor::cardjson
