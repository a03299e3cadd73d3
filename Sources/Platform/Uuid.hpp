#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A fresh random (version 4) UUID in upper-case text, 36 characters.
std::string newUUID();
// The canonical upper-case form of a UUID text (8-4-4-4-12 hexadecimal digits, either case), or
// none for any other text.
std::optional<std::string> canonicalUUID(std::string_view text);

}  // namespace platform
