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
#include "Kettlemoor/Updates/Sponsors/SponsorManifest.hpp"
#include "Kettlemoor/Updates/Release/UpdateCheck.hpp"

// How a sponsor document from outside becomes a SponsorManifest. A bad card is dropped on its
// own instead of spoiling the document.
namespace kettlemoor::SponsorCheck {

// On the maker's manifest host.
extern const std::string manifestURL;
extern const std::string signatureURL;

using Failure = ManifestFailure;
using Error = ManifestError;

using Hosts = std::set<std::string, std::less<>>;  // lower case

struct Parsed {
    SponsorManifest manifest;
    int rejected = 0;  // card elements of the file that were not kept
};

// The format rules only, no signature; throws Error{badManifest}.
Parsed parse(std::string_view bytes);

// Whether a card may be kept: its id, colour, emoji, texts and link all pass.
bool valid(const SponsorCard& card, const Hosts& hosts);

// The URL unchanged when it may be opened: scheme exactly "https", a host that is in hosts once
// lower-cased (no subdomain), no port, no user name or password.
std::optional<std::string> allowed(std::string_view url, const Hosts& hosts);

// The size limit, the Ed25519 signature with the 32 raw bytes of publicKey, then the format.
// Accepts every serial.
Parsed verify(std::string_view bytes, std::string_view signature, std::string_view publicKey);

// The document and its signature, downloaded (failing with an UpdateError) or read from the
// folder's "sponsors.json" and "sponsors.json.sig" (failing with Error{badManifest}).
UpdateCheck::ManifestBytes fetch(const std::optional<std::filesystem::path>& folder);

// --check-sponsors [folder]: two lines of the verified manifest and 0, or "실패: ", words naming
// the file and what is wrong with it, and 1, all on `out`.
int runCLI(const std::optional<std::filesystem::path>& folder, std::ostream& out,
           std::string_view publicKey = UpdateCheck::publicKey);

}  // namespace kettlemoor::SponsorCheck
