/*
 * Paints one dog frame into a grid of cells that carry part, zone and ink, leaving colours to a
 * later step. The constructor picks the stamps and measures for a profile, and paint then builds a
 * standing or lying dog from them without changing the painter. Parts are laid from back to front,
 * so the order of calls decides what covers what. The outline follows once the figure is complete,
 * and sweat and sleep letters come last, placed from the head origin that the body step returns.
 */
#include "TesselCore/Dog/DogPainter.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tessel {

namespace {

// Halves go away from zero, so 2.5 becomes 3 and -2.5 becomes -3; legs therefore swing equally far
// both ways.
int roundedToInt(double value) { return static_cast<int>(std::round(value)); }

// Lays every painted character of a stamp whose top-left cell is at (left, top) through paint.
template <class Paint>
void drawAt(const Stamp& stamp, int left, int top, Paint&& paint) {
    for (std::size_t i = 0; i < stamp.rows.size(); ++i) {
        const std::string& row = stamp.rows[i];
        for (std::size_t j = 0; j < row.size(); ++j) {
            if (row[j] != '.') paint(left + static_cast<int>(j), top + static_cast<int>(i), row[j]);
        }
    }
}

// Draws a stamp with its anchor on the target point.
void stampAt(ArtGrid& grid, const Stamp& stamp, CellPoint target, ArtPart part, ArtZone zone) {
    // The letters are ignored here; a stamp gives only its shape, and the cells all get the part
    // and zone passed in.
    drawAt(stamp, target.x - stamp.anchor.x, target.y - stamp.anchor.y,
           [&](int x, int y, char) { grid.put(x, y, part, zone, ArtInk::none); });
}

// Asleep takes precedence over tired. In sleep, e and g turn into plain face and E becomes the
// lid, so a closed eye shrinks to the E cells. When merely tired, e and g become lids while E
// stays an open eye. A letter without a case counts as coat.
ArtCell headCell(char letter, bool tired, bool asleep) {
    switch (letter) {
        case 'f': return {ArtPart::head, ArtZone::face, ArtInk::none};
        case 'm': return {ArtPart::head, ArtZone::muzzle, ArtInk::none};
        case 'k': return {ArtPart::head, ArtZone::chin, ArtInk::none};
        case 'n': return {ArtPart::head, ArtZone::muzzle, ArtInk::nose};
        case 'e':
        case 'g': {
            const ArtInk open = letter == 'e' ? ArtInk::eye : ArtInk::glint;
            return {ArtPart::head, ArtZone::face, asleep ? ArtInk::none : tired ? ArtInk::lid : open};
        }
        case 'E': return {ArtPart::head, ArtZone::face, asleep ? ArtInk::lid : ArtInk::eye};
        default: return {ArtPart::head, ArtZone::coat, ArtInk::none};
    }
}

// One row of a leg stroke: columns lo to hi.
struct LegRow {
    int lo;
    int hi;
    ArtZone zone;
};

}  // namespace

DogPainter::DogPainter(const DogProfile& profile)
    : profile_(profile),
      m_(profile.build, profile.fluffy),
      head_(isTeddy(profile) ? DogStamps::teddyHead() : DogStamps::head(profile.snout, profile.fluffy)),
      earStill_(DogStamps::ear(profile.ears, profile.fluffy, false)),
      earFlowing_(DogStamps::ear(profile.ears, profile.fluffy, true)),
      tails_{DogStamps::tail(profile.tail, TailPose::rest), DogStamps::tail(profile.tail, TailPose::wag),
             DogStamps::tail(profile.tail, TailPose::flow), DogStamps::tail(profile.tail, TailPose::down)} {}

bool DogPainter::tailOnBack() const {
    return profile_.tail == TailStyle::curly || profile_.tail == TailStyle::fluffy;
}

// Sweat and sleep letters wait until after drawOutline, so they are not on the grid when it runs.
// The haunch line belongs to the lying dog alone and is drawn before the outline.
void DogPainter::paint(const FrameRig& rig, ArtGrid& grid, int originX) const {
    CellPoint headOrigin;
    if (rig.lying) {
        headOrigin = paintLying(rig, grid, originX);
        grid.drawHaunchLine();
    } else {
        headOrigin = paintStanding(rig, grid, originX);
    }
    grid.drawOutline();
    if (rig.sweat) sweat(grid, headOrigin, rig.frame);
    if (rig.lying) sleepZ(grid, headOrigin, rig.frame);
}

