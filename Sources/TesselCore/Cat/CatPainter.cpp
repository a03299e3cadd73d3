/*
 * Paints one frame of a cat into a CatGrid: the profile fixes build, coat and traits, the rig
 * gives the pose. paint() draws the standing or lying figure, adds the outline and then the
 * effects, several of which are placed from the head position that the figure step returns. Parts
 * overlap by order, since a later put() replaces the earlier cell, so what lies nearer to the
 * viewer is drawn later. tone() turns a zone and coordinates local to a part into a coat colour.
 */
#include "TesselCore/Cat/CatPainter.hpp"

#include <algorithm>
#include <cmath>

#include "TesselCore/Cat/CatStamps.hpp"
#include "TesselCore/Dog/DogStamps.hpp"

namespace tessel {

namespace {

using Zone = CatPainter::Zone;

int nearest(double value) { return static_cast<int>(std::lround(value)); }

int bodyLength(CatBuild build) {
    switch (build) {
        case CatBuild::small: return 11;
        case CatBuild::medium: return 12;
        case CatBuild::large: return 13;
    }
    return 12;
}

// Each row gives the cells left out at the rump and at the chest, top row first. A chubby cat
// gains a full row before the last one, so the rounded underside stays last: small and chubby
// gives {1, 1}, three times {0, 0}, then {1, 1}.
std::vector<BuildMetrics::Row> torsoRows(const CatProfile& p) {
    std::vector<BuildMetrics::Row> rows = p.build == CatBuild::large
                                              ? std::vector<BuildMetrics::Row>{{2, 1}, {0, 0}, {0, 0}, {0, 0}, {1, 2}}
                                              : std::vector<BuildMetrics::Row>{{1, 1}, {0, 0}, {0, 0}, {1, 1}};
    if (p.has(CatTrait::chubby)) rows.insert(rows.end() - 1, BuildMetrics::Row{0, 0});
    return rows;
}

template <class Each>
void forPainted(const std::vector<std::string>& rows, Each each) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            if (rows[r][c] != '.') each(static_cast<int>(c), static_cast<int>(r), rows[r][c]);
        }
    }
}

// Zone and ink of a head picture's letter; silverable inks turn silver on the top row of a
// silver-backed cat.
struct HeadLetter {
    Zone zone;
    CatInk ink;
    bool silverable;
};

// The letters o, e, g and i depend on the rig, so the same picture serves for different
// expressions. Eye letters that the expression does not use fall back to plain face.
HeadLetter headLetter(char letter, const CatRig& rig) {
    const auto eyes = rig.eyes;
    const HeadLetter plain{Zone::face, CatInk::none, true};
    switch (letter) {
        case 's': return {Zone::forehead, CatInk::none, true};
        case 'f': return {Zone::face, CatInk::none, true};
        case 'm': return {Zone::muzzle, CatInk::none, true};
        case 'k': return {Zone::chin, CatInk::none, true};
        case 'n': return {Zone::muzzle, CatInk::nose, false};
        case 'w': return {Zone::muzzle, CatInk::line, false};
        case 'o':
            if (rig.mouthOpen || rig.gait.tongue) return {Zone::muzzle, CatInk::tongueDark, false};
            return {Zone::muzzle, CatInk::none, true};
        case 'e':
        case 'g':
            switch (eyes) {
                case CatRig::Eyes::open: return {Zone::face, letter == 'e' ? CatInk::pupil : CatInk::glint, false};
                case CatRig::Eyes::closed: return plain;
                case CatRig::Eyes::tired:
                case CatRig::Eyes::happy: return {Zone::face, CatInk::line, false};
            }
            return plain;
        // Closed eyes put their line on the i cells and leave e and g plain; happy eyes do the
        // reverse. Tired eyes combine the line on e and g with a visible iris.
        case 'i':
            switch (eyes) {
                case CatRig::Eyes::open:
                case CatRig::Eyes::tired: return {Zone::face, CatInk::iris, false};
                case CatRig::Eyes::closed: return {Zone::face, CatInk::line, false};
                case CatRig::Eyes::happy: return plain;
            }
            return plain;
        default: return {Zone::coat, CatInk::none, true};
    }
}

struct SweatDrop {
    int dx, dy;
};

