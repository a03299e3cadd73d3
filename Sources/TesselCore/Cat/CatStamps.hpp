#pragma once

#include <string>
#include <vector>

#include "TesselCore/Cat/CatProfile.hpp"
#include "TesselCore/Cat/CatRig.hpp"
#include "TesselCore/Dog/DogStamps.hpp"

namespace tessel {

// The cat's pictures as text rows ("." is empty) and offset lists, made once on first use.
struct CatStamps {
    using Rows = std::vector<std::string>;

    // The ear pictures of one shape; each offset places the picture's top-left cell relative to
    // the head's top-left cell.
    struct Ears {
        Rows near;
        CellPoint nearAt;
        Rows far;
        CellPoint farAt;
    };

    CatStamps() = delete;

    // 8 rows of 12 columns.
    static const Rows& head();
    static const Rows& flatHead();
    static const Ears& ears(CatEars ears, bool small);
    // The tail of a shape in a pose; its anchor is the root cell.
    static const Stamp& tail(CatTail tail, CatRig::Tail pose);
    // Offsets from the head's top-left cell.
    static const std::vector<CellPoint>& ruff();
    static const std::vector<CellPoint>& cheeks();
    static const Rows& bowlEmpty();
    static const Rows& bowlFull();
    static const Rows& question();
};

}  // namespace tessel
