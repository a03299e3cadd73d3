#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>

#include "Kettlemoor/Updates/Release/ManifestFields.hpp"
#include "Kettlemoor/Updates/Seasons/SeasonManifest.hpp"
#include "Kettlemoor/Updates/Release/UpdateCheck.hpp"

// How a season document from outside becomes a SeasonManifest: the size limits, the signature,
// then the format rules, which refuse some values and clamp others.
namespace kettlemoor::SeasonCheck {

// On the maker's manifest host.
extern const std::string manifestURL;
extern const std::string signatureURL;

using Failure = ManifestFailure;
using Error = ManifestError;

using KnownIDs = std::set<std::string, std::less<>>;

// The format rules only, no signature; throws Error{badManifest}. The second form takes the
// known item ids instead of reading the catalogues.
SeasonManifest parse(std::string_view bytes);
SeasonManifest parse(std::string_view bytes, const KnownIDs& known);

// The one way an outside document becomes a SeasonManifest: sizes, then the Ed25519 signature
// with the 32 raw bytes of publicKey, then the format, then the serial against minSerial.
SeasonManifest verify(std::string_view bytes, std::string_view signature, std::string_view publicKey,
                      std::int64_t minSerial);

// The document and its signature, downloaded (failing with an UpdateError) or read from the
// folder's "season.json" and "season.json.sig" (failing with Error{badManifest}).
UpdateCheck::ManifestBytes fetch(const std::optional<std::filesystem::path>& folder);

// --check-season [folder]: three lines of the verified season and 0, or "실패: ", words naming
// the file and what is wrong with it, and 1, all on `out`. Accepts every serial.
int runCLI(const std::optional<std::filesystem::path>& folder, std::ostream& out,
           std::string_view publicKey = UpdateCheck::publicKey);

}  // namespace kettlemoor::SeasonCheck
