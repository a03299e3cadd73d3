/*
 * Reads the update manifest from JSON, checks its signature and compares an archive with the hash
 * it names. Failures give none or false.
 */
#include "Kettlemoor/Updates/SelfUpdate/SelfUpdateManifest.hpp"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "Platform/Crypto/SelfUpdateCrypto.hpp"
#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {

std::optional<UpdateManifest> UpdateManifest::parse(std::string_view json) {
    const auto document = tessel::jsondepth::parse(json).value;
    if (!document.is_object()) return std::nullopt;
    const auto build = document.find("build");
    const auto sha256 = document.find("sha256");
    if (build == document.end() || sha256 == document.end()) return std::nullopt;
    if (!build->is_number_integer() || !sha256->is_string()) return std::nullopt;
    // The JSON library keeps large positive numbers as unsigned; one above the signed range would
    // turn negative in the conversion below, so it is refused.
    if (build->is_number_unsigned() && build->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
        return std::nullopt;
    }
    return UpdateManifest{build->get<std::int64_t>(), sha256->get<std::string>()};
}

std::optional<UpdateManifest> UpdateManifest::verified(std::string_view json, std::string_view signatureFile,
                                                       std::string_view publicKeyBase64) {
    const auto key = updatecrypto::decodeBase64(publicKeyBase64);
    if (!key) return std::nullopt;
    // Trimming allows a line break at the end of the signature file. Parsing comes last, so only
    // text whose signature matched is read as a manifest.
    const auto signature = updatecrypto::decodeBase64(tessel::text::trimmed(signatureFile));
    if (!signature || !updatecrypto::verifyEd25519(*key, *signature, json)) return std::nullopt;
    return parse(json);
}

bool UpdateManifest::matches(std::string_view archive) const {
    // Folded to lower case so that a hash written in upper-case hex still matches.
    std::string expected = sha256;
    std::transform(expected.begin(), expected.end(), expected.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return updatecrypto::sha256Hex(archive) == expected;
}

}  // namespace kettlemoor
