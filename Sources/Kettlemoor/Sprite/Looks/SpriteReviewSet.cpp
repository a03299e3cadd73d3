/*
 * Draws the review pictures of the built-in dogs and checks their art. renderAll drives the whole
 * set: it takes frames from DogRenderer, lets menubar, customizationMatrix, icon and
 * styleReference compose them on a PreviewBoard, writes each picture as a PNG and last prints what
 * problems finds. The icon path goes through drawTile and drawActor, which blend shadows by
 * coverage and place a character by its visible pixels. styleReference first isolates each figure
 * with largestPart, then crops it with opaqueBounds. Nothing is kept between calls; each picture
 * is built from the presets anew.
 */
#include <algorithm>
#include <cmath>
#include <iostream>
#include <numeric>

#include "Kettlemoor/Sprite/Packs/OriginalCharacterSet2.hpp"
#include "Kettlemoor/Sprite/Looks/PreviewBoard.hpp"
#include "Kettlemoor/Sprite/Looks/SpritePreview.hpp"
#include "TesselCore/Dog/DogRenderer.hpp"

namespace kettlemoor {
namespace {

using tessel::DogPose;
using tessel::Frame;

constexpr int frameWidth = 34;
constexpr int frameHeight = 20;
// 34 * 20 * 4 = 2,720 bytes. opaqueBounds and largestPart compare a frame's size with this before
// they index into it.
constexpr std::size_t frameBytes = frameWidth * frameHeight * 4;
constexpr const char* tanCat = "original-tan-cat";

// Returns a reference into frames, so the caller must keep frames alive while using it. The pose
// needs at least one frame, because front() on an empty list is undefined.
const Frame& firstFrame(const tessel::PoseFrames& frames, DogPose pose) {
    return frames[static_cast<std::size_t>(tessel::rawValue(pose))].front();
}

// Returns by value on purpose: the rendered frames are a temporary that dies with this statement,
// and a reference into them would dangle.
Frame walkFrame(const tessel::DogProfile& profile) { return firstFrame(tessel::DogRenderer::frames(profile), DogPose::walk); }

// An unknown id falls back to the first preset, so a renamed breed changes the picture instead of
// stopping it. The list must not be empty.
const tessel::DogPreset& breed(const std::vector<tessel::DogPreset>& breeds, std::string_view id) {
    const auto found = std::find_if(breeds.begin(), breeds.end(), [&](const auto& preset) { return preset.id == id; });
    return found != breeds.end() ? *found : breeds.front();
}

// Gives no frame when the catalogue lacks the cat or its walk pose is empty. icon then uses the
// running dog instead, and styleReference leaves the cat out.
std::optional<Frame> tanCatWalk() {
    const auto original = OriginalCharacterSet2::named(tanCat);
    if (!original) return std::nullopt;
    const auto& walk = original->poseRGBA()[static_cast<std::size_t>(tessel::rawValue(DogPose::walk))];
    if (walk.empty()) return std::nullopt;
    return walk.front();
}

// One character standing on the icon: its visible part centred on centerX, standing on groundY.
struct Actor {
    Frame rgba;
    // Board pixels per frame pixel, along both axes.
    int scale = 1;
    int centerX = 0;
    // The first board row below the feet: the lowest visible row ends at groundY - 1.
    int groundY = 0;
};

// How much of the pixel at (x, y) a shape covers, from 4 x 4 samples.
template <class Inside>
double coverage(int x, int y, Inside inside) {
    // The samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel on each axis, so the result
    // moves in steps of 1/16 and edges come out smooth.
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4) ? 1 : 0;
    }
    return hits / 16.0;
}

struct RoundedRect {
    double left, top, width, height, radius;
    // Clamping finds the nearest point of the rectangle shrunk by the radius; the point is inside
    // when it lies within the radius of that. For the icon tile, (110, 110) clamps to (286, 286),
    // about 249 away and beyond 186, so the corner is cut. The radius must not exceed half of
    // either side, or clamp gets its limits reversed.
    bool contains(double x, double y) const {
        if (x < left || y < top || x > left + width || y > top + height) return false;
        const double cx = std::clamp(x, left + radius, left + width - radius);
        const double cy = std::clamp(y, top + radius, top + height - radius);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    }
};

