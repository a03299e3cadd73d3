#pragma once

#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/App/RugCloth/ClothGrid.hpp"

namespace kettlemoor {

// The character-shaped cut-out of the rug: coverage per cell (0 outside to 1 inside) over the
// cloth's rest rectangle, row 0 along the cloth's first row, sampled in the cloth's (u, v).
struct RugMask {
    int cols = 0;
    int rows = 0;
    std::vector<float> cells;
    std::vector<float> inner;  // the shape shrunk by one cell

    friend bool operator==(const RugMask&, const RugMask&) = default;

    // Bilinear coverage at (u, v) in [0, 1], cells outside the grid counting 0.
    float value(double u, double v, bool inner) const;

    // Grid operations on width x height cells, row-major.
    static std::vector<bool> dilate(const std::vector<bool>& grid, int width, int height, int radius);
    static std::vector<bool> erode(const std::vector<bool>& grid, int width, int height, int radius);
    // Holes (false cells the border cannot reach) filled.
    static std::vector<bool> filled(const std::vector<bool>& grid, int width, int height);

    // The mesh's outline as quadrilaterals of split x split sub-cells per quad, keeping only the
    // runs of sub-cells inside the mask (all of them without a mask), moved by offset.
    static ClothPath outline(const RugMask* mask, const ClothGrid& mesh, int split, desktop::Vector offset);
};

}  // namespace kettlemoor
