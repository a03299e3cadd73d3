#pragma once

#include <optional>
#include <vector>

#include "TesselCore/CharacterArt.hpp"
#include "TesselCore/Dog/DogRig.hpp"
#include "TesselCore/Models.hpp"

namespace tessel {

// The pose of one cat frame. The cat walks with the dog's gait and adds what only a cat has.
struct CatRig {
    enum class Mode : std::uint8_t { stand, lying, atBowl };
    enum class Tail : std::uint8_t { up, wave, flow, low, wrap };
    enum class Eyes : std::uint8_t { open, closed, tired, happy };
    enum class Bowl : std::uint8_t { none, empty, full };

    FrameRig gait;
    Mode mode = Mode::stand;
    Tail tail = Tail::up;
    Eyes eyes = Eyes::open;
    bool mouthOpen = false;
    Bowl bowl = Bowl::none;
    int glyph = 0;  // rows by which a question mark floats above the head; 0 for none
    bool crumbs = false;
    int dip = 0;  // rows by which the head at the bowl dips further

    // One rig per dog rig of the pose, in the same order.
    static std::vector<CatRig> rigs(DogPose pose);
    // Four rigs for hungry and eat; nothing for special, which the cat does not have.
    static std::optional<std::vector<CatRig>> rigs(ExtraMotion motion);
};

}  // namespace tessel
