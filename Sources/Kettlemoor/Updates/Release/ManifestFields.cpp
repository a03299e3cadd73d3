// Updates/Release holds the signed-manifest gate, the update check, install and relaunch.
#include "Kettlemoor/Updates/Release/ManifestFields.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {

// ManifestError passes this name to its base class, so it is the text of what(). The switch has no
// default, which lets a compiler warn about a case without a name; the last return serves values
// outside the enum.
std::string_view caseName(ManifestFailure failure) {
    switch (failure) {
        case ManifestFailure::tooBig: return "tooBig";
        case ManifestFailure::badSignature: return "badSignature";
        case ManifestFailure::badManifest: return "badManifest";
        case ManifestFailure::rollback: return "rollback";
    }
    return "badManifest";
}

}  // namespace kettlemoor

namespace kettlemoor::manifestfields {

namespace {

// A null value counts as absent, so {"a": null} and {} both give nullptr for "a". The pointer
// leads into object and lasts only as long as that value stays in place.
const nlohmann::json* find(const nlohmann::json& object, std::string_view key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return nullptr;
    return &*found;
}

FieldError wrongKind(std::string_view key) {
    return FieldError("field " + std::string(key) + " is missing or of the wrong kind");
}

// The parser stores 5 as unsigned, -5 as signed and 5.0 as floating point, hence three branches.
// The unsigned test has to come first because is_number_integer is true for unsigned values too:
// 9223372036854775808 would otherwise be converted to a negative number instead of giving none.
std::optional<std::int64_t> wholeNumber(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // 2^63 itself does not fit; every double below it in magnitude does when it is whole.
        if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) >= 9223372036854775808.0) {
            return std::nullopt;
        }
        // The checks above keep this conversion defined, as casting an out-of-range double to an
        // integer is not. 1e3 arrives here and gives 1000, while 2.5 has already given none.
        return static_cast<std::int64_t>(number);
    }
    return std::nullopt;
}

}  // namespace

nlohmann::json object(std::string_view bytes) {
    auto document = tessel::jsondepth::parse(bytes);
    if (document.tooDeep) throw FieldError("nested deeper than " + std::to_string(tessel::jsondepth::limit) + " levels");
    if (!document.value.is_object()) throw FieldError("not a JSON object");
    // value is a member of a local, which a plain return would copy; the move hands the whole tree
    // over.
    return std::move(document.value);
}

// The reference leads into object, so the caller must keep object alive while using it. A null
// value throws just like a missing key.
const nlohmann::json& member(const nlohmann::json& object, std::string_view key) {
    const auto* value = find(object, key);
    if (!value) throw wrongKind(key);
    return *value;
}

// Only absence reads as none. A value that is present but not a whole number throws, so a damaged
// field is not mistaken for an omitted one.
std::optional<std::int64_t> optionalInteger(const nlohmann::json& object, std::string_view key) {
    const auto* value = find(object, key);
    if (!value) return std::nullopt;
    const auto number = wholeNumber(*value);
    if (!number) throw wrongKind(key);
    return number;
}

std::int64_t integer(const nlohmann::json& object, std::string_view key) {
    const auto number = wholeNumber(member(object, key));
    if (!number) throw wrongKind(key);
    return *number;
}

std::optional<double> optionalNumber(const nlohmann::json& object, std::string_view key) {
    const auto* value = find(object, key);
    if (!value) return std::nullopt;
    if (!value->is_number()) throw wrongKind(key);
    return value->get<double>();
}

std::optional<bool> optionalBoolean(const nlohmann::json& object, std::string_view key) {
    const auto* value = find(object, key);
    if (!value) return std::nullopt;
    if (!value->is_boolean()) throw wrongKind(key);
    return value->get<bool>();
}

bool boolean(const nlohmann::json& object, std::string_view key) {
    const auto& value = member(object, key);
    if (!value.is_boolean()) throw wrongKind(key);
    return value.get<bool>();
}

// Testing the kind before get makes a mismatch a FieldError that names the key, where get itself
// would throw the JSON library's own exception.
std::string string(const nlohmann::json& object, std::string_view key) {
    const auto& value = member(object, key);
    if (!value.is_string()) throw wrongKind(key);
    return value.get<std::string>();
}

// size() counts bytes, which equals characters here because a byte outside ASCII fails the ranges
// below.
bool isSlug(std::string_view text) {
    if (text.empty() || text.size() > 32) return false;
    for (const char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    }
    return true;
}

// Trimming only decides whether there is any text. The count includes the outer spaces, so " ab "
// with a limit of 3 is refused for its 4 characters.
bool fits(std::string_view text, std::size_t limit) {
    return !tessel::text::trimmed(text).empty() && tessel::text::characterCount(text) <= limit;
}

}  // namespace kettlemoor::manifestfields
