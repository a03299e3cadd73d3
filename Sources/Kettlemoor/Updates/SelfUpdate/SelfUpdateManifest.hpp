#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kettlemoor {

// "version.json" of the update site: the newest build and the SHA-256 of its archive.
struct UpdateManifest {
    std::int64_t build = 0;
    std::string sha256;  // hexadecimal, in whatever case the site wrote it

    friend bool operator==(const UpdateManifest&, const UpdateManifest&) = default;

    // The manifest when its JSON is an object with an integer "build" and a text "sha256"
    // (other keys are ignored); nothing otherwise.
    static std::optional<UpdateManifest> parse(std::string_view json);

    // The manifest when signatureFile ("version.json.sig": the Base64 of a 64-byte signature,
    // white space allowed only around it) holds a valid Ed25519 signature over the exact bytes
    // of json by the key (Base64 of 32 bytes), and json has the required form.
    static std::optional<UpdateManifest> verified(std::string_view json, std::string_view signatureFile,
                                                  std::string_view publicKeyBase64);

    // Whether bytes are the archive this manifest names.
    bool matches(std::string_view archive) const;
};

}  // namespace kettlemoor
