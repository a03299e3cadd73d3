#pragma once

#include <string>

#include <nlohmann/json.hpp>

// Lenient reading of JSON from outside the program: a member of the wrong kind reads as missing.
namespace platform::jsonmembers {

// The member, or none when the value is no object or has no such member.
inline const nlohmann::json* member(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// A text member; empty when it is missing or not text.
inline std::string text(const nlohmann::json& object, const char* key) {
    const nlohmann::json* value = member(object, key);
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

// An object member; the empty object when it is missing or not an object.
inline nlohmann::json object(const nlohmann::json& object, const char* key) {
    const nlohmann::json* value = member(object, key);
    return value && value->is_object() ? *value : nlohmann::json::object();
}

}  // namespace platform::jsonmembers