CellPoint DogPainter::paintStanding(const FrameRig& rig, ArtGrid& grid, int x0) const {
    // A positive bob lowers hips, torso and head together while the feet stay on the ground. With
    // legLen 4 the hips are 4 rows above ground, and with bob 1 they are 3.
    const int hipY = ground - m_.legLen + rig.bob;
    // The torso's last row is the hip row, so legs and body overlap there and no gap can open
    // between them.
    const int top = hipY - m_.bodyH() + 1;
    const int front = x0 + m_.bodyLen - 1;
    const int legX = front - m_.legW;
    const bool teddy = isTeddy(profile_);

    // Far legs come first so that the torso covers their tops. A tail carried on the back follows
    // the torso to lie over it, while other tails go behind it. Near legs and head come last.
    leg(grid, legX - 1, hipY, rig.frontFar, ArtPart::farLeg);
    leg(grid, x0 + 2, hipY, rig.backFar, ArtPart::farLeg);
    if (!tailOnBack()) tail(grid, rig.tail, {x0, top + 1});
    torso(grid, x0, top);
    if (tailOnBack()) tail(grid, rig.tail, {x0 + 1, top});
    leg(grid, legX, hipY, rig.frontNear, ArtPart::nearLeg);
    leg(grid, x0 + 1, hipY, rig.backNear, ArtPart::nearLeg);

    if (teddy) {
        // The pale chest runs on into the top of the near front leg.
        for (int x = legX; x <= front - 1; ++x) {
            ArtCell cell = grid.at(x, hipY);
            // Only cells still belonging to the near leg change zone, so an outline cell that
            // splits two legs survives.
            if (cell.part != ArtPart::nearLeg) continue;
            cell.zone = ArtZone::chest;
            grid.set(x, hipY, cell);
        }
    }

    const int lift = teddy ? (rig.tired ? 2 : 1) : 0;
    // Subtracting the stamp's anchor puts that anchor, not the stamp's corner, on the neck point.
    // Positive headDY moves the head down, which is how the extra motions bring the nose to a
    // given row.
    const CellPoint origin{front + m_.headOffset.x + rig.headDX - head_.stamp.anchor.x,
                           top + m_.headOffset.y + rig.headDY - lift - head_.stamp.anchor.y};
    drawHead(grid, origin, rig, false);
    return origin;
}