// A running-box blur, three passes each way: close to a Gaussian of the given spread.
std::vector<double> blurred(std::vector<double> mask, int width, int height, double blur) {
    // A blur of 24 gives radius 12, a window of 25 pixels. The minimum of 1 keeps a tiny blur from
    // doing nothing.
    const int radius = std::max(1, static_cast<int>(std::lround(blur / 2.0)));
    std::vector<double> scratch(mask.size());
    const auto pass = [&](bool horizontal) {
        const int lines = horizontal ? height : width, length = horizontal ? width : height;
        for (int line = 0; line < lines; ++line) {
            // Maps position i along the current line to a mask index, so one loop serves both rows
            // and columns.
            const auto at = [&](int i) -> std::size_t {
                return horizontal ? static_cast<std::size_t>(line) * width + i : static_cast<std::size_t>(i) * width + line;
            };
            double sum = 0;
            // Fills the window around position 0. Positions beyond the line count as zero while
            // the divisor stays the full window, so the mask fades out at the picture's border.
            for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < length) ? mask[at(i)] : 0;
            for (int i = 0; i < length; ++i) {
                scratch[at(i)] = sum / (2 * radius + 1);
                // Slides the window one step: the pixel leaving on the left is subtracted and the
                // one entering on the right is added. Each pixel thus costs the same whatever the
                // radius.
                const int out = i - radius, in = i + radius + 1;
                if (out >= 0) sum -= mask[at(out)];
                if (in < length) sum += mask[at(in)];
            }
        }
        // Results go to scratch because the running sum still has to subtract unblurred values
        // from mask. The swap hands them to the next pass.
        mask.swap(scratch);
    };
    for (int i = 0; i < 3; ++i) {
        pass(true);
        pass(false);
    }
    return mask;
}

// t must lie in 0 to 1, otherwise a channel can leave the byte range before the cast. Halfway
// between 230 and 248 gives 239.
tessel::RGBColor mix(tessel::RGBColor from, tessel::RGBColor to, double t) {
    const auto channel = [t](int a, int b) { return static_cast<std::uint8_t>(std::lround(a + (b - a) * t)); };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b)};
}

void drawTile(PreviewBoard& board) {
    const RoundedRect tile{100, 100, 824, 824, 186};
    const tessel::RGBColor peach = tessel::RGBColor::fromHex("#FBE6D2");
    const tessel::RGBColor cream = tessel::RGBColor::fromHex("#FFF8F0");
    // Used for both axes, so the board must be square, and at least 934 pixels wide for the mask
    // loop below to stay inside its row.
    const int size = board.width();
    std::vector<double> mask(static_cast<std::size_t>(size) * size);
    // The tile covers 100 to 924; sampling 10 pixels further out on each side catches its whole
    // edge, and the rest of the mask stays 0.
    for (int y = 90; y < 934; ++y) {
        for (int x = 90; x < 934; ++x) {
            mask[static_cast<std::size_t>(y) * size + x] = coverage(x, y, [&](double px, double py) { return tile.contains(px, py); });
        }
    }
    // The shadow falls 10 pixels below the tile.
    std::vector<double> shadow(mask.size());
    // Row y copies mask row y - 10. The top ten rows have no source row and stay clear.
    for (int y = 10; y < size; ++y) {
        std::copy_n(mask.begin() + static_cast<std::ptrdiff_t>((y - 10) * size), size,
                    shadow.begin() + static_cast<std::ptrdiff_t>(y * size));
    }
    shadow = blurred(std::move(shadow), size, size, 24);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const auto i = static_cast<std::size_t>(y) * size + x;
            // The shadow is blended before the tile, so it shows only where the tile does not
            // cover it.
            if (shadow[i] > 0) board.blend(x, y, {0, 0, 0}, 0.28 * shadow[i]);
            if (mask[i] <= 0) continue;
            board.blend(x, y, peach, mask[i]);
            // Runs from 1 at the tile's top (cream) to 0 at its bottom (peach), measured at the
            // pixel's centre. Row 511 gives (924 - 511.5) / 824, about 0.5.
            const double location = std::clamp((tile.top + tile.height - (y + 0.5)) / tile.height, 0.0, 1.0);
            board.blend(x, y, mix(peach, cream, location), mask[i]);
        }
    }
}

