#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Sprite/Packs/PetSheetFixtures.hpp"
#include "TesselCore/ArtGrid.hpp"
#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor::test {

inline const std::string kFirstID = "0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3";
inline const std::string kSecondID = "6F9619FF-8B86-D011-B42D-00C04FC964FF";

// A cut-out: an opaque ellipse of one colour on a clear background, with a darker dot for an eye.
inline tessel::RGBAImage blob(int width, int height, std::uint8_t red = 200, std::uint8_t green = 120,
                              std::uint8_t blue = 60) {
    tessel::RGBAImage picture{width, height, tessel::Frame(static_cast<std::size_t>(width) * height * 4, 0), true};
    const double cx = (width - 1) / 2.0, cy = (height - 1) / 2.0;
    const double rx = width * 0.4, ry = height * 0.4;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double dx = (x - cx) / rx, dy = (y - cy) / ry;
            if (dx * dx + dy * dy > 1) continue;
            const bool eye = std::abs(x - (cx + rx / 2)) < 1.5 && std::abs(y - (cy - ry / 3)) < 1.5;
            std::uint8_t* p = picture.bytes.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            p[0] = eye ? 20 : red;
            p[1] = eye ? 20 : green;
            p[2] = eye ? 20 : blue;
            p[3] = 255;
        }
    }
    return picture;
}

// A 68 x 40 frame, clear but for one opaque pixel whose colour names it.
inline tessel::Frame markedFrame(std::uint8_t mark) {
    tessel::Frame frame(68 * 40 * 4, 0);
    const std::size_t at = (static_cast<std::size_t>(mark % 40) * 68 + mark % 68) * 4;
    frame[at] = mark;
    frame[at + 1] = 255 - mark;
    frame[at + 2] = 7;
    frame[at + 3] = 255;
    return frame;
}

// A character.json as another copy of the program writes it.
inline nlohmann::json recordJSON(const std::string& id = kFirstID) {
    return {
        {"version", 1},
        {"id", id},
        {"name", "보리"},
        {"lightRim", false},
        {"flipped", true},
        {"chibi", false},
        {"created", "2026-03-04T05:06:07Z"},
        {"canvasWidth", 68},
        {"canvasHeight", 40},
        {"frameCounts", {3, 4, 4, 4, 4, 6, 6}},
        {"slots", {"rest", "normal"}},
        {"look", {{"style", "pixel"}, {"size", "medium"}, {"outline", "thin"}}},
    };
}

}  // namespace kettlemoor::test
