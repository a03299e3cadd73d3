#pragma once

#include <string>

namespace platform {

// A fresh random (version 4) UUID in upper-case text, 36 characters.
std::string newUUID();

}  // namespace platform