// Places the whole frame so that its visible part, not the frame, is centred. With visible columns
// 4 to 27 at scale 18, w is 432 and left is 512 - (72 + 216) = 224; the figure then spans 296 to
// 728, around 512. A frame without visible pixels draws nothing, not even a shadow.
void drawActor(PreviewBoard& board, const Actor& actor) {
    const auto bounds = SpritePreview::opaqueBounds(actor.rgba);
    if (!bounds) return;
    const int w = (bounds->maxX - bounds->minX + 1) * actor.scale;
    const int left = actor.centerX - (bounds->minX * actor.scale + w / 2);
    const int top = actor.groundY - (bounds->maxY + 1) * actor.scale;
    // The ground shadow is an ellipse 84% as wide as the figure, reaching from 18 pixels above
    // groundY to 22 below it.
    const double shadowLeft = actor.centerX - 0.42 * w, shadowWidth = 0.84 * w;
    const double shadowTop = actor.groundY - 18.0, shadowHeight = 40;
    const double cx = shadowLeft + shadowWidth / 2, cy = shadowTop + shadowHeight / 2;
    const tessel::RGBColor ground{static_cast<std::uint8_t>(std::lround(0.45 * 255)),
                                  static_cast<std::uint8_t>(std::lround(0.30 * 255)),
                                  static_cast<std::uint8_t>(std::lround(0.20 * 255))};
    // Rounding outwards includes the border pixels the ellipse only partly covers.
    for (int y = static_cast<int>(std::floor(shadowTop)); y < static_cast<int>(std::ceil(shadowTop + shadowHeight)); ++y) {
        for (int x = static_cast<int>(std::floor(shadowLeft)); x < static_cast<int>(std::ceil(shadowLeft + shadowWidth)); ++x) {
            const double covered = coverage(x, y, [&](double px, double py) {
                const double dx = (px - cx) / (shadowWidth / 2), dy = (py - cy) / (shadowHeight / 2);
                return dx * dx + dy * dy <= 1;
            });
            if (covered > 0) board.blend(x, y, ground, 0.16 * covered);
        }
    }
    // Drawn after its shadow so that the feet stand on top of it. The full frame is scaled, as
    // left and top already account for the clear margins.
    board.draw(PreviewBoard::frameImage(actor.rgba), left, top, frameWidth * actor.scale, frameHeight * actor.scale,
               Interpolation::none);
}

}  // namespace

// Both ends of the box are inclusive, so callers add 1 to get a width or height. A frame of the
// wrong size counts as having no visible pixels.
std::optional<tessel::Box> SpritePreview::opaqueBounds(const Frame& frame) {
    if (frame.size() != frameBytes) return std::nullopt;
    std::optional<tessel::Box> box;
    for (int y = 0; y < frameHeight; ++y) {
        for (int x = 0; x < frameWidth; ++x) {
            // The fourth byte is alpha; anything above 0 counts as visible, however faint.
            if (frame[static_cast<std::size_t>((y * frameWidth + x) * 4 + 3)] == 0) continue;
            if (!box) box = tessel::Box{x, x, y, y};
            box->minX = std::min(box->minX, x);
            box->maxX = std::max(box->maxX, x);
            box->minY = std::min(box->minY, y);
            box->maxY = std::max(box->maxY, y);
        }
    }
    return box;
}

