#pragma once

#include <cstdint>
#include <span>

// The vision layer: finding a picture's subject and faces. It works on plain pixel buffers, so
// its callers never see the library behind it.
namespace vision {

// RGBA pixels, four bytes each, row after row without padding.
struct Picture {
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> rgba;

    bool valid() const {
        return width > 0 && height > 0 &&
               rgba.size() == 4 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }
};

// A rectangle in pixels, origin top left.
struct Box {
    double x = 0, y = 0, width = 0, height = 0;
};

}  // namespace vision
