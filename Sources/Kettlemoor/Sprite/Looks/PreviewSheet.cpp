/*
 * Lays out sprite frames in grids for looking over by eye: raw frames, one frame per pose, a whole
 * character pack, or the render styles side by side. Each layout first works out its cell size and
 * counts, makes a PreviewBoard of exactly that size, draws row by row and returns a copy of the
 * board's picture. The two render functions pass such a picture to writePNG. Frames given as raw
 * bytes go through PreviewBoard::frameImage, while pack and style frames are SpriteImages that
 * render themselves at the final size.
 */
#include <algorithm>
#include <array>
#include <numeric>

#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "Kettlemoor/Sprite/Packs/CharacterPack.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCharacterSet2.hpp"
#include "Kettlemoor/Sprite/Looks/PreviewBoard.hpp"
#include "Kettlemoor/Sprite/Looks/SpritePreview.hpp"

namespace kettlemoor {
namespace {

constexpr tessel::RGBColor sheetBoard{0xCF, 0xCF, 0xCF};
constexpr tessel::RGBColor sheetCell{0xE6, 0xE6, 0xE6};
constexpr tessel::RGBColor lightPanel{0xEC, 0xEC, 0xEC};
constexpr tessel::RGBColor darkPanel{0x2A, 0x2A, 0x2A};

// The result is at least 1, so a grid without frames still gets a positive width, which
// PreviewBoard requires.
template <class Row>
int longestRow(const std::vector<Row>& rows) {
    std::size_t longest = 0;
    for (const auto& row : rows) longest = std::max(longest, row.size());
    return std::max(1, static_cast<int>(longest));
}

// A 68 x 40 frame reduced to 34 x 20, each pixel the mean of its 2 x 2 block.
tessel::Frame halved(const tessel::Frame& frame) {
    tessel::Frame out(34 * 20 * 4);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 34; ++x) {
            for (int c = 0; c < 4; ++c) {
                unsigned sum = 0;
                for (int dy = 0; dy < 2; ++dy) {
                    for (int dx = 0; dx < 2; ++dx) sum += frame[static_cast<std::size_t>(((2 * y + dy) * 68 + 2 * x + dx) * 4 + c)];
                }
                // Adding 2 rounds to the nearest value: 0, 0, 255 and 255 sum to 510 and give 128.
                // The mean is taken on premultiplied values, so clear pixels add no colour of
                // their own.
                out[static_cast<std::size_t>((y * 34 + x) * 4 + c)] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

constexpr std::size_t doubledBytes = 68 * 40 * 4;

}  // namespace

// Each cell is 272 x 160 with a gap of 12 around it, so two columns and one row make a board of
// 580 x 184. Rows shorter than the longest leave the board colour showing at their end.
tessel::RGBAImage SpritePreview::sheet(const FrameRows& frames) {
    const int columns = longestRow(frames);
    const int rows = static_cast<int>(frames.size());
    PreviewBoard board(284 * columns + 12, 172 * rows + 12, sheetBoard);
    for (int i = 0; i < rows; ++i) {
        const auto& row = frames[static_cast<std::size_t>(i)];
        for (int j = 0; j < static_cast<int>(row.size()); ++j) {
            const int left = 12 + 284 * j, top = 12 + 172 * i;
            board.fill(left, top, 272, 160, sheetCell);
            const auto image = PreviewBoard::frameImage(row[static_cast<std::size_t>(j)]);
            // Both frame widths divide 272 evenly, so a source pixel becomes an 8 x 8 block, or 4
            // x 4 for a doubled frame.
            board.draw(image, left, top, 272, 160, image.width < 273 ? Interpolation::none : Interpolation::high);
        }
    }
    return board.image();
}

// Shows the first frame of each row on a pitch of 40 points, with 8 points free at either end and
// 2 above and below. Three rows at scale 2 give 260 x 48 pixels. The scale must be positive, or
// the board's constructor throws.
tessel::RGBAImage SpritePreview::poseStrip(const FrameRows& frames, tessel::RGBColor background, int scale) {
    const int s = scale;
    const int count = static_cast<int>(frames.size());
    PreviewBoard board(40 * s * count + 10 * s, 24 * s, background);
    for (int i = 0; i < count; ++i) {
        const auto& row = frames[static_cast<std::size_t>(i)];
        // The slot stays blank, so the poses after it keep their positions.
        if (row.empty()) continue;
        const auto& first = row.front();
        // At scale 1 a doubled frame is averaged first; nearest sampling would drop every other
        // row and column of it.
        const auto image = PreviewBoard::frameImage(s == 1 && first.size() == doubledBytes ? halved(first) : first);
        board.draw(image, 8 * s + 40 * s * i, 2 * s, 34 * s, 20 * s,
                   34 * s < image.width ? Interpolation::high : Interpolation::none);
    }
    return board.image();
}

// Draws the light panel on the left and the dark one on the right, with the same grid in both. A
// grid cell holds one frame at each scale, side by side.
tessel::RGBAImage SpritePreview::packPreview(const CharacterPack& pack) {
    std::vector<SpriteFrames> rows = pack.poseImages();
    // Pads or cuts the pose rows to one per pose, so the extra motions start at the same row for
    // every pack. Extras the pack lacks get no row.
    rows.resize(tessel::EnumCases<tessel::DogPose>::values.size());
    for (const auto extra : tessel::EnumCases<tessel::ExtraMotion>::values) {
        const auto found = pack.extraImages().find(extra);
        if (found != pack.extraImages().end()) rows.push_back(found->second);
    }
    const bool smooth = pack.smooth();
    const std::vector<int> scales = smooth ? std::vector<int>{1, 2, pack.artDensity()} : std::vector<int>{8};
    // Every scale takes its own width plus 8 pixels. Scale 8 alone gives 280; scales 1, 2 and 4
    // give 42 + 76 + 144 = 262.
    const int cell = std::accumulate(scales.begin(), scales.end(), 0, [](int sum, int scale) { return sum + 34 * scale + 8; });
    const int largest = *std::max_element(scales.begin(), scales.end());
    const int rowHeight = 20 * largest + 8;
    const int columns = longestRow(rows);
    PreviewBoard board(2 * cell * columns, rowHeight * static_cast<int>(rows.size()));
    const auto quality = smooth ? Interpolation::high : Interpolation::none;
    const std::array<std::pair<Appearance, tessel::RGBColor>, 2> panels{{{Appearance::light, lightPanel},
                                                                          {Appearance::dark, darkPanel}}};
    for (int p = 0; p < 2; ++p) {
        const auto [appearance, background] = panels[static_cast<std::size_t>(p)];
        board.fill(p * cell * columns, 0, cell * columns, board.height(), background);
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            const auto& row = rows[static_cast<std::size_t>(i)];
            for (int j = 0; j < static_cast<int>(row.size()); ++j) {
                int left = cell * (p * columns + j) + 4;
                for (const int scale : scales) {
                    const int width = 34 * scale, height = 20 * scale;
                    // Aligns the scales along their bottom edge. With a largest scale of 4 a row
                    // is 88 high, so in the first row scale 1 starts at 64 and scale 4 at 4, both
                    // ending at 84.
                    const int top = rowHeight * (i + 1) - 4 - height;
                    // The frame is rendered at its final size with the wanted quality, so the draw
                    // that follows copies it pixel for pixel.
                    board.draw(row[static_cast<std::size_t>(j)]->render(width, height, appearance, quality), left, top,
                               width, height, Interpolation::none);
                    left += width + 8;
                }
            }
        }
    }
    return board.image();
}

void SpritePreview::renderPack(const std::filesystem::path& folder, const std::filesystem::path& out) {
    const CharacterPack pack(folder);
    // The picture is complete before writePNG is entered, so an exception while loading or drawing
    // the pack leaves an existing file as it was.
    writePNG(packPreview(pack), out);
}

// One row per render style and one column per character: the default dog, the first cat if there
// is one, then the originals.
tessel::RGBAImage SpritePreview::styleComparison() {
    std::vector<AnimatedCharacterPtr> characters;
    if (!CatCatalog::all().empty()) characters.push_back(CatCatalog::all().front());
    for (const auto& original : OriginalCharacterSet2::all()) characters.push_back(original);

    // Every row is built from the same character list, so the length of the first row holds for
    // all of them.
    std::vector<std::vector<DogSpriteCache>> rows;
    for (const auto style : tessel::EnumCases<RenderStyle>::values) {
        auto& row = rows.emplace_back();
        row.emplace_back(tessel::DogProfile::defaultDog(), std::nullopt, 4, style, std::nullopt);
        for (const auto& character : characters) row.emplace_back(*character, 4, style);
    }
    // Drawn at two pixels per point: every rectangle below is in points, doubled.
    const int columns = static_cast<int>(rows.front().size());
    // The height of 552 is three rows of 92 points at two pixels each, matching the three styles;
    // a further style would need a taller board.
    PreviewBoard board(296 * columns, 552, lightPanel);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int k = 0; k < columns; ++k) {
            const auto& cache = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)];
            const auto frames = cache.frames(tessel::DogPose::walk, std::nullopt, 0);
            // A character without walk frames leaves its place empty.
            if (frames.empty()) continue;
            const auto quality = cache.smooth() ? Interpolation::high : Interpolation::none;
            board.draw(frames.front()->render(272, 160, Appearance::light, quality), 2 * (148 * k + 6), 2 * (92 * r + 6),
                       272, 160, Interpolation::none);
        }
    }
    return board.image();
}

void SpritePreview::renderStyles(const std::filesystem::path& out) { writePNG(styleComparison(), out); }

}  // namespace kettlemoor
