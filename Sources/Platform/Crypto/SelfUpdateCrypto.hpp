#pragma once

#include <optional>
#include <string>
#include <string_view>

// The checks that tie a downloaded update to the maker: the Ed25519 signature of the version
// manifest and the SHA-256 of the archive it names.
namespace kettlemoor::updatecrypto {

// Standard Base64 with its padding, nothing else: white space, line breaks, the URL alphabet or
// stray bits in the last group make it fail.
std::optional<std::string> decodeBase64(std::string_view text);
// Standard Base64 with "=" padding and no line breaks.
std::string encodeBase64(std::string_view bytes);

// True when signature (64 bytes) is a valid Ed25519 signature by publicKey (32 bytes) over
// message. Keys or signatures of another size are simply not valid.
bool verifyEd25519(std::string_view publicKey, std::string_view signature, std::string_view message);

// 64 lower-case hexadecimal digits.
std::string sha256Hex(std::string_view bytes);

}  // namespace kettlemoor::updatecrypto
