#pragma once

#include <string_view>

namespace kettlemoor {

// "version" of Resources/bundle.json when the program was built.
std::string_view shippedVersion();

}  // namespace kettlemoor