// Draws a leg as a stroke from hip to knee to foot. The cells are worked out first and painted
// last, because the separation from an earlier leg needs to know the complete new shape.
void DogPainter::leg(ArtGrid& grid, int hipX, int hipY, LegPose pose, ArtPart part) const {
    const int L = m_.legLen;
    const bool near = part == ArtPart::nearLeg;
    // Far legs are one column narrower but at least 2 wide: 4 becomes 3, while 3 and 2 both give
    // 2.
    const int w = near ? m_.legW : (m_.legW - 1 >= 3 ? m_.legW - 1 : 2);
    // The swing scales with leg length. At L = 4 the factor is 1; at L = 2 it is 0.6, so a dx of 3
    // becomes 2.
    const int footX = hipX + roundedToInt(pose.dx * ((L + 1) / 5.0));
    // Lift is capped at L - 1, and the foot is kept at least one row below the hip even when bob
    // has lowered the hip.
    const int lift = std::min(pose.lift, std::max(L - 1, 0));
    const int footY = std::max(hipY + 1, ground - lift);
    // The + 1 rounds the middle toward the foot: hip 12 and foot 15 put the knee on row 14.
    const int kneeY = (hipY + footY + 1) / 2;
    const int kneeX = roundedToInt((hipX + footX) * 0.5) + pose.knee;
    const int pawHeight = L >= 4 ? 2 : 1;

    // Interpolates the left column of the stroke for a row. From hip x 10 to knee x 12 over 4
    // rows, the first row below the hip gets 10 + round(0.5) = 11. The cast precedes the division,
    // as integer division would lose the half.
    const auto column = [&](int y) {
        if (y <= kneeY) {
            if (kneeY - hipY <= 0) return kneeX;
            return hipX + roundedToInt(static_cast<double>((kneeX - hipX) * (y - hipY)) / (kneeY - hipY));
        }
        if (footY - kneeY <= 0) return footX;
        return kneeX + roundedToInt(static_cast<double>((footX - kneeX) * (y - kneeY)) / (footY - kneeY));
    };

    std::vector<LegRow> rows;
    rows.reserve(static_cast<std::size_t>(footY - hipY + 1));
    int previous = column(hipY);
    for (int y = hipY; y <= footY; ++y) {
        const int c = column(y);
        // Each row also spans the previous row's column, so a steep swing leaves no break. With
        // columns 10 then 12 and width 3, the row runs from 10 to 14.
        rows.push_back({std::min(c, previous), std::max(c, previous) + w - 1,
                        y > footY - pawHeight ? ArtZone::paw : ArtZone::coat});
        previous = c;
    }
    // A near foot on the ground gets a toe, and a fluffy dog's also a heel.
    std::array<CellPoint, 2> paws{};
    std::size_t pawCount = 0;
    if (near && footY == ground) {
        paws[pawCount++] = {footX + w, ground};
        if (profile_.fluffy) paws[pawCount++] = {footX - 1, ground};
    }

    // Tells whether a cell is part of the leg being built, including toe and heel, so that
    // separate does not outline cells this leg will cover.
    const auto collected = [&](int x, int y) {
        for (std::size_t i = 0; i < pawCount; ++i) {
            if (paws[i] == CellPoint{x, y}) return true;
        }
        if (y < hipY || y > footY) return false;
        const LegRow& row = rows[static_cast<std::size_t>(y - hipY)];
        return x >= row.lo && x <= row.hi;
    };
    // Two legs of the same kind that touch are split by an outline cell on the earlier one.
    const auto separate = [&](int x, int y) {
        for (const CellPoint& n : {CellPoint{x - 1, y}, CellPoint{x + 1, y}, CellPoint{x, y + 1}}) {
            if (grid.contains(n.x, n.y) && grid.at(n.x, n.y).part == part && !collected(n.x, n.y)) {
                grid.put(n.x, n.y, ArtPart::outline, ArtZone::coat, ArtInk::none);
            }
        }
    };
    // This runs before painting, so cells of the same part found here stem from an earlier leg.
    // Far and near legs are never split from each other, as their parts differ.
    for (int y = hipY; y <= footY; ++y) {
        const LegRow& row = rows[static_cast<std::size_t>(y - hipY)];
        for (int x = row.lo; x <= row.hi; ++x) separate(x, y);
    }
    for (std::size_t i = 0; i < pawCount; ++i) separate(paws[i].x, paws[i].y);

    for (int y = hipY; y <= footY; ++y) {
        const LegRow& row = rows[static_cast<std::size_t>(y - hipY)];
        for (int x = row.lo; x <= row.hi; ++x) grid.put(x, y, part, row.zone, ArtInk::none);
    }
    for (std::size_t i = 0; i < pawCount; ++i) grid.put(paws[i].x, paws[i].y, part, ArtZone::paw, ArtInk::none);
}

// Fills the body row by row, shortened at both ends by the cuts in m_.rows, which must hold at
// least bodyH() entries.
void DogPainter::torso(ArtGrid& grid, int x0, int top) const {
    const int B = m_.bodyLen;
    const int H = m_.bodyH();
    const int backRows = H > 5 ? 2 : 1;
    for (int i = 0; i < H; ++i) {
        const BuildMetrics::Row& cut = m_.rows[static_cast<std::size_t>(i)];
        for (int j = cut.rump; j <= B - 1 - cut.chest; ++j) {
            ArtZone zone = ArtZone::coat;
            // The order of the tests matters: the chest claims its three columns below the top
            // row, then the last row becomes belly, and only what is left can be back.
            if (i > 0 && j >= B - 3) {
                zone = ArtZone::chest;
            } else if (i == H - 1) {
                zone = profile_.fluffy ? ArtZone::coat : ArtZone::belly;
            } else if (i <= backRows && j >= 1 && j <= B - 4) {
                zone = ArtZone::back;
            }
            grid.put(x0 + j, top + i, ArtPart::body, zone, ArtInk::none);
        }
    }
    // Rounds the chest out by one column while sparing the two top rows and the last one; with H =
    // 5 that is rows 2 and 3.
    if (H >= 4) {
        for (int y = top + 2; y <= top + H - 2; ++y) grid.put(x0 + B, y, ArtPart::body, ArtZone::chest, ArtInk::none);
    }
    if (profile_.pattern == CoatPattern::spots) {
        const auto spot = [&](int x, int y) {
            ArtCell cell = grid.at(x, y);
            // Spots recolour body cells only, so corners removed by the cuts are not filled in
            // again.
            if (cell.part != ArtPart::body) return;
            cell.zone = ArtZone::spot;
            grid.set(x, y, cell);
        };
        for (const CellPoint& d : {CellPoint{0, 0}, CellPoint{1, 0}, CellPoint{2, 0}, CellPoint{0, 1}, CellPoint{1, 1},
                                   CellPoint{2, 1}, CellPoint{1, 2}}) {
            // The larger patch starts just before the middle: for B = 12 it covers columns 5 to 7.
            spot(x0 + B / 2 - 1 + d.x, top + d.y);
        }
        for (const CellPoint& d : {CellPoint{1, 0}, CellPoint{0, 1}, CellPoint{1, 1}, CellPoint{2, 1}}) {
            spot(x0 + d.x, top + d.y);
        }
    }
}

