#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Sprite/Wardrobe/Outfit.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"
#include "TesselCore/ArtGrid.hpp"
#include "TesselCore/Dog/DogPalette.hpp"
#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

class AppSettings;
struct SpriteLook;

// Hats, glasses, neckwear and shirt colours, and the dressing that draws an outfit onto a
// character's frames: the head is found in every frame, steadied across one pose so clothes do
// not jitter, and the clothes are drawn into an overlay laid over the frame.
struct Wardrobe {
    Wardrobe() = delete;

    enum class Slot { head, eyes, neck, shirt };

    struct Item {
        std::string id;
        Slot slot = Slot::head;
        std::string name;  // localised
        std::vector<std::string> art;  // rows, top first; a character in the ink palette is opaque
        int pin = 0;  // art rows above the anchor row
        std::optional<std::string> hex;  // a shirt's colour
        bool season = false;
        friend bool operator==(const Item&, const Item&) = default;
    };

    // Where the head of one frame is, in frame pixels from the top.
    struct Anchor {
        int x = 0;  // centre column of the top of the head
        int top = 0;  // first visible row
        int width = 0;  // width of the top of the head
        int height = 0;  // rows from top to the last visible row
        friend bool operator==(const Anchor&, const Anchor&) = default;

        // The rows the shirt tints: [first, end).
        struct Rows {
            int first;
            int end;
        };
        Rows band() const;
    };

    struct Grid {
        int width = 0;
        int height = 0;
    };

    static const std::vector<Item>& items();
    static const std::map<char, tessel::PixelColor>& ink();
    static const Item* item(const std::optional<std::string>& id);
    static std::vector<Item> items(Slot slot);

    static std::optional<Anchor> anchor(const tessel::Frame& rgba, int width, int height);
    static std::vector<std::optional<Anchor>> steady(const std::vector<std::optional<Anchor>>& anchors, int slack);
    // Only the clothes, in a clear width x height picture.
    static tessel::Frame overlay(const tessel::Frame& rgba, int width, int height, const Outfit& outfit,
                                 const Anchor& anchor, int unit);
    static tessel::Frame composite(tessel::Frame base, const tessel::Frame& overlay);

    // Frames as bytes, per pose: 10,880-byte frames are 68 x 40, any other 34 x 20.
    static std::vector<std::vector<tessel::Frame>> dress(std::vector<std::vector<tessel::Frame>> poses,
                                                         const std::optional<Outfit>& outfit);
    // The frames of one pose as images, measured on a grid of that many pixels.
    static SpriteFrames dress(const SpriteFrames& frames, const std::optional<Outfit>& outfit, Grid grid, bool smooth);

    // The key the shown character's outfit is stored under in the settings.
    static std::string key(const SpriteLook& look);
    // The outfit stored under the key, when it sets an item and the wardrobe is available.
    static std::optional<Outfit> outfit(std::string_view key, const AppSettings& settings);
    // The outfit when it sets an item and the wardrobe is available; else none.
    static std::optional<Outfit> worn(const std::optional<Outfit>& outfit);
    static bool setsItem(const Outfit& outfit);
    // During the social test run, or while the wardrobe plugin is installed or open.
    static bool isAvailable();
    // Whether the wardrobe plugin is installed or open: the plugins stand above the characters, so
    // main gives the test before any mode runs. Until then only the social test run opens it.
    inline static bool (*pluginOpen)() = nullptr;
};

std::string_view rawValue(Wardrobe::Slot slot);

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::Wardrobe::Slot> {
    static constexpr std::array values{kettlemoor::Wardrobe::Slot::head, kettlemoor::Wardrobe::Slot::eyes,
                                       kettlemoor::Wardrobe::Slot::neck, kettlemoor::Wardrobe::Slot::shirt};
};
