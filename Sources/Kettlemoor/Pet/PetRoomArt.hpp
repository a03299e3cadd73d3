#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Pet/PetState.hpp"
#include "Kettlemoor/Sprite/PetRoom/PetCatalog.hpp"
#include "TesselCore/Dog/DogPalette.hpp"
#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor {

// The pet's room drawn as pixel art: outlined furniture from text rows, wallpapers and floors
// computed per pixel, and the 124 x 60 room that puts them together. Pictures are drawn at one
// pixel per art pixel and not interpolated, so whoever shows them enlarges them crisply.
struct PetRoomArt {
    PetRoomArt() = delete;

    static constexpr int roomWidth = 124;
    static constexpr int roomHeight = 60;
    static constexpr std::array<int, 6> slotX{21, 62, 103, 20, 62, 104};  // wall slots 0-2, floor slots 3-5

    // Pixels with alpha 0 or 255, colours not premultiplied.
    struct Canvas {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> pixels;
        friend bool operator==(const Canvas&, const Canvas&) = default;

        // Copies the other canvas's opaque pixels to (x, y) onwards, clipped to this canvas.
        void paste(const Canvas& other, int x, int y);
    };

    static const std::map<char, tessel::PixelColor>& palette();
    static constexpr tessel::PixelColor outline{0x5A, 0x3E, 0x36};

    // A piece with a one-pixel border, outlined where it touches the art.
    static Canvas sprite(const std::vector<std::string>& rows);
    static tessel::PixelColor wallpaper(const std::string& id, int x, int y);
    // v is the row within the floor band.
    static tessel::PixelColor floor(const std::string& id, int x, int v);
    // The same wallpaper, floor and furniture give the very same picture as last time.
    static std::shared_ptr<const tessel::RGBAImage> room(const std::string& wallpaper, const std::string& floor,
                                                         const std::vector<std::optional<std::string>>& slots);
    static tessel::RGBAImage preview(const PetItem& item);
    static std::optional<Canvas> accessory(PetStage stage);
    static const Canvas& desk();

    static tessel::RGBAImage image(const Canvas& canvas);
};

}  // namespace kettlemoor