// Flood-fills each figure with its own stack, counting pixels, then blanks all but the largest. A
// frame of the wrong size comes back unchanged.
Frame SpritePreview::largestPart(const Frame& frame) {
    if (frame.size() != frameBytes) return frame;
    const auto visible = [&](int i) { return frame[static_cast<std::size_t>(i) * 4 + 3] != 0; };
    // -1 marks a pixel that is clear or not reached yet; other values are figure numbers and index
    // sizes.
    std::vector<int> labels(frameWidth * frameHeight, -1);
    std::vector<int> sizes;
    for (int start = 0; start < frameWidth * frameHeight; ++start) {
        if (!visible(start) || labels[static_cast<std::size_t>(start)] != -1) continue;
        const int figure = static_cast<int>(sizes.size());
        sizes.push_back(0);
        // Pixels are labelled when pushed, not when popped. Otherwise several neighbours could
        // push the same pixel and it would be counted more than once.
        labels[static_cast<std::size_t>(start)] = figure;
        std::vector<int> stack{start};
        while (!stack.empty()) {
            const int pixel = stack.back();
            stack.pop_back();
            ++sizes.back();
            const int px = pixel % frameWidth, py = pixel / frameWidth;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = px + dx, y = py + dy;
                    // Checking x and y separately stops a figure from wrapping: indexes 33 and 34
                    // are neighbours in memory but lie at opposite ends of two rows.
                    if ((dx == 0 && dy == 0) || x < 0 || y < 0 || x >= frameWidth || y >= frameHeight) continue;
                    const int next = y * frameWidth + x;
                    if (!visible(next) || labels[static_cast<std::size_t>(next)] != -1) continue;
                    labels[static_cast<std::size_t>(next)] = figure;
                    stack.push_back(next);
                }
            }
        }
    }
    if (sizes.empty()) return frame;
    // max_element returns the first of equal maxima, and figures are numbered in reading order, so
    // a tie goes to the one met first.
    const int keep = static_cast<int>(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
    Frame out = frame;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // Clear pixels are labelled -1 and are zeroed here too, which removes any colour they
        // still carried.
        if (labels[i] != keep) std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(i * 4), 4, std::uint8_t{0});
    }
    return out;
}

tessel::RGBAImage SpritePreview::menubar(const std::vector<tessel::DogPreset>& breeds, tessel::RGBColor background) {
    const int count = static_cast<int>(breeds.size());
    // Rounds up, so 7 breeds take 2 rows.
    const int rows = (count + 5) / 6;
    // In a full row the last sprint frame ends at 88 + 800 + 68 = 956, leaving the same 16 pixels
    // as on the left. Below the last row 20 pixels remain, as above the first.
    PreviewBoard board(972, 56 * rows + 24, background);
    for (int h = 0; h < count; ++h) {
        const int column = h % 6, row = h / 6;
        const auto frames = tessel::DogRenderer::frames(breeds[static_cast<std::size_t>(h)].profile);
        const int top = 20 + 56 * row;
        board.draw(PreviewBoard::frameImage(firstFrame(frames, DogPose::walk)), 16 + 160 * column, top, 68, 40,
                   Interpolation::none);
        board.draw(PreviewBoard::frameImage(firstFrame(frames, DogPose::sprint)), 88 + 160 * column, top, 68, 40,
                   Interpolation::none);
    }
    return board.image();
}

