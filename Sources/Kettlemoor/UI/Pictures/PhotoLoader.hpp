#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <QImage>

namespace kettlemoor {

// The character photos that pages show: the centred square of the picture drawn into a
// 168 x 168 pixel bitmap shown at 56 x 56 points, made once per path and kept for the process.
class PhotoLoader {
public:
    static constexpr int side = 168;
    // The path may come from a settings file made elsewhere: only a regular file up to this
    // size is read, and a picture with a longer side is refused before it is decoded.
    static constexpr std::size_t largestFile = 50 * 1000 * 1000;
    static constexpr int largestSide = 8192;

    // Nothing for no path, an empty one, or a file that does not load as a picture; such a
    // failure is not remembered, so a later call tries the file again.
    static std::optional<QImage> image(const std::optional<std::string>& path);
};

}  // namespace kettlemoor
