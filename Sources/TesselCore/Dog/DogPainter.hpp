#pragma once

#include <array>

#include "TesselCore/ArtGrid.hpp"
#include "TesselCore/Dog/DogRig.hpp"
#include "TesselCore/Dog/DogStamps.hpp"
#include "TesselCore/Models.hpp"

namespace tessel {

// Paints one frame of the built-in dog into a cell grid: far legs, tail, torso, near legs, head
// and ears, then the outline, then sweat drops and sleep letters on top.
class DogPainter {
public:
    explicit DogPainter(const DogProfile& profile);

    // originX is the column of the torso's rump end.
    void paint(const FrameRig& rig, ArtGrid& grid, int originX) const;

    static constexpr int ground = 18;  // the row standing feet rest on

    const DogProfile& profile() const { return profile_; }
    const BuildMetrics& metrics() const { return m_; }
    const HeadStamp& head() const { return head_; }

private:
    CellPoint paintStanding(const FrameRig& rig, ArtGrid& grid, int x0) const;
    CellPoint paintLying(const FrameRig& rig, ArtGrid& grid, int x0) const;
    void leg(ArtGrid& grid, int hipX, int hipY, LegPose pose, ArtPart part) const;
    void torso(ArtGrid& grid, int x0, int top) const;
    void tail(ArtGrid& grid, TailPose pose, CellPoint root) const;
    void drawHead(ArtGrid& grid, CellPoint origin, const FrameRig& rig, bool asleep) const;
    void sweat(ArtGrid& grid, CellPoint head, int phase) const;
    void sleepZ(ArtGrid& grid, CellPoint head, int phase) const;
    bool tailOnBack() const;

    DogProfile profile_;
    BuildMetrics m_;
    HeadStamp head_;
    // The profile's ear and tail stamps, made once instead of for every frame.
    Stamp earStill_;
    Stamp earFlowing_;
    std::array<Stamp, 4> tails_;  // by TailPose
};

}  // namespace tessel