tessel::RGBAImage SpritePreview::customizationMatrix() {
    const auto& base = tessel::DogProfile::defaultDog();
    std::vector<std::vector<tessel::DogProfile>> rows;
    // Adds one row with a copy of the base dog per enum value, changing only what apply sets. The
    // row reference is valid only until the next emplace_back, which comes after this call has
    // ended.
    const auto vary = [&](const auto& cases, auto apply) {
        auto& row = rows.emplace_back();
        for (const auto value : cases) {
            auto profile = base;
            apply(profile, value);
            row.push_back(profile);
        }
    };
    using namespace tessel;
    vary(EnumCases<EarStyle>::values, [](DogProfile& p, EarStyle v) { p.ears = v; });
    vary(EnumCases<TailStyle>::values, [](DogProfile& p, TailStyle v) { p.tail = v; });
    vary(EnumCases<SnoutStyle>::values, [](DogProfile& p, SnoutStyle v) { p.snout = v; });
    vary(EnumCases<BodyBuild>::values, [](DogProfile& p, BodyBuild v) { p.build = v; });
    vary(EnumCases<CoatPattern>::values, [](DogProfile& p, CoatPattern v) {
        p.pattern = v;
        // All pattern cells share this second colour, so they differ in the pattern alone.
        p.secondaryColor = RGBColor::fromHex("#5A3B29");
    });
    vary(std::array{false, true}, [](DogProfile& p, bool v) { p.fluffy = v; });

    std::size_t longest = 0;
    for (const auto& row : rows) longest = std::max(longest, row.size());
    // Cells are 272 x 160 with 12-pixel gaps. The height is fixed for six rows, 12 + 6 * 172 =
    // 1,044, so another vary call needs a taller board; the width follows the longest row.
    PreviewBoard board(284 * static_cast<int>(longest) + 12, 1044, RGBColor::fromHex("#CFCFCF"));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            const int left = 12 + 284 * static_cast<int>(i), top = 12 + 172 * static_cast<int>(r);
            board.fill(left, top, 272, 160, RGBColor::fromHex("#E6E6E6"));
            board.draw(PreviewBoard::frameImage(walkFrame(rows[r][i])), left, top, 272, 160, Interpolation::none);
        }
    }
    return board.image();
}

tessel::RGBAImage SpritePreview::icon(bool small) {
    PreviewBoard board(1024, 1024);
    drawTile(board);
    const auto& breeds = tessel::DogProfile::presets();
    const Frame run = firstFrame(tessel::DogRenderer::frames(tessel::DogProfile::defaultDog()), DogPose::run);
    std::vector<Actor> actors;
    if (small) {
        actors.push_back({run, 19, 512, 680});
    } else {
        // List order is drawing order: the pair standing higher comes first, and the larger dog at
        // the front is drawn over them.
        actors.push_back({tanCatWalk().value_or(run), 13, 320, 450});
        actors.push_back({walkFrame(breed(breeds, "husky").profile), 13, 724, 450});
        actors.push_back({run, 18, 512, 790});
    }
    for (const auto& actor : actors) drawActor(board, actor);
    return board.image();
}

tessel::RGBAImage SpritePreview::styleReference() {
    const auto& breeds = tessel::DogProfile::presets();
    const auto marlo = tessel::DogRenderer::frames(breed(breeds, "marlo").profile);
    const auto poodle = tessel::DogRenderer::frames(breed(breeds, "toy-poodle").profile);
    const auto shiba = tessel::DogRenderer::frames(breed(breeds, "shiba").profile);
    std::vector<Frame> frames{firstFrame(marlo, DogPose::walk),  firstFrame(marlo, DogPose::lying),
                              firstFrame(poodle, DogPose::walk), firstFrame(poodle, DogPose::lying),
                              firstFrame(shiba, DogPose::walk)};
    if (auto cat = tanCatWalk()) frames.push_back(std::move(*cat));

    struct Piece {
        Frame rgba;
        tessel::Box box;
    };
    // The board needs its size up front, so this first pass crops and measures and the second one
    // draws.
    std::vector<Piece> pieces;
    int width = 16, tallest = 0;
    for (const auto& frame : frames) {
        // Drops marks that are not joined to the main figure, so that they do not widen the crop.
        auto part = largestPart(frame);
        const auto box = opaqueBounds(part);
        if (!box) continue;
        // Each piece takes 8 board pixels per frame pixel plus a 16-pixel gap; the initial 16 is
        // the left margin.
        width += 8 * (box->maxX - box->minX + 1) + 16;
        tallest = std::max(tallest, box->maxY - box->minY + 1);
        pieces.push_back({std::move(part), *box});
    }
    PreviewBoard board(width, 8 * tallest + 32, tessel::RGBColor{255, 255, 255});
    int x = 16;
    for (const auto& [rgba, box] : pieces) {
        const int w = box.maxX - box.minX + 1, h = box.maxY - box.minY + 1;
        // Copies the box row by row into a tight w x h frame, since the source rows are always 34
        // pixels apart.
        Frame cropped;
        cropped.reserve(static_cast<std::size_t>(w * h * 4));
        for (int y = box.minY; y <= box.maxY; ++y) {
            const auto row = rgba.begin() + (y * frameWidth + box.minX) * 4;
            cropped.insert(cropped.end(), row, row + w * 4);
        }
        // Pieces of different height share a baseline 16 pixels above the board's bottom.
        board.draw(*tessel::RGBAImage::fromFrame(cropped, w, h, false), x, board.height() - 16 - 8 * h, 8 * w, 8 * h,
                   Interpolation::none);
        x += 8 * w + 16;
    }
    return board.image();
}

