#pragma once

#include <vector>

#include "TesselCore/Cat/CatGrid.hpp"
#include "TesselCore/Cat/CatProfile.hpp"
#include "TesselCore/Cat/CatRig.hpp"
#include "TesselCore/Dog/DogRig.hpp"

namespace tessel {

// Paints one frame of a built-in cat into a cat grid, cell by cell. Rows are absolute (the feet
// stand on row 18); columns count from the rump end of the body, the origin the caller gives.
class CatPainter {
public:
    // The body zone that decides a cell's coat tone.
    enum class Zone : std::uint8_t { coat, back, belly, chest, muzzle, chin, face, forehead, paw, leg, tail, tailTip, ear };

    static constexpr int ground = 18;

    explicit CatPainter(const CatProfile& profile);

    // Paints rig into an empty grid with the body's rump end at column originX.
    void paint(const CatRig& rig, CatGrid& grid, int originX) const;

    // The coat tone of a cell of zone at position (x, y) within its piece.
    CatTone tone(Zone zone, int x, int y) const;

    // One leg from the hip, two cells wide; where it touches another leg of the same part, the
    // other leg's cells beside it become outline.
    void leg(CatGrid& grid, int hipX, int hipY, LegPose pose, CatPart part) const;

    int len() const { return len_; }
    int legLen() const { return legLen_; }
    int bodyH() const { return static_cast<int>(rows_.size()); }
    const std::vector<BuildMetrics::Row>& rows() const { return rows_; }

private:
    CellPoint paintStanding(const CatRig& rig, CatGrid& grid, int x0) const;
    CellPoint paintLying(const CatRig& rig, CatGrid& grid, int x0) const;
    void torso(CatGrid& grid, int x0, int top) const;
    void tail(CatGrid& grid, CatRig::Tail pose, CellPoint root) const;
    void drawHead(CatGrid& grid, CellPoint origin, const CatRig& rig) const;
    static void bowl(CatGrid& grid, CatRig::Bowl bowl, int x);
    static void sweat(CatGrid& grid, CellPoint head, int phase);
    static void sleepZ(CatGrid& grid, CellPoint head, int phase);

    CatProfile p_;
    int len_;
    int legLen_;
    std::vector<BuildMetrics::Row> rows_;  // torso rows from the top: insets at the rump and chest ends
};

}  // namespace tessel
