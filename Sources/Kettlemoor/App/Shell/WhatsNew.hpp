#pragma once

#include <string>

namespace kettlemoor {

// The one line that tells what is new in this version.
struct WhatsNew {
    static const std::string& line();
};

}  // namespace kettlemoor
