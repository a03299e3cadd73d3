#include "TesselCore/Dog/DogStamps.hpp"

namespace tessel {

Stamp::Stamp(CellPoint anchorCell, std::initializer_list<std::string_view> textRows) : anchor(anchorCell) {
    rows.reserve(textRows.size());
    for (std::string_view row : textRows) rows.emplace_back(row);
}

bool isTeddy(const DogProfile& profile) {
    return profile.ears == EarStyle::floppy && profile.snout == SnoutStyle::short_ && profile.fluffy;
}

HeadStamp DogStamps::head(SnoutStyle snout, bool fluffy) {
    const CellPoint anchor = fluffy ? CellPoint{5, 7} : CellPoint{4, 6};
    const CellPoint topEar = fluffy ? CellPoint{3, 0} : CellPoint{2, 0};
    const CellPoint sideEar = fluffy ? CellPoint{2, 2} : CellPoint{1, 1};
    const auto make = [&](int mouthX, std::initializer_list<std::string_view> rows) {
        return HeadStamp{Stamp(anchor, rows), topEar, sideEar, {mouthX, fluffy ? 7 : 6}, {}, {}};
    };
    switch (snout) {
        case SnoutStyle::short_:
            if (!fluffy) {
                return make(8, {"..hhhh....", ".hhhhhhh..", "hhhhhhhhh.", "hhhhhfeghh", "hhhhhfEEmn", "hhhhhhhmmm",
                                ".hhhhhkkk."});
            }
            return make(9, {"...hhhhh....", ".hhhhhhhhh..", "hhhhhhhhhhh.", "hhhhhhfeghh.", "hhhhhhfEEhmn",
                            "hhhhhhhffmmn", ".hhhhhhhmmm.", "..hhhhhkkk.."});
        case SnoutStyle::medium:
            if (!fluffy) {
                return make(9, {"..hhhh......", ".hhhhhhh....", "hhhhhhhhh...", "hhhhhfeghh..", "hhhhhfEEmmmn",
                                "hhhhhhhmmmmm", ".hhhhhkkkk.."});
            }
            return make(10, {"...hhhhh.....", "..hhhhhhh....", ".hhhhhhhhh...", ".hhhhhfeghh..", ".hhhhhfEEmmmn",
                             ".hhhhhhhmmmmm", ".hhhhhhhmmmm.", "..hhhhhhkk..."});
        case SnoutStyle::long_:
            if (!fluffy) {
                return make(10, {"..hhhh.......", ".hhhhhhh.....", "hhhhhhhhh....", "hhhhhfeghhh..",
                                 "hhhhhfEEmmmmn", "hhhhhhhmmmmm.", ".hhhhhkkkk..."});
            }
            return make(11, {"...hhhhh......", "..hhhhhhh.....", ".hhhhhhhhh....", ".hhhhhfeghhh..",
                             ".hhhhhfEEmmmmn", ".hhhhhhhmmmmmm", ".hhhhhhhmmmm..", "..hhhhhhkk...."});
    }
    return make(8, {});
}

const HeadStamp& DogStamps::teddyHead() {
    static const HeadStamp stamp{
        Stamp({5, 7}, {"....hhhh....", "..hhhhhhhh..", ".hhhhhhhhhh.", "hhhhhegfhegh", "hhhhhEEfhEEh", "hhhhhhhmnnmh",
                       ".hhhhhmmnnm.", "..hhhhhkkk.."}),
        {3, 0}, {2, 2}, {8, 7}, {-4, 2}, {10, 0}};
    return stamp;
}

Stamp DogStamps::ear(EarStyle ears, bool fluffy, bool flowing) {
    switch (ears) {
        case EarStyle::pointy:
            if (fluffy) return flowing ? Stamp({1, 2}, {"xx..", "xxx.", ".xxx"}) : Stamp({0, 2}, {".x.", "xxx", "xxx"});
            return flowing ? Stamp({1, 2}, {"x..", "xx.", ".xx"}) : Stamp({0, 2}, {".x", "xx", "xx"});
        case EarStyle::floppy:
            if (fluffy) {
                return flowing ? Stamp({4, 0}, {"xxxxx.", "xxxxxx", ".xxxx."})
                               : Stamp({3, 0}, {"..xxx.", ".xxxxx", "xxxxxx", "xxxxxx", "xxxxxx", ".xxxxx", "..xxx."});
            }
            return flowing ? Stamp({3, 0}, {"xxxx", ".xxx"}) : Stamp({1, 0}, {"xxx", "xxx", "xxx", ".xx"});
        case EarStyle::folded:
            return fluffy ? Stamp({0, 1}, {"xxxx", "xxx."}) : Stamp({0, 1}, {"xxx", "xx."});
        case EarStyle::long_:
            if (fluffy) {
                return flowing ? Stamp({6, 0}, {"xxxxxxx", "xxxxxxx", "...xxxx"})
                               : Stamp({2, 0}, {".xxx", "xxxx", "xxxx", "xxxx", "xxxx", "xxxx", "xxxx", "xxxx", ".xx."});
            }
            return flowing ? Stamp({4, 0}, {"xxxxx", "..xxx"}) : Stamp({1, 0}, {"xxx", "xxx", "xxx", "xxx", "xxx", ".x."});
    }
    return Stamp({0, 0}, {});
}

Stamp DogStamps::tail(TailStyle tail, TailPose pose) {
    switch (tail) {
        case TailStyle::curly:
            switch (pose) {
                case TailPose::wag: return Stamp({2, 4}, {".tt.", "t..t", "t..t", ".tt.", "..t."});
                case TailPose::flow: return Stamp({3, 3}, {".tt.", "t..t", "t..t", ".ttt"});
                case TailPose::rest:
                case TailPose::down: return Stamp({2, 3}, {".tt.", "t..t", "t..t", ".ttt"});
            }
            break;
        case TailStyle::straight:
            switch (pose) {
                case TailPose::rest: return Stamp({3, 3}, {"t...", "tt..", ".tt.", "..tt"});
                case TailPose::wag: return Stamp({2, 3}, {"t..", "t..", "tt.", ".tt"});
                case TailPose::flow: return Stamp({4, 2}, {"tt...", ".ttt.", "...tt"});
                case TailPose::down: return Stamp({4, 0}, {"...tt", "ttt.."});
            }
            break;
        case TailStyle::short_:
            if (pose == TailPose::rest || pose == TailPose::wag) return Stamp({1, 1}, {"t.", "tt"});
            return Stamp({2, 0}, {"ttt"});
        case TailStyle::fluffy:
            switch (pose) {
                case TailPose::rest: return Stamp({4, 4}, {".tt..", "tttt.", "tttt.", ".tttt", "..ttt"});
                case TailPose::wag: return Stamp({3, 4}, {".tt.", "tttt", "tttt", ".ttt", ".tt."});
                case TailPose::flow: return Stamp({5, 2}, {".ttt..", "tttttt", ".ttttt"});
                case TailPose::down: return Stamp({4, 1}, {".tttt.", "tttttt"});
            }
            break;
    }
    return Stamp({0, 0}, {});
}

const Stamp& DogStamps::puffNear() {
    static const Stamp stamp({0, 0}, {"..xxxx.", ".xxxxxx", "xxxxxxx", "xxxxxxx", ".xxxxxx", "..xxxx."});
    return stamp;
}

const Stamp& DogStamps::puffFar() {
    static const Stamp stamp({0, 0}, {".xx.", "xxxx", "xxxx", "xxxx", ".xx."});
    return stamp;
}

const Stamp& DogStamps::zSmall() {
    static const Stamp stamp({0, 0}, {"zzz", "..z", ".z.", "zzz"});
    return stamp;
}

const Stamp& DogStamps::zBig() {
    static const Stamp stamp({0, 0}, {"zzzz", "..z.", ".z..", "zzzz"});
    return stamp;
}

}  // namespace tessel