// Offsets from the head's origin, negative dy being upwards. The six sets repeat, so phase 8 uses
// set 2 with its two drops. The phase must not be negative, since a negative remainder cannot
// index the array.
const std::vector<SweatDrop>& sweatDrops(int phase) {
    static const std::vector<SweatDrop> drops[6] = {
        {{-1, -2}}, {{-2, -3}}, {{-3, -3}, {2, -4}}, {{-4, -2}, {1, -5}}, {{0, -5}}, {{-1, -3}},
    };
    return drops[phase % 6];
}

}  // namespace

// The derived members read the parameter, so they do not depend on p_ being set first. Short legs
// win over a silver back: 2 cells, otherwise 5 with a silver back and 4 without.
CatPainter::CatPainter(const CatProfile& profile)
    : p_(profile),
      len_(bodyLength(profile.build)),
      legLen_(profile.shortLegs ? 2 : profile.has(CatTrait::silverBack) ? 5 : 4),
      rows_(torsoRows(profile)) {}

// The meaning of x and y depends on the zone: columns and rows of the trunk, offsets from the hip
// for a leg, rows counted from the bottom for a standing tail. Callers must keep to this, or the
// markings shift.
CatTone CatPainter::tone(Zone zone, int x, int y) const {
    using enum CatTone;
    if (zone == Zone::tailTip && p_.has(CatTrait::lynxTufts)) return acc;
    switch (p_.coat) {
        case CatCoat::solid: return base;
        case CatCoat::tabby:
            switch (zone) {
                // Stripes fall on columns 1, 4 and 7 for each of the three body lengths; the limit
                // keeps the last three columns plain.
                case Zone::back: return x % 3 == 1 && x < len_ - 3 ? sec : base;
                case Zone::belly:
                case Zone::chest:
                case Zone::muzzle:
                case Zone::chin: return acc;
                case Zone::forehead:
                case Zone::tailTip: return sec;
                case Zone::leg: return y == 1 ? sec : base;
                case Zone::tail: return y % 3 == 1 ? sec : base;
                default: return base;
            }
        case CatCoat::calico:
            switch (zone) {
                case Zone::coat:
                case Zone::back:
                    if (x < 4 && y < 3) return acc;
                    return x >= 5 && x <= 8 && y < 2 ? sec : base;
                case Zone::forehead: return sec;
                case Zone::tail: return y >= 2 ? sec : base;
                case Zone::tailTip: return acc;
                // x is not a column here: drawHead() passes 0 for the near ear's picture and 1 for
                // the far one's, so the two ears differ.
                case Zone::ear: return x == 0 ? sec : acc;
                default: return base;
            }
        case CatCoat::tuxedo:
            switch (zone) {
                case Zone::belly:
                case Zone::chest:
                case Zone::muzzle:
                case Zone::chin:
                case Zone::paw: return sec;
                default: return base;
            }
        case CatCoat::pointed:
            switch (zone) {
                case Zone::face:
                case Zone::muzzle:
                case Zone::chin:
                case Zone::ear:
                case Zone::paw:
                case Zone::leg:
                case Zone::tail:
                case Zone::tailTip: return sec;
                default: return base;
            }
        case CatCoat::bicolor:
            switch (zone) {
                case Zone::belly:
                case Zone::chest:
                case Zone::muzzle:
                case Zone::chin:
                case Zone::paw:
                case Zone::leg: return sec;
                default: return base;
            }
    }
    return base;
}

void CatPainter::paint(const CatRig& rig, CatGrid& grid, int originX) const {
    const CellPoint head =
        rig.mode == CatRig::Mode::lying ? paintLying(rig, grid, originX) : paintStanding(rig, grid, originX);
    // The outline needs the whole figure in place, and it would overwrite effect cells beside the
    // figure, so the effects come after it.
    grid.drawOutline();
    if (rig.gait.sweat) sweat(grid, head, rig.gait.frame);
    if (rig.mode == CatRig::Mode::lying) sleepZ(grid, head, rig.gait.frame);
    if (rig.glyph >= 1) {
        const int qx = head.x + 12;
        // Each glyph step lifts the mark one row until the top edge stops it: with head.y = 6,
        // glyph 1 gives row 3, glyph 2 gives row 2 and glyph 5 gives row 0.
        const int qy = std::max(0, head.y - rig.glyph - 2);
        forPainted(CatStamps::question(), [&](int c, int r, char) {
            if (grid.at(qx + c, qy + r).part == CatPart::none) grid.put(qx + c, qy + r, CatPart::fx, CatTone::base, CatInk::mark);
        });
    }
    if (rig.crumbs) {
        for (const CellPoint crumb : {CellPoint{originX + len_ + 1, 13}, CellPoint{originX + len_ + 9, 14}}) {
            if (grid.at(crumb.x, crumb.y).part == CatPart::none) {
                grid.put(crumb.x, crumb.y, CatPart::fx, CatTone::base, CatInk::food);
            }
        }
    }
}

