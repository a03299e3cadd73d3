/*
 * Clears pixels of a cut-out, either a patch of similar colour grown from one pixel or a disc
 * around a centre. The patch fill works on a copy and leaves its input alone, while the disc edits
 * the bitmap in place. Both clear all four bytes of a pixel, colour as well as alpha.
 */
#include "Kettlemoor/Sprite/Making/CutoutEdit.hpp"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace kettlemoor::CutoutEdit {
namespace {

std::size_t byteAt(const Bitmap& bitmap, int x, int y) { return 4 * (std::size_t(y) * std::size_t(bitmap.width) + std::size_t(x)); }

void clear(Bitmap& bitmap, std::size_t at) { std::fill_n(bitmap.px.begin() + std::ptrdiff_t(at), 4, std::uint8_t(0)); }

}  // namespace

std::optional<Bitmap> eraseSimilar(const Bitmap& bitmap, int x, int y, int tolerance) {
    if (x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height) return std::nullopt;
    const std::size_t start = byteAt(bitmap, x, y);
    if (bitmap.px[start + 3] == 0) return std::nullopt;
    const int r = bitmap.px[start], g = bitmap.px[start + 1], b = bitmap.px[start + 2];
    // Compares with the start pixel, not with the neighbour the fill came from, so a gradient
    // cannot drift: from 100 at tolerance 10, 108 joins but 116 next to it stops the fill. It
    // reads the untouched input, since out loses its colours as the fill runs.
    const auto similar = [&](std::size_t at) {
        const auto& px = bitmap.px;
        if (px[at + 3] == 0) return false;
        const int difference = std::max({std::abs(px[at] - r), std::abs(px[at + 1] - g), std::abs(px[at + 2] - b)});
        return difference <= tolerance;
    };

    Bitmap out = bitmap;
    std::vector<bool> visited(std::size_t(bitmap.width) * std::size_t(bitmap.height), false);
    // An explicit stack: a patch can cover millions of pixels.
    std::vector<std::pair<int, int>> pending{{x, y}};
    visited[std::size_t(y) * std::size_t(bitmap.width) + std::size_t(x)] = true;
    while (!pending.empty()) {
        const auto [px, py] = pending.back();
        pending.pop_back();
        const std::size_t at = byteAt(bitmap, px, py);
        if (!similar(at)) continue;
        clear(out, at);
        const std::pair<int, int> sides[] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
        for (const auto& [nx, ny] : sides) {
            if (nx < 0 || ny < 0 || nx >= bitmap.width || ny >= bitmap.height) continue;
            const std::size_t index = std::size_t(ny) * std::size_t(bitmap.width) + std::size_t(nx);
            if (visited[index]) continue;
            // Marked when pushed, so no pixel enters the stack twice.
            visited[index] = true;
            pending.emplace_back(nx, ny);
        }
    }
    return out;
}

void eraseDisc(Bitmap& bitmap, int cx, int cy, int radius) {
    if (radius < 0) return;
    const long long r2 = (long long)radius * radius;
    for (int row = std::max(cy - radius, 0); row <= std::min(cy + radius, bitmap.height - 1); ++row) {
        for (int column = std::max(cx - radius, 0); column <= std::min(cx + radius, bitmap.width - 1); ++column) {
            const long long dx = column - cx, dy = row - cy;
            // Radius 2 clears offset (2, 0), as 4 <= 4, but not (2, 1), where 5 > 4.
            if (dx * dx + dy * dy <= r2) clear(bitmap, byteAt(bitmap, column, row));
        }
    }
}

}  // namespace kettlemoor::CutoutEdit
