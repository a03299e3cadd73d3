#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/Dog/DogRig.hpp"
#include "TesselCore/Models.hpp"

namespace tessel {

// A small picture written as text rows, one character per cell; "." is transparent. Drawn at a
// target point, the character at column j of row i lands on (X - anchor.x + j, Y - anchor.y + i).
struct Stamp {
    Stamp(CellPoint anchorCell, std::initializer_list<std::string_view> textRows);

    std::vector<std::string> rows;
    CellPoint anchor;

    friend bool operator==(const Stamp&, const Stamp&) = default;
};

// A head picture with its anchor on the neck point; the other points are relative to the head's
// top-left cell.
struct HeadStamp {
    Stamp stamp;
    CellPoint topEar;
    CellPoint sideEar;
    CellPoint mouth;
    CellPoint puffNear;
    CellPoint puffFar;
};

// Floppy ears, a short snout and long fur make a teddy-cut dog: round head, puffed ears.
bool isTeddy(const DogProfile& profile);

// The stamps of the built-in dog. head, ear and tail build a fresh stamp per call; the others
// are constants built once.
struct DogStamps {
    DogStamps() = delete;

    static HeadStamp head(SnoutStyle snout, bool fluffy);
    static const HeadStamp& teddyHead();
    // flowing: the rig's ears are blown back.
    static Stamp ear(EarStyle ears, bool fluffy, bool flowing);
    static Stamp tail(TailStyle tail, TailPose pose);
    static const Stamp& puffNear();
    static const Stamp& puffFar();
    static const Stamp& zSmall();
    static const Stamp& zBig();
};

}  // namespace tessel