CellPoint CatPainter::paintStanding(const CatRig& rig, CatGrid& grid, int x0) const {
    const FrameRig& gait = rig.gait;
    // A positive bob lowers hips and trunk, while leg() still measures the feet from the ground.
    // The trunk's last row is the hip row: with legs of 4 and a trunk of 4 rows, hipY is ground -
    // 4 and top is ground - 7.
    const int hipY = ground - legLen_ + gait.bob;
    const int top = hipY - bodyH() + 1;
    const int front = x0 + len_;
    // Far legs and tail come first so that the trunk covers their upper ends; the near legs go
    // over the trunk. The far hips sit one cell further towards the middle, so those legs show
    // beside the near ones when the poses match.
    leg(grid, front - 5, hipY, gait.frontFar, CatPart::farLeg);
    leg(grid, x0 + 2, hipY, gait.backFar, CatPart::farLeg);
    tail(grid, rig.tail, {x0, top});
    torso(grid, x0, top);
    leg(grid, front - 4, hipY, gait.frontNear, CatPart::nearLeg);
    leg(grid, x0 + 1, hipY, gait.backNear, CatPart::nearLeg);

    CellPoint head;
    if (rig.mode == CatRig::Mode::atBowl) {
        const int full = rig.bowl == CatRig::Bowl::full ? 1 : 0;
        // At the bowl the head's row counts from the top of the grid and not from the trunk. A
        // full bowl puts it one cell forward and one down: front = 20 with dip 1 gives (18, 10).
        head = {front - 3 + full, 8 + full + rig.dip};
    } else {
        head = {front - 5 + gait.headDX, top - 5 + gait.headDY - (rig.glyph > 0 ? 1 : 0)};
    }
    drawHead(grid, head, rig);
    // The bowl follows the head because bowl() looks for figure cells above itself to darken.
    if (rig.bowl != CatRig::Bowl::none) bowl(grid, rig.bowl, front + 2);
    return head;
}

CellPoint CatPainter::paintLying(const CatRig& rig, CatGrid& grid, int x0) const {
    const int e = p_.build == CatBuild::large ? 13 : 14;
    const int a = x0 + len_;
    for (int y = e; y <= ground; ++y) {
        // The loaf is len_ + 1 cells wide, both ends included. For a length of 12 the top row
        // spans offsets 2 to 10, the next 1 to 11 and the rest 0 to 12, which rounds the upper
        // corners.
        const int inset = y == e ? 2 : y == e + 1 ? 1 : 0;
        for (int x = x0 + inset; x <= a - inset; ++x) {
            Zone zone = Zone::coat;
            // The order of the tests matters: the last three columns are chest on every row but
            // the top one, even where the back or belly test would also match.
            if (x >= a - 2 && y > e) {
                zone = Zone::chest;
            } else if (y <= e + 2) {
                zone = Zone::back;
            } else if (y == ground) {
                zone = Zone::belly;
            }
            grid.put(x, y, CatPart::body, tone(zone, x - x0, y - e), CatInk::none);
        }
    }
    if (rig.gait.breath > 0) {
        for (int x = x0 + 3; x <= x0 + len_ - 4; ++x) grid.put(x, e - 1, CatPart::body, tone(Zone::back, x - x0, 0), CatInk::none);
    }
    for (int x = a - 1; x <= a + 1; ++x) grid.put(x, ground, CatPart::nearLeg, tone(Zone::paw, 0, 0), CatInk::none);

    // The tail lies along the bottom of the loaf, with a crease above it.
    const bool fluffy = p_.tail == CatTail::fluffy;
    const int n = p_.tail == CatTail::long_ ? len_ - 2 : p_.tail == CatTail::short_ ? 2 : len_ - 1;
    grid.put(x0 - 1, 17, CatPart::tail, tone(Zone::tail, 1, 1), CatInk::none);
    grid.put(x0 - 1, 18, CatPart::tail, tone(Zone::tail, 2, 2), CatInk::none);
    for (int l = 0; l < n; ++l) {
        const int x = x0 + l;
        // The two cells at x0 - 1 count as 1 and 2 along the tail, so l + 3 continues the count
        // and the tabby rings keep their spacing. The last two cells are the tip, so the part of a
        // short tail drawn here is all tip.
        const CatTone t = tone(l >= n - 2 ? Zone::tailTip : Zone::tail, l, l + 3);
        grid.put(x, 18, CatPart::tail, t, CatInk::none);
        if (fluffy) grid.put(x, 17, CatPart::tail, t, CatInk::none);
        const int creaseY = fluffy ? 16 : 17;
        CatCell crease = grid.at(x, creaseY);
        if (crease.part == CatPart::body) {
            crease.ink = CatInk::line;
            grid.set(x, creaseY, crease);
        }
    }

    const CellPoint head{a - 6, 10};
    drawHead(grid, head, rig);
    return head;
}