void DogPainter::tail(ArtGrid& grid, TailPose pose, CellPoint root) const {
    stampAt(grid, tails_[static_cast<std::size_t>(pose)], root, ArtPart::tail, ArtZone::tail);
}

void DogPainter::drawHead(ArtGrid& grid, CellPoint origin, const FrameRig& rig, bool asleep) const {
    const bool teddy = isTeddy(profile_);
    // Upright ears attach at the top of the head and come as a pair. Others attach at the side,
    // and only the near one is drawn, except for the teddy with its own two puffs.
    const bool upright = profile_.ears == EarStyle::pointy || profile_.ears == EarStyle::folded;
    const CellPoint attach = upright ? head_.topEar : head_.sideEar;
    const Stamp& earStamp = rig.ears == EarPose::flow ? earFlowing_ : earStill_;
    const CellPoint earPoint{origin.x + attach.x, origin.y + attach.y};

    if (teddy) {
        stampAt(grid, DogStamps::puffFar(), {origin.x + head_.puffFar.x, origin.y + head_.puffFar.y}, ArtPart::farEar,
                ArtZone::ear);
    } else if (upright) {
        // The far ear goes in before the head, which then hides its base; the near ear is stamped
        // over the head.
        stampAt(grid, earStamp, {earPoint.x - 2, earPoint.y}, ArtPart::farEar, ArtZone::ear);
    }

    drawAt(head_.stamp, origin.x, origin.y,
           [&](int x, int y, char letter) { grid.set(x, y, headCell(letter, rig.tired, asleep)); });

    if (teddy) {
        stampAt(grid, DogStamps::puffNear(), {origin.x + head_.puffNear.x, origin.y + head_.puffNear.y + rig.earDY},
                ArtPart::ear, ArtZone::ear);
        grid.drawEarLine();
    } else {
        stampAt(grid, earStamp, earPoint, ArtPart::ear, ArtZone::ear);
    }

    if (rig.tongue) {
        const int tx = origin.x + head_.mouth.x;
        const int ty = origin.y + head_.mouth.y;
        grid.put(tx, ty, ArtPart::head, ArtZone::muzzle, ArtInk::tongueDark);
        grid.put(tx, ty + 1, ArtPart::head, ArtZone::muzzle, ArtInk::tongue);
        // Odd frames let the tongue hang one row longer, even frames widen it to the left instead,
        // so alternating frames look like panting.
        if (rig.frame % 2 != 0) {
            grid.put(tx, ty + 2, ArtPart::head, ArtZone::muzzle, ArtInk::tongue);
        } else {
            grid.put(tx - 1, ty + 1, ArtPart::head, ArtZone::muzzle, ArtInk::tongue);
        }
    }
}

