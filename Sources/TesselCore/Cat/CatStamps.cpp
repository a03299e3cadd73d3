/*
 * Keeps the cat's pictures as function-local statics: a picture is built when its function first
 * runs, and later calls return a reference to the same object. The functions for ears and tails
 * also choose, mapping a shape plus a size or pose to one picture. The letters carry no colour
 * here; turning them into cells is left to whoever draws them.
 */
#include "TesselCore/Cat/CatStamps.hpp"

namespace tessel {

const CatStamps::Rows& CatStamps::head() {
    static const Rows rows{
        "..hhshshh...", ".hhhhshhhhh.", "hhhhhhhhhhhh", "hhhhfegffegh",
        "hhhhfiiffiih", "hhhhhfmnmfhh", ".hhhhhwowhh.", "...hhhkkkh..",
    };
    return rows;
}

const CatStamps::Rows& CatStamps::flatHead() {
    static const Rows rows{
        "..hhhhhhhh..", ".hhhhhhhhhhh", "hhhhhhhhhhhh", "hhhhfegffegh",
        "hhhhfiinfiih", "hhhhhfmwmfhh", "hhhhhhmommhh", ".hhhhhkkkhh.",
    };
    return rows;
}

// Folded ears have one picture for both sizes, so small is read only for other shapes. The offsets
// put an ear's last row on the head's top row: three pointy rows starting at -2 cover -2 to 0.
const CatStamps::Ears& CatStamps::ears(CatEars shape, bool small) {
    static const Ears smallPointy{{"x..", "xpx"}, {0, -1}, {"..x", "xpx"}, {8, -1}};
    static const Ears folded{{"xxx", ".xp"}, {2, -1}, {"xxx", "px."}, {6, -1}};
    static const Ears pointy{{"x..", "xp.", "xpx"}, {1, -2}, {"..x", ".px", "xpx"}, {7, -2}};
    if (shape == CatEars::folded) return folded;
    return small ? smallPointy : pointy;
}

// The anchor lies on a painted cell, so the tail joins the body where it is placed; longUp's {2,
// 6} is the t that ends "..t". Move the anchor whenever rows or columns are added before it.
const Stamp& CatStamps::tail(CatTail shape, CatRig::Tail pose) {
    using Pose = CatRig::Tail;
    static const Stamp wrap({0, 0}, {"t"});
    static const Stamp longUp({2, 6}, {".TT", "T..", "t..", "t..", "t..", ".t.", "..t"});
    static const Stamp longWave({2, 6}, {"TT.", ".t.", "t..", "t..", "t..", ".t.", "..t"});
    static const Stamp longFlow({5, 2}, {"TT....", "..ttt.", ".....t"});
    static const Stamp longLow({1, 0}, {".t", "t.", "t.", "T."});
    static const Stamp shortRaised({2, 2}, {"TT.", "ttt", ".tt"});
    static const Stamp shortLowered({2, 1}, {"TTt", ".tt"});
    static const Stamp fluffyUp({3, 6}, {".TT.", "TTt.", "tt..", "tt..", "tt..", ".ttt", "..tt"});
    static const Stamp fluffyWave({3, 6}, {"TT..", "Ttt.", ".tt.", "tt..", "tt..", ".ttt", "..tt"});
    static const Stamp fluffyFlow({5, 2}, {"TTT...", "TTttt.", "..tttt"});
    static const Stamp fluffyLow({2, 0}, {".tt", "tt.", "tt.", "TT."});
    switch (shape) {
        // A short tail has two pictures for five poses: flow, low and wrap share the lowered one.
        case CatTail::short_: return pose == Pose::up || pose == Pose::wave ? shortRaised : shortLowered;
        case CatTail::long_:
            switch (pose) {
                case Pose::up: return longUp;
                case Pose::wave: return longWave;
                case Pose::flow: return longFlow;
                case Pose::low: return longLow;
                case Pose::wrap: return wrap;
            }
            break;
        case CatTail::fluffy:
            switch (pose) {
                case Pose::up: return fluffyUp;
                case Pose::wave: return fluffyWave;
                case Pose::flow: return fluffyFlow;
                case Pose::low: return fluffyLow;
                case Pose::wrap: return wrap;
            }
            break;
    }
    // Reached only by a value outside the enumerators; the one-cell tail keeps the returned
    // reference valid.
    return wrap;
}

const std::vector<CellPoint>& CatStamps::ruff() {
    static const std::vector<CellPoint> points{{-1, 3}, {-2, 4}, {-1, 5}, {-2, 6}, {-1, 7}, {1, 8}, {3, 8}, {5, 8}};
    return points;
}

// The offsets from column 0 on fill blank corner cells of head(), while those at -1 widen it to
// the left.
const std::vector<CellPoint>& CatStamps::cheeks() {
    static const std::vector<CellPoint> points{{-1, 3}, {-1, 4}, {-1, 5}, {-1, 6}, {0, 6},
                                               {0, 7},  {1, 7},  {2, 7},  {10, 7}, {11, 6}};
    return points;
}

const CatStamps::Rows& CatStamps::bowlEmpty() {
    static const Rows rows{"ldddddl", "bbbbbbb", ".bbbbb."};
    return rows;
}

const CatStamps::Rows& CatStamps::bowlFull() {
    static const Rows rows{".fFfFf.", "lfffffl", "bbbbbbb", ".bbbbb."};
    return rows;
}

const CatStamps::Rows& CatStamps::question() {
    static const Rows rows{"qq.", "..q", ".q.", "...", ".q."};
    return rows;
}

}  // namespace tessel