void CatPainter::torso(CatGrid& grid, int x0, int top) const {
    const int height = bodyH();
    const bool silver = p_.has(CatTrait::silverBack);
    for (int i = 0; i < height; ++i) {
        const BuildMetrics::Row& row = rows_[static_cast<std::size_t>(i)];
        // The back zone is two rows deep, or three once the trunk has five rows. The front four
        // columns are chest below the top row, belly row included.
        const Zone rowZone = i == height - 1 ? Zone::belly
                             : i < 2 || (i == 2 && height >= 5) ? Zone::back
                                                                 : Zone::coat;
        for (int x = x0 + row.rump; x <= x0 + len_ - 1 - row.chest; ++x) {
            const int d = x - x0;
            const Zone zone = i > 0 && d >= len_ - 4 ? Zone::chest : rowZone;
            const CatInk ink = silver && i == 0 && d < len_ - 3 ? CatInk::silver : CatInk::none;
            grid.put(x, top + i, CatPart::body, tone(zone, d, i), ink);
        }
    }
    if (!p_.fluffy) return;
    for (int y = top + 1; y <= top + height - 1; y += 2) {
        grid.put(x0 + len_, y, CatPart::body, tone(Zone::chest, len_, y - top), CatInk::ruff);
        grid.put(x0 - 1, y, CatPart::body, tone(Zone::coat, 0, y - top), CatInk::ruff);
    }
    for (int x = x0 + 2; x < x0 + len_ - 3; x += 2) {
        grid.put(x, top + height, CatPart::body, tone(Zone::belly, x - x0, height), CatInk::ruff);
    }
}

void CatPainter::leg(CatGrid& grid, int hipX, int hipY, LegPose pose, CatPart part) const {
    // The stride unit is computed in doubles, as for the dog whose gait the cat borrows.
    const int reach = nearest(pose.dx * ((legLen_ + 1) / 5.0));
    const int lift = std::min(pose.lift, legLen_ - 1);
    const int footX = hipX + reach;
    const int footY = std::max(hipY + 1, ground - lift);
    const int kneeX = nearest((hipX + footX) * 0.5) + pose.knee;
    const int kneeY = (hipY + footY + 1) / 2;
    const auto column = [&](int y) {
        if (y <= kneeY) {
            return kneeY - hipY <= 0 ? kneeX : hipX + nearest(double((y - hipY) * (kneeX - hipX)) / (kneeY - hipY));
        }
        return footY - kneeY <= 0 ? footX : kneeX + nearest(double((y - kneeY) * (footX - kneeX)) / (footY - kneeY));
    };

    // Each row of the leg is one run of cells, from the smaller to the larger of this row's and
    // the previous row's column, plus one to the right: two cells wide and connected.
    struct Run {
        int from, to;
    };
    std::vector<Run> runs;
    runs.reserve(static_cast<std::size_t>(std::max(0, footY - hipY + 1)));
    for (int y = hipY; y <= footY; ++y) {
        // Taking in the previous row's column closes the gap of a sideways step: from column 5 to
        // column 7 the run is 5 to 8.
        const int here = column(y);
        const int previous = y == hipY ? here : column(y - 1);
        runs.push_back({std::min(here, previous), std::max(here, previous) + 1});
    }
    const auto isLegCell = [&](int x, int y) {
        if (y < hipY || y > footY) return false;
        const Run& run = runs[static_cast<std::size_t>(y - hipY)];
        return x >= run.from && x <= run.to;
    };
    // Two legs of the same side stay apart where they touch.
    for (int y = hipY; y <= footY; ++y) {
        const Run& run = runs[static_cast<std::size_t>(y - hipY)];
        for (int x = run.from; x <= run.to; ++x) {
            // A cell of the same part outside this leg's runs belongs to the other leg, painted
            // earlier. It is cut back to outline, so that a line parts the two; drawOutline()
            // later leaves such cells alone.
            for (const CellPoint n : {CellPoint{x - 1, y}, CellPoint{x + 1, y}, CellPoint{x, y + 1}}) {
                if (grid.contains(n.x, n.y) && grid.at(n.x, n.y).part == part && !isLegCell(n.x, n.y)) {
                    grid.put(n.x, n.y, CatPart::outline, CatTone::base, CatInk::none);
                }
            }
        }
    }
    for (int y = hipY; y <= footY; ++y) {
        const Run& run = runs[static_cast<std::size_t>(y - hipY)];
        const Zone zone = y == footY ? Zone::paw : Zone::leg;
        for (int x = run.from; x <= run.to; ++x) grid.put(x, y, part, tone(zone, x - hipX, y - hipY), CatInk::none);
    }
}

