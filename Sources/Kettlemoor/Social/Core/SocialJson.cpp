/*
 * Reads single values out of a parsed JSON tree and throws an nlohmann exception as soon as one
 * has the wrong form. The member lookups find a value inside an object, and the typed readers then
 * check its stored JSON type before converting it, because the library's own get would silently
 * turn one number type into another. Integers come in two strengths: int64 and uint32 also take
 * floats with an integral value, while uint64 does not.
 */
#include "Kettlemoor/Social/Core/SocialJson.hpp"

#include <cmath>
#include <limits>

#include "Platform/Crypto/SelfUpdateCrypto.hpp"

namespace kettlemoor::SocialJson {
namespace {

[[noreturn]] void wrongForm(const nlohmann::json& json, const std::string& expected) {
    throw nlohmann::json::type_error::create(302, "expected " + expected + ", got " + json.type_name(), &json);
}

// Used for a value of the right kind but the wrong size; wrongForm covers the wrong kind. Both
// exceptions derive from json::exception, so one catch handles either.
[[noreturn]] void outOfRange(const nlohmann::json& json, const char* type) {
    throw nlohmann::json::out_of_range::create(406, std::string("the number does not fit in ") + type, &json);
}

// The integral value of a floating-point JSON number, for the readers of signed and 32-bit
// integers; 2^63 itself is the first value that no longer fits.
double integralFloat(const nlohmann::json& json) {
    const double value = json.get<double>();
    if (!std::isfinite(value) || std::trunc(value) != value) wrongForm(json, "an integral number");
    return value;
}

}  // namespace

// find returns end() for anything but an object, so a non-object is reported as a missing key. The
// returned reference points into object and lives no longer than it does.
const nlohmann::json& member(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) {
        throw nlohmann::json::out_of_range::create(403, std::string("key '") + key + "' not found", &object);
    }
    if (found->is_null()) throw nlohmann::json::type_error::create(302, std::string("'") + key + "' is null", &object);
    return *found;
}

const nlohmann::json* optionalMember(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

void requireObject(const nlohmann::json& json, const char* what) {
    if (!json.is_object()) wrongForm(json, std::string(what) + " object");
}

std::string text(const nlohmann::json& json) {
    if (!json.is_string()) wrongForm(json, "a string");
    return json.get<std::string>();
}

bool boolean(const nlohmann::json& json) {
    if (!json.is_boolean()) wrongForm(json, "a boolean");
    return json.get<bool>();
}

double number(const nlohmann::json& json) {
    if (!json.is_number()) wrongForm(json, "a number");
    const double value = json.get<double>();
    if (!std::isfinite(value)) outOfRange(json, "a finite double");  // 1e400 parses as infinity
    return value;
}

std::int64_t int64(const nlohmann::json& json) {
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        // The parser stores non-negative integers as unsigned, so 9223372036854775808 arrives here
        // and must be refused before the cast.
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) outOfRange(json, "64 bits");
        return static_cast<std::int64_t>(value);
    }
    if (json.is_number_integer()) return json.get<std::int64_t>();
    if (!json.is_number_float()) wrongForm(json, "an integer");
    const double value = integralFloat(json);
    // The lower bound is inclusive because -2^63 is a valid int64; the upper one is exclusive.
    if (value < -9223372036854775808.0 || value >= 9223372036854775808.0) outOfRange(json, "64 bits");
    return static_cast<std::int64_t>(value);
}

std::uint32_t uint32(const nlohmann::json& json) {
    // Going through int64 means 3.0 is accepted here too, while -1 and 4294967296 fail the range
    // check below.
    const std::int64_t value = int64(json);
    if (value < 0 || value > std::numeric_limits<std::uint32_t>::max()) outOfRange(json, "32 unsigned bits");
    return static_cast<std::uint32_t>(value);
}

std::uint64_t uint64(const nlohmann::json& json) {
    if (json.is_number_unsigned()) return json.get<std::uint64_t>();
    if (json.is_number_integer()) {
        // Reached by negative numbers, and by non-negative ones stored as signed, which a tree
        // built in code can hold.
        if (json.get<std::int64_t>() < 0) outOfRange(json, "64 unsigned bits");
        return static_cast<std::uint64_t>(json.get<std::int64_t>());
    }
    wrongForm(json, "an unsigned integer");
}

std::string bytes(const nlohmann::json& json) {
    if (!json.is_string()) wrongForm(json, "a Base64 string");
    auto decoded = updatecrypto::decodeBase64(json.get_ref<const std::string&>());
    if (!decoded) wrongForm(json, "standard Base64");
    return std::move(*decoded);
}


}  // namespace kettlemoor::SocialJson
