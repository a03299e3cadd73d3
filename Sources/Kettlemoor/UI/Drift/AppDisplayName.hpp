#pragma once

#include <string>

namespace kettlemoor {

// The name an installed application shows for a list entry that is its application id (its
// desktop entry's Name, without ".app"); any other entry as stored.
std::string appDisplayName(const std::string& entry);

}  // namespace kettlemoor
