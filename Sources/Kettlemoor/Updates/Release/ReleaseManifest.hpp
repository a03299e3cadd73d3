#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Kettlemoor/Updates/Release/UpdateCheck.hpp"

namespace kettlemoor {

// "update.json": the release the maker offers. Accepted only once its signature verifies and
// every rule of verify holds.
struct ReleaseManifest {
    std::string version;    // dotted decimal, compared with the running version
    std::int64_t build = 0; // at least 1
    std::string url;        // the archive; passes UpdateCheck::isAllowed
    std::string sha256;     // 64 hexadecimal digits, either case
    std::string minSystem;  // the lowest glibc version the release runs on, dotted decimal
    std::string notes;

    friend bool operator==(const ReleaseManifest&, const ReleaseManifest&) = default;
};

namespace UpdateCheck {

// The release when the JSON has all six keys with their types (else badManifest), build is at
// least 1 and sha256 is 64 hexadecimal digits (else badManifest), and url is allowed (else
// badHost). Only for bytes whose signature has been checked.
ReleaseManifest decode(std::string_view manifest);

// decode, once signature verifies over manifest with publicKey (else badSignature).
ReleaseManifest verify(std::string_view manifest, std::string_view signature, std::string_view publicKey);

// The verified release from the network, or from "update.json" and "update.json.sig" in folder.
ReleaseManifest fetchManifest(const std::optional<std::filesystem::path>& folder,
                              std::string_view publicKey = UpdateCheck::publicKey);

}  // namespace UpdateCheck
}  // namespace kettlemoor