std::vector<std::string> SpritePreview::problems(const std::vector<tessel::DogPreset>& breeds) {
    std::vector<std::string> found;
    for (const auto& preset : breeds) {
        auto texts = problems(preset.id, tessel::DogRenderer::grids(preset.profile));
        found.insert(found.end(), texts.begin(), texts.end());
    }
    return found;
}

std::vector<std::string> SpritePreview::problems(const std::string& id, const tessel::PoseGrids& grids) {
    std::vector<std::string> found;
    if (const auto span = tessel::DogRenderer::union_(grids)) {
        // The span's ends are inclusive columns: -1 to 33 makes 35 and is reported, while 0 to 33
        // just fits.
        const int width = span->second - span->first + 1;
        if (width > frameWidth) {
            found.push_back(id + " 폭 " + std::to_string(width) + "px, 캔버스 " + std::to_string(frameWidth) + "px를 넘어 잘림");
        }
    }
    // The z check below reads grids.front(), which needs at least one pose.
    if (grids.empty()) return found;
    // Empty pixels and effects do not count as the dog, so neighbouring z pixels do not report
    // each other if they belong to fx.
    const auto drawn = [](tessel::ArtPart part) { return part != tessel::ArtPart::none && part != tessel::ArtPart::fx; };
    for (const auto& grid : grids.front()) {
        bool touches = false;
        for (int y = 0; y < grid.height() && !touches; ++y) {
            for (int x = 0; x < grid.width() && !touches; ++x) {
                if (grid.at(x, y).ink != tessel::ArtInk::zz) continue;
                // Only the four direct neighbours count, unlike in largestPart, which also joins
                // diagonals. The coordinates can lie one step outside the grid, so this relies on
                // at accepting them.
                touches = drawn(grid.at(x - 1, y).part) || drawn(grid.at(x + 1, y).part) || drawn(grid.at(x, y - 1).part) ||
                          drawn(grid.at(x, y + 1).part);
            }
        }
        if (touches) found.push_back(id + " 잠자는 z가 강아지에 닿음");
    }
    return found;
}

void SpritePreview::renderAll(const std::filesystem::path& folder) { renderAll(folder, std::cerr); }

void SpritePreview::renderAll(const std::filesystem::path& folder, std::ostream& err) {
    // Must come before the first writePNG. A folder that already exists is not an error.
    std::filesystem::create_directories(folder);
    const auto& breeds = tessel::DogProfile::presets();
    for (const auto& preset : breeds) {
        writePNG(sheet(tessel::DogRenderer::frames(preset.profile)), folder / ("sheet-" + preset.id + ".png"));
    }
    writePNG(menubar(breeds, tessel::RGBColor::fromHex("#ECECEC")), folder / "menubar-light.png");
    writePNG(menubar(breeds, tessel::RGBColor::fromHex("#2A2A2A")), folder / "menubar-dark.png");
    writePNG(customizationMatrix(), folder / "customization-matrix.png");
    writePNG(icon(false), folder / "icon-1024.png");
    writePNG(icon(true), folder / "icon-small-1024.png");
    writePNG(styleReference(), folder / "style-ref.png");
    // Art problems are reported after all pictures are written and do not stop the run, so a
    // faulty breed can still be looked at.
    for (const auto& text : problems(breeds)) err << "스프라이트 점검: " << text << "\n";
}

}  // namespace kettlemoor
