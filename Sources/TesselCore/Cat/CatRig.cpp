/*
 * Supplies the rigs, one per frame, that describe how a cat is posed. Ordinary poses borrow the
 * dog's gait frames and add the cat's own mode, tail and eyes, while the bowl scenes come from
 * small fixed tables. Both paths start from a default CatRig and set only what differs.
 */
#include "TesselCore/Cat/CatRig.hpp"

#include <span>

namespace tessel {

std::vector<CatRig> CatRig::rigs(DogPose pose) {
    std::vector<CatRig> result;
    // The tessel:: qualifier is required: inside this member a plain rigs would find CatRig::rigs
    // and hide the dog's function.
    for (const FrameRig& gait : tessel::rigs(pose)) {
        CatRig rig;
        rig.gait = gait;
        switch (pose) {
            case DogPose::lying:
                rig.mode = Mode::lying;
                rig.tail = Tail::wrap;
                rig.eyes = Eyes::closed;
                break;
            case DogPose::slowWalk:
            case DogPose::walk:
            // The tail follows the dog's frame by frame: wag becomes wave, everything else up.
            // Mode and eyes keep their defaults here, as they do for run and sprint.
            case DogPose::fastWalk: rig.tail = gait.tail == TailPose::wag ? Tail::wave : Tail::up; break;
            case DogPose::run:
            case DogPose::sprint: rig.tail = Tail::flow; break;
            case DogPose::exhausted:
                rig.tail = Tail::low;
                rig.eyes = Eyes::tired;
                break;
        }
        result.push_back(rig);
    }
    return result;
}

namespace {

// One row of an extra motion's table; the gait stays neutral.
struct ExtraRow {
    // The tables fill these fields by position, so a new field needs a matching value in the rows.
    CatRig::Mode mode;
    CatRig::Tail tail;
    CatRig::Eyes eyes;
    bool mouthOpen;
    CatRig::Bowl bowl;
    int glyph;
    bool crumbs;
    int dip;
};

using Mode = CatRig::Mode;
using Tail = CatRig::Tail;
using Eyes = CatRig::Eyes;
using Bowl = CatRig::Bowl;

// Looks into the empty bowl, straightens up, opens its mouth and wonders.
constexpr ExtraRow hungryRows[] = {
    {Mode::atBowl, Tail::low, Eyes::open, false, Bowl::empty, 0, false, 0},
    {Mode::atBowl, Tail::low, Eyes::open, false, Bowl::empty, 0, false, 1},
    {Mode::stand, Tail::low, Eyes::tired, true, Bowl::empty, 1, false, 0},
    {Mode::stand, Tail::wave, Eyes::tired, false, Bowl::empty, 2, false, 0},
};

// Eats from the full bowl, nodding and scattering crumbs.
constexpr ExtraRow eatRows[] = {
    {Mode::atBowl, Tail::up, Eyes::happy, false, Bowl::full, 0, false, 0},
    {Mode::atBowl, Tail::up, Eyes::happy, false, Bowl::full, 0, true, 1},
    {Mode::atBowl, Tail::wave, Eyes::happy, false, Bowl::full, 0, false, 0},
    {Mode::atBowl, Tail::wave, Eyes::happy, false, Bowl::full, 0, true, 1},
};

}  // namespace

std::optional<std::vector<CatRig>> CatRig::rigs(ExtraMotion motion) {
    // The span only views the constant tables, which lets tables of different lengths share the
    // loop below.
    std::span<const ExtraRow> rows;
    switch (motion) {
        case ExtraMotion::hungry: rows = hungryRows; break;
        case ExtraMotion::eat: rows = eatRows; break;
        // No table exists for this motion; nullopt tells callers to leave it out, which an empty
        // list would not.
        case ExtraMotion::special: return std::nullopt;
    }
    std::vector<CatRig> result;
    for (const ExtraRow& row : rows) {
        CatRig rig;
        // Numbers the frames from 0, as the size is read before the rig is added: the third row
        // gets 2. No other gait field is touched.
        rig.gait.frame = static_cast<int>(result.size());
        rig.mode = row.mode;
        rig.tail = row.tail;
        rig.eyes = row.eyes;
        rig.mouthOpen = row.mouthOpen;
        rig.bowl = row.bowl;
        rig.glyph = row.glyph;
        rig.crumbs = row.crumbs;
        rig.dip = row.dip;
        result.push_back(rig);
    }
    return result;
}

}  // namespace tessel
