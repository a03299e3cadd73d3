/*
 * Turns text rows into a Qt image by letting PetRoomArt::sprite make the pixels and copying them
 * over.
 */
#include "Kettlemoor/UI/Weather/PixelArt.hpp"

#include <cstring>

#include "Kettlemoor/Pet/PetRoomArt.hpp"

namespace kettlemoor {

QImage pixelArt(const std::vector<std::string>& rows) {
    const PetRoomArt::Canvas canvas = PetRoomArt::sprite(rows);
    QImage image(canvas.width, canvas.height, QImage::Format_RGBA8888);
    // Each row goes through scanLine, so the copy follows the image's own row spacing.
    for (int y = 0; y < canvas.height; ++y) {
        std::memcpy(image.scanLine(y), canvas.pixels.data() + static_cast<std::size_t>(y) * canvas.width * 4,
                    static_cast<std::size_t>(canvas.width) * 4);
    }
    return image;
}

}  // namespace kettlemoor
