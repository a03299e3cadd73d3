#pragma once

#include <string>

namespace tessel {

// The built-in original characters' art in the frames format, with an "extras" member.
struct OriginalArt {
    OriginalArt() = delete;

    // The tan skater cat: teal cap, lime shirt, blue shorts, white shoes, purple board.
    static const std::string& tanCat();
};

}  // namespace tessel
