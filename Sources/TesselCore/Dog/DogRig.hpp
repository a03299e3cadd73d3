#pragma once

#include <vector>

#include "TesselCore/Models.hpp"

namespace tessel {

// Cell coordinates of the painter's grid: x to the right, y downwards.
struct CellPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const CellPoint&, const CellPoint&) = default;
};

// The body measurements of one build.
struct BuildMetrics {
    struct Row {
        int rump = 0;   // cells cut short at the rump end
        int chest = 0;  // cells cut short at the chest end
    };

    BuildMetrics(BodyBuild build, bool fluffy);

    int bodyH() const { return static_cast<int>(rows.size()); }

    int bodyLen = 0;
    int legLen = 0;
    int legW = 0;
    std::vector<Row> rows;  // torso rows, top first
    CellPoint headOffset;   // neck point from the chest end of the torso's top row
};

// One leg in one frame. dx moves the foot forward in stride units, lift raises it off the ground,
// knee pushes the knee forward (negative bends it back).
struct LegPose {
    int dx = 0;
    int lift = 0;
    int knee = 0;
    friend bool operator==(const LegPose&, const LegPose&) = default;
};

enum class TailPose : std::uint8_t { rest, wag, flow, down };
enum class EarPose : std::uint8_t { rest, flow };

// One frame of one pose.
struct FrameRig {
    int frame = 0;
    int bob = 0;
    int headDX = 0;
    int headDY = 0;
    LegPose frontNear;
    LegPose frontFar;
    LegPose backNear;
    LegPose backFar;
    TailPose tail = TailPose::rest;
    EarPose ears = EarPose::rest;
    int earDY = 0;
    bool lying = false;
    int breath = 0;
    bool tongue = false;
    bool tired = false;
    bool sweat = false;
    friend bool operator==(const FrameRig&, const FrameRig&) = default;
};

// The frames of a pose in order; each rig's frame is its index.
std::vector<FrameRig> rigs(DogPose pose);

}  // namespace tessel