void CatPainter::tail(CatGrid& grid, CatRig::Tail pose, CellPoint root) const {
    const Stamp& stamp = CatStamps::tail(p_.tail, pose);
    const int height = static_cast<int>(stamp.rows.size());
    forPainted(stamp.rows, [&](int c, int r, char letter) {
        const Zone zone = letter == 'T' ? Zone::tailTip : Zone::tail;
        // The stamp's anchor cell lands on root. Rows are turned round for tone(), with the bottom
        // row as 0: in a stamp of 5 rows the top row is 4, so rings count upwards.
        grid.put(root.x + c - stamp.anchor.x, root.y + r - stamp.anchor.y, CatPart::tail, tone(zone, c, height - 1 - r),
                 CatInk::none);
    });
}

void CatPainter::drawHead(CatGrid& grid, CellPoint origin, const CatRig& rig) const {
    const int hx = origin.x, hy = origin.y;
    const bool flat = p_.has(CatTrait::flatFace);
    const CatStamps::Ears& ears = CatStamps::ears(p_.ears, flat);
    const auto earInk = [](char letter) { return letter == 'p' ? CatInk::pink : CatInk::none; };

    // The far ear comes first so that the head picture can cover it where they overlap, and the
    // near ear is drawn over the head.
    forPainted(ears.far, [&](int c, int r, char letter) {
        grid.put(hx + ears.farAt.x + c, hy + ears.farAt.y + r, CatPart::farEar, tone(Zone::ear, 1, r), earInk(letter));
    });
    const CatStamps::Rows& picture = flat ? CatStamps::flatHead() : CatStamps::head();
    if (p_.fluffy) {
        for (const CellPoint d : CatStamps::ruff()) grid.put(hx + d.x, hy + d.y, CatPart::head, tone(Zone::chest, 0, 0), CatInk::ruff);
    }
    if (p_.has(CatTrait::chubby)) {
        for (const CellPoint d : CatStamps::cheeks()) grid.put(hx + d.x, hy + d.y, CatPart::head, tone(Zone::coat, 0, 0), CatInk::none);
    }
    const bool silver = p_.has(CatTrait::silverBack);
    forPainted(picture, [&](int c, int r, char letter) {
        const HeadLetter cell = headLetter(letter, rig);
        const CatInk ink = cell.silverable && silver && r == 0 ? CatInk::silver : cell.ink;
        grid.put(hx + c, hy + r, CatPart::head, tone(cell.zone, c, r), ink);
    });
    forPainted(ears.near, [&](int c, int r, char letter) {
        grid.put(hx + ears.nearAt.x + c, hy + ears.nearAt.y + r, CatPart::ear, tone(Zone::ear, 0, r), earInk(letter));
    });
    if (p_.has(CatTrait::lynxTufts)) {
        for (const CellPoint tip : {ears.nearAt, CellPoint{ears.farAt.x + 2, ears.farAt.y}}) {
            for (int up = 1; up <= 2; ++up) grid.put(hx + tip.x, hy + tip.y - up, CatPart::ear, tone(Zone::ear, 0, 0), CatInk::line);
        }
    }
    if (rig.gait.tongue) {
        for (std::size_t my = 0; my < picture.size(); ++my) {
            // The first row with an o holds the mouth, and the tongue hangs from the row below its
            // leftmost o; a picture without one gets no tongue. With the head at (10, 5) and the o
            // at column 8, row 6, it starts at (18, 12).
            const std::size_t mx = picture[my].find('o');
            if (mx == std::string::npos) continue;
            const int tx = hx + static_cast<int>(mx);
            const int ty = hy + static_cast<int>(my) + 1;
            grid.put(tx, ty, CatPart::head, CatTone::base, CatInk::tongue);
            // The tongue flaps down and sideways.
            if (rig.gait.frame % 2 != 0) {
                grid.put(tx, ty + 1, CatPart::head, CatTone::base, CatInk::tongue);
            } else {
                grid.put(tx + 1, ty, CatPart::head, CatTone::base, CatInk::tongue);
            }
            break;
        }
    }
}

