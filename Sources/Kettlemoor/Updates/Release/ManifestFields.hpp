#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace kettlemoor {

// Why the season or the sponsor manifest was refused. The failures carry no message: what() is
// the case name, and the checks put a failure in words of their own (ManifestCheckWords).
enum class ManifestFailure { tooBig, badSignature, badManifest, rollback };

std::string_view caseName(ManifestFailure failure);

struct ManifestError : std::runtime_error {
    explicit ManifestError(ManifestFailure failure)
        : std::runtime_error(std::string(caseName(failure))), failure(failure) {}
    ManifestFailure failure;
};

}  // namespace kettlemoor

// Typed reads of the fields of a signed JSON manifest, with the rules the manifests share. A
// required key that is missing or of the wrong kind throws FieldError; an optional key that is
// missing or null reads as none.
namespace kettlemoor::manifestfields {

struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The document's bytes as one JSON object.
nlohmann::json object(std::string_view bytes);

// A whole number that fits in 64 signed bits; a number with a fraction, or 1e30, is refused,
// while 2.0 reads as 2.
std::int64_t integer(const nlohmann::json& object, std::string_view key);
std::optional<std::int64_t> optionalInteger(const nlohmann::json& object, std::string_view key);
// Any number; true and false are no numbers.
std::optional<double> optionalNumber(const nlohmann::json& object, std::string_view key);
bool boolean(const nlohmann::json& object, std::string_view key);
std::optional<bool> optionalBoolean(const nlohmann::json& object, std::string_view key);
std::string string(const nlohmann::json& object, std::string_view key);
const nlohmann::json& member(const nlohmann::json& object, std::string_view key);

// 1 to 32 characters, each a lower-case ASCII letter, an ASCII digit or "-".
bool isSlug(std::string_view text);

// Not blank once white space and newlines are trimmed from both ends, and at most `limit`
// user-perceived characters as written.
bool fits(std::string_view text, std::size_t limit);

}  // namespace kettlemoor::manifestfields
