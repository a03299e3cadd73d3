/*
 * Samples a grid of coverage values smoothly, grows, shrinks and fills boolean grids, and turns a
 * deformed cloth mesh into the polygons of its visible area. The boolean operations read their
 * input and return a new grid, with erode built on dilate. The outline walks the mesh quad by quad
 * and asks value for the coverage at sub-cell centres, so a mask is looked up by place in the
 * cloth's grid and not by where the folded cloth now lies.
 */
#include "Kettlemoor/App/RugCloth/RugMask.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kettlemoor {

float RugMask::value(double u, double v, bool fromInner) const {
    const std::vector<float>& grid = fromInner ? inner : cells;
    // The half cell subtracted puts samples at cell centres: with 4 columns, u = 0.5 gives x =
    // 1.5, an even mix of cells 1 and 2. At u = 0 half the weight falls on the missing cell -1, so
    // coverage fades at the rim.
    const double x = u * cols - 0.5, y = v * rows - 0.5;
    const double x0 = std::floor(x), y0 = std::floor(y);
    const float fx = static_cast<float>(x - x0), fy = static_cast<float>(y - y0);
    auto cell = [&](double cx, double cy) -> float {
        if (!(cx >= 0 && cy >= 0 && cx < cols && cy < rows)) return 0;  // also a coordinate that is no number
        const std::size_t index = static_cast<std::size_t>(cy) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(cx);
        // The size check covers a vector shorter than cols * rows, such as an inner grid left
        // empty.
        return index < grid.size() ? grid[index] : 0.0f;
    };
    const float c00 = cell(x0, y0), c10 = cell(x0 + 1, y0), c01 = cell(x0, y0 + 1), c11 = cell(x0 + 1, y0 + 1);
    const float top = c00 + (c10 - c00) * fx;
    const float bottom = c01 + (c11 - c01) * fx;
    return top + (bottom - top) * fy;
}

std::vector<bool> RugMask::dilate(const std::vector<bool>& grid, int width, int height, int radius) {
    if (radius <= 0) return grid;
    std::vector<std::pair<int, int>> offsets;
    // The offsets form a disc, not a square: radius 1 gives the cell and its four direct
    // neighbours, without the diagonals.
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (dx * dx + dy * dy <= radius * radius) offsets.emplace_back(dx, dy);
    std::vector<bool> result = grid;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Reads the input and not result; otherwise cells just set would grow again in the
            // same sweep.
            if (!grid[y * width + x]) continue;
            for (const auto& [dx, dy] : offsets) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < width && ny < height) result[ny * width + nx] = true;
            }
        }
    }
    return result;
}

std::vector<bool> RugMask::erode(const std::vector<bool>& grid, int width, int height, int radius) {
    if (radius <= 0) return grid;
    std::vector<bool> negated(grid.size());
    for (std::size_t i = 0; i < grid.size(); ++i) negated[i] = !grid[i];
    std::vector<bool> grown = dilate(negated, width, height, radius);
    // dilate knows nothing beyond the grid, so the outside is made to eat inward here: with radius
    // 1 the outermost ring of cells is cleared, with radius 2 the outer two.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (std::min({x, y, width - 1 - x, height - 1 - y}) < radius) grown[y * width + x] = true;
    for (std::size_t i = 0; i < grown.size(); ++i) grown[i] = !grown[i];
    return grown;
}

std::vector<bool> RugMask::filled(const std::vector<bool>& grid, int width, int height) {
    // Starts with everything filled and clears what a flood from the border reaches through false
    // cells. Steps go only sideways, up and down, so a wall whose cells touch just at corners
    // still holds the flood back.
    std::vector<bool> result(grid.size(), true);
    std::vector<std::pair<int, int>> stack;
    for (int x = 0; x < width; ++x) {
        stack.emplace_back(x, 0);
        stack.emplace_back(x, height - 1);
    }
    for (int y = 0; y < height; ++y) {
        stack.emplace_back(0, y);
        stack.emplace_back(width - 1, y);
    }
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        const int i = y * width + x;
        // A cell can be on the stack several times; the second test drops the repeats and so ends
        // the loop.
        if (grid[i] || !result[i]) continue;
        result[i] = false;
        if (x > 0) stack.emplace_back(x - 1, y);
        if (x + 1 < width) stack.emplace_back(x + 1, y);
        if (y > 0) stack.emplace_back(x, y - 1);
        if (y + 1 < height) stack.emplace_back(x, y + 1);
    }
    return result;
}

ClothPath RugMask::outline(const RugMask* mask, const ClothGrid& mesh, int split, desktop::Vector offset) {
    split = std::max(split, 1);
    ClothPath path;
    if (mesh.rows <= 1 || mesh.cols <= 1) return path;
    const double parts = split;
    for (int u = 0; u < mesh.rows - 1; ++u) {
        for (int t = 0; t < mesh.cols - 1; ++t) {
            const auto corner = [&](int index) {
                return desktop::Point{mesh.points[index].x, mesh.points[index].y};
            };
            const desktop::Point p00 = corner(u * mesh.cols + t), p10 = corner(u * mesh.cols + t + 1);
            const desktop::Point p01 = corner((u + 1) * mesh.cols + t), p11 = corner((u + 1) * mesh.cols + t + 1);
            const auto at = [&](double s, double g) {
                return (p00 * (1 - s) + p10 * s) * (1 - g) + (p01 * (1 - s) + p11 * s) * g + offset;
            };
            for (int d = 0; d < split; ++d) {
                // The row's sampling place is the middle of the sub-row: split 2, d = 1, u = 0 and
                // 3 mesh rows give (1.5 / 2 + 0) / 2 = 0.375.
                const double v = ((d + 0.5) / parts + u) / (mesh.rows - 1);
                const auto inside = [&](int i) {
                    if (!mask) return true;
                    const float value = mask->value(((i + 0.5) / parts + t) / (mesh.cols - 1), v, false);
                    return value >= 0.42f;  // a NaN compares false: outside
                };
                int i = 0;
                while (i < split) {
                    if (!inside(i)) {
                        ++i;
                        continue;
                    }
                    // Neighbouring inside cells merge into one quadrilateral: with split 4 and
                    // cells 1 and 2 inside, it spans 0.25 to 0.75 of the mesh quad.
                    int j = i + 1;
                    while (j < split && inside(j)) ++j;
                    std::vector<desktop::Point> quad = {at(i / parts, d / parts), at(j / parts, d / parts),
                                                        at(j / parts, (d + 1) / parts), at(i / parts, (d + 1) / parts)};
                    double shoelace = 0;
                    for (std::size_t k = 0; k < 4; ++k) {
                        const auto& a = quad[k];
                        const auto& b = quad[(k + 1) % 4];
                        shoelace += a.x * b.y - a.y * b.x;
                    }
                    // A folded-over part of the cloth comes out clockwise. Reversed, it winds like
                    // the rest, so overlapping layers add up under a non-zero fill and do not
                    // cancel.
                    if (shoelace < 0) std::reverse(quad.begin(), quad.end());
                    path.push_back(std::move(quad));
                    i = j;
                }
            }
        }
    }
    return path;
}

}  // namespace kettlemoor