void CatPainter::bowl(CatGrid& grid, CatRig::Bowl kind, int bx) {
    const CatStamps::Rows& picture = kind == CatRig::Bowl::full ? CatStamps::bowlFull() : CatStamps::bowlEmpty();
    const int top = ground + 1 - static_cast<int>(picture.size());
    forPainted(picture, [&](int c, int r, char letter) {
        const int x = bx + c, y = top + r;
        CatInk ink = CatInk::bowl;
        switch (letter) {
            case 'l': ink = CatInk::bowlLight; break;
            case 'd': ink = CatInk::bowlDark; break;
            case 'f': ink = CatInk::food; break;
            case 'F': ink = CatInk::foodDark; break;
            default: break;
        }
        // A dark edge where the cat's head meets the bowl.
        CatCell above = grid.at(x, y - 1);
        // isFigure() leaves out props, so the bowl's own upper rows, painted just before, are not
        // darkened.
        if (grid.contains(x, y - 1) && isFigure(above.part)) {
            above.ink = CatInk::line;
            grid.set(x, y - 1, above);
        }
        grid.put(x, y, CatPart::prop, CatTone::base, ink);
    });
}

void CatPainter::sweat(CatGrid& grid, CellPoint head, int phase) {
    const auto occupied = [&](int x, int y) { return grid.contains(x, y) && grid.at(x, y).part != CatPart::none; };
    for (const SweatDrop drop : sweatDrops(phase)) {
        const int x = head.x + drop.dx, y = head.y + drop.dy;
        // A drop is two cells and needs both of them free. Places outside the grid count as free,
        // and put() ignores them.
        if (occupied(x, y) || occupied(x, y + 1)) continue;
        grid.put(x, y, CatPart::fx, CatTone::base, CatInk::sweat);
        grid.put(x, y + 1, CatPart::fx, CatTone::base, CatInk::sweatDark);
    }
}

void CatPainter::sleepZ(CatGrid& grid, CellPoint head, int phase) {
    const Stamp& letters = phase < 2 ? DogStamps::zSmall() : DogStamps::zBig();
    const int height = static_cast<int>(letters.rows.size());
    const int width = static_cast<int>(letters.rows.front().size());
    const int zx = head.x + 10 + phase;
    // free becomes the topmost row with anything painted in the letters' columns, widened by one
    // on each side; the grid's height means there is none.
    int free = grid.height();
    for (int y = 0; y < grid.height() && free == grid.height(); ++y) {
        for (int x = zx - 1; x <= zx + width; ++x) {
            if (grid.at(x, y).part != CatPart::none) {
                free = y;
                break;
            }
        }
    }
    // The letters drift right and up as the phase grows, always clear of what lies below them.
    const int zy = std::min(free - height - 1, head.y - 3 - 2 * phase);
    // With head.y = 10, phase 1, letters 3 rows high and free = 9, both limits give row 5, so the
    // letters take rows 5 to 7 and row 8 stays clear. Without room above, nothing is drawn.
    if (zy < 0) return;
    forPainted(letters.rows, [&](int c, int r, char) {
        const int x = zx + c, y = zy + r;
        if (grid.contains(x, y) && grid.at(x, y).part == CatPart::none) grid.put(x, y, CatPart::fx, CatTone::base, CatInk::zz);
    });
}

}  // namespace tessel
