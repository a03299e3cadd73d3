/*
 * Turns the signed update document into a ReleaseManifest or throws. fetchManifest obtains the
 * manifest and signature bytes, verify checks the signature over those exact bytes, and decode
 * parses them only after that. The order keeps JSON with a bad signature from being interpreted at
 * all on this path.
 */
#include "Kettlemoor/Updates/Release/ReleaseManifest.hpp"

#include <algorithm>
#include <cctype>
#include <limits>

#include <nlohmann/json.hpp>

#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/RawEnum.hpp"

namespace kettlemoor::UpdateCheck {
namespace {

// A null value counts as present here; text then refuses it because it is not a string.
const nlohmann::json& required(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) throw UpdateError(UpdateError::badManifest);
    return *found;
}

std::string text(const nlohmann::json& object, const char* key) {
    const auto& value = required(object, key);
    if (!value.is_string()) throw UpdateError(UpdateError::badManifest);
    return value.get<std::string>();
}

std::int64_t integer(const nlohmann::json& object, const char* key) {
    const auto& value = required(object, key);
    // Values above the signed range, from 9223372036854775808 up, are refused before exactInteger
    // sees them.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max()) {
        throw UpdateError(UpdateError::badManifest);
    }
    try {
        return tessel::exactInteger(value);
    } catch (const nlohmann::json::exception&) {
        // Translates the JSON library's exceptions, so a wrong type is reported like a missing
        // key.
        throw UpdateError(UpdateError::badManifest);
    }
}

// A SHA-256 digest has 32 bytes, hence 64 digits. Letters of either case pass, which is why the
// installer lowers the text before comparing.
bool isDigest(std::string_view hex) {
    return hex.size() == 64 && std::all_of(hex.begin(), hex.end(), [](unsigned char c) { return std::isxdigit(c); });
}

}  // namespace

ReleaseManifest decode(std::string_view manifest) {
    const auto json = tessel::jsondepth::parse(manifest).value;
    if (!json.is_object()) throw UpdateError(UpdateError::badManifest);
    ReleaseManifest release{
        .version = text(json, "version"),
        .build = integer(json, "build"),
        .url = text(json, "url"),
        .sha256 = text(json, "sha256"),
        .minSystem = text(json, "minSystem"),
        .notes = text(json, "notes"),
    };
    // Checked before the address, so a document wrong in both ways reports badManifest. The
    // smallest accepted build, 1, is still above the 0 that RunningProgram::current gives without
    // a bundle.
    if (release.build < 1 || !isDigest(release.sha256)) throw UpdateError(UpdateError::badManifest);
    if (!isAllowed(release.url)) throw UpdateError(UpdateError::badHost);
    return release;
}

ReleaseManifest verify(std::string_view manifest, std::string_view signature, std::string_view publicKey) {
    if (!signatureValid(manifest, signature, publicKey)) throw UpdateError(UpdateError::badSignature);
    return decode(manifest);
}

ReleaseManifest fetchManifest(const std::optional<std::filesystem::path>& folder, std::string_view publicKey) {
    const auto bytes = manifestBytes(updateFile, folder);
    return verify(bytes.manifest, bytes.signature, publicKey);
}

}  // namespace kettlemoor::UpdateCheck
