#pragma once

#include <string>
#include <vector>

namespace tessel {

// A built-in original character: pixel art shipped with the program rather than painted.
struct OriginalInfo {
    std::string id;
    std::string displayName;
    std::string specialName;  // the title of its special motion
    std::string blurb;
    std::string json;         // its art in the frames format, with "extras"

    // Built once on first use, its texts localised then.
    static const std::vector<OriginalInfo>& all();
};

}  // namespace tessel
