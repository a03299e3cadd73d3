#pragma once

#include <optional>
#include <string>

#include <QImage>

namespace kettlemoor {

// The character photos that pages show: the centred square of the picture drawn into a
// 168 x 168 pixel bitmap shown at 56 x 56 points, made once per path.
class PhotoLoader {
public:
    static constexpr int side = 168;
    // Pictures are the user's files: larger ones are refused before they are decoded.
    static constexpr int largestSide = 8192;

    // Nothing for no path, an empty one, or a file that does not load as a picture.
    static std::optional<QImage> image(const std::optional<std::string>& path);
};

}  // namespace kettlemoor
