#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// Strict readers of the values of the friend protocol's JSON. Each throws nlohmann::json::exception
// when the value has another form, so that a message or record fails as a whole.
namespace kettlemoor::SocialJson {

// The value of a required member: present and not null.
const nlohmann::json& member(const nlohmann::json& object, const char* key);
// The value of an optional member, or null when it is missing or null.
const nlohmann::json* optionalMember(const nlohmann::json& object, const char* key);
void requireObject(const nlohmann::json& json, const char* what);

std::string text(const nlohmann::json& json);
// JSON true or false only: numbers and strings are no booleans.
bool boolean(const nlohmann::json& json);
// Any finite JSON number (an integral one reads as a double too), never a boolean.
double number(const nlohmann::json& json);
// A JSON number with an integral value (3.0 reads as 3) within the signed 64-bit range.
std::int64_t int64(const nlohmann::json& json);
std::uint32_t uint32(const nlohmann::json& json);
// A JSON integer read exactly, all 64 bits: floating-point numbers and negative values fail.
std::uint64_t uint64(const nlohmann::json& json);
// Standard Base64 with its padding and no line breaks (written by updatecrypto::encodeBase64).
std::string bytes(const nlohmann::json& json);

}  // namespace kettlemoor::SocialJson