CellPoint DogPainter::paintLying(const FrameRig& rig, ArtGrid& grid, int x0) const {
    const int B = m_.bodyLen;
    const int F = x0 + B;
    // The lying dog uses fixed rows and ignores ground and bob. The height is at least 5: a
    // bodyH() of 6 gives yTop 14, one of 4 gives 15.
    const int yTop = 20 - std::max(5, m_.bodyH());

    for (int x = F - 3; x <= F + 1; ++x) {
        grid.put(x, 17, ArtPart::farLeg, x >= F ? ArtZone::paw : ArtZone::coat, ArtInk::none);
    }
    tail(grid, TailPose::down, {x0 + 1, 17});
    for (int y = yTop; y <= 18; ++y) {
        // The two top rows start and end further in, which rounds the back; from the third row on
        // the body has its full length.
        const int first = y == yTop ? x0 + 2 : y == yTop + 1 ? x0 + 1 : x0;
        const int last = y == yTop ? F - 4 : y == yTop + 1 ? F - 3 : F - 2;
        for (int x = first; x <= last; ++x) {
            ArtZone zone = ArtZone::coat;
            if (y > yTop && x >= F - 4) {
                zone = ArtZone::chest;
            } else if (y <= yTop + 1) {
                zone = ArtZone::back;
            }
            grid.put(x, y, ArtPart::body, zone, ArtInk::none);
        }
    }
    // Breathing in adds one row above the back and moves nothing else, so head and paws stay
    // still.
    if (rig.breath > 0) {
        for (int x = x0 + 3; x <= F - 5; ++x) grid.put(x, yTop - 1, ArtPart::body, ArtZone::back, ArtInk::none);
    }
    // The haunch takes about a third of the body, rounded up, but at least 4 columns: B = 12 gives
    // 4 and B = 16 gives 6. It is painted after the body to lie on top of it.
    const int hind = std::max(4, (B + 2) / 3);
    for (int x = x0 + 2; x <= x0 + hind - 1; ++x) grid.put(x, yTop - 1, ArtPart::nearLeg, ArtZone::coat, ArtInk::none);
    for (int y = yTop; y <= 18; ++y) {
        for (int x = x0 + 1; x <= x0 + hind; ++x) grid.put(x, y, ArtPart::nearLeg, ArtZone::coat, ArtInk::none);
    }
    for (int x = x0 + hind; x <= x0 + hind + 2; ++x) grid.put(x, 18, ArtPart::nearLeg, ArtZone::paw, ArtInk::none);
    for (int x = F - 4; x <= F + 1; ++x) {
        grid.put(x, 18, ArtPart::nearLeg, x >= F ? ArtZone::paw : ArtZone::coat, ArtInk::none);
    }

    // The last head row lands on row 16, directly above the stretched forelegs; a head of 8 rows
    // starts on row 9.
    const CellPoint origin{F - 4, 17 - static_cast<int>(head_.stamp.rows.size())};
    drawHead(grid, origin, rig, true);
    return origin;
}

void DogPainter::sweat(ArtGrid& grid, CellPoint head, int phase) const {
    // One or two drops per phase, as offsets from the head origin.
    static constexpr struct {
        int count;
        CellPoint offsets[2];
    } phases[6] = {
        {1, {{-3, -2}}}, {1, {{-4, -3}}}, {2, {{-5, -4}, {0, -3}}}, {2, {{-6, -3}, {-1, -5}}}, {1, {{-2, -6}}}, {1, {{-3, -3}}},
    };
    // The double modulo also brings negative phases into range: -1 becomes 5.
    const auto& drops = phases[((phase % 6) + 6) % 6];
    for (int i = 0; i < drops.count; ++i) {
        const int x = head.x + drops.offsets[i].x;
        const int y = head.y + drops.offsets[i].y;
        const auto taken = [&](int cy) { return grid.contains(x, cy) && grid.at(x, cy).part != ArtPart::none; };
        // A drop needs both its cells free; otherwise it is left out rather than drawn in half or
        // over the dog.
        if (taken(y) || taken(y + 1)) continue;
        grid.put(x, y, ArtPart::fx, ArtZone::coat, ArtInk::sweat);
        grid.put(x, y + 1, ArtPart::fx, ArtZone::coat, ArtInk::sweatDark);
    }
}

// The letter moves one column right and two rows up per phase, and changes to the big stamp from
// phase 2 on.
void DogPainter::sleepZ(ArtGrid& grid, CellPoint head, int phase) const {
    const Stamp& letter = phase < 2 ? DogStamps::zSmall() : DogStamps::zBig();
    const int n = static_cast<int>(letter.rows.size());
    const int w = static_cast<int>(letter.rows.front().size());
    const int X = head.x + phase + 7;

    // Finds the highest painted row in the letter's columns and one column on each side. The grid
    // height stands for nothing found and also keeps the outer loop running.
    int r = grid.height();
    for (int y = 0; y < grid.height() && r == grid.height(); ++y) {
        for (int x = X - 1; x <= X + w; ++x) {
            if (grid.contains(x, y) && grid.at(x, y).part != ArtPart::none) {
                r = y;
                break;
            }
        }
    }
    // The letter takes its planned height or moves higher to keep one empty row below it: with n =
    // 3 and r = 9, Y is at most 5. If that pushes it above the grid, the frame gets no letter.
    const int Y = std::min(head.y - 4 - 2 * phase, r - n - 1);
    if (Y < 0) return;
    drawAt(letter, X, Y, [&](int x, int y, char) {
        if (grid.contains(x, y) && grid.at(x, y).part == ArtPart::none) {
            grid.put(x, y, ArtPart::fx, ArtZone::coat, ArtInk::zz);
        }
    });
}

}  // namespace tessel
