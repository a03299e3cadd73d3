/*
 * Draws a character's animation frames onto one fixed sheet and writes it out as a pet folder. An
 * exportable character carries a function that builds its frame cache at a requested pixel size,
 * and drawing a sheet calls it twice. The first cache is small and serves to find one box around
 * what the planned frames draw; the second has the size that fits this box into a cell. Both
 * passes use the same plan, so the box belongs to the frames that reach the sheet. Box and cell
 * positions count from the bottom and are turned to rows from the top just before drawing.
 */
#include <algorithm>
#include <cctype>
#include <cmath>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacter.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCharacterSet2.hpp"
#include "Kettlemoor/Sprite/PetSheets/PetSheet.hpp"
#include "Platform/Files.hpp"
#include "TesselCore/Dog/DogPresets.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;
using tessel::DogPose;
using tessel::ExtraMotion;

// At 4 pixels per unit the measured box is exact to a quarter of a unit.
constexpr double measuringPixelSize = 4;
// Within a 192 x 208 cell this box leaves 4 pixels on either side, 6 below and 6 above.
constexpr double boxWidth = 184;
constexpr double boxHeight = 196;
constexpr double bottomGap = 6;
constexpr int cellWidth = 192;
constexpr int cellHeight = 208;
// Alpha up to and including 16 counts as empty, so a faint fringe does not widen the box and
// shrink the character.
constexpr int drawnAlpha = 16;

// c cells from the frames: repeated when there are fewer, else spread evenly from the first.
std::vector<GPTPet::PlannedCell> take(const SpriteFrames& frames, std::size_t count, bool mirrored = false) {
    // With 4 frames and 6 cells the indices are 0 1 2 3 0 1; with 12 frames and 8 cells they are 0
    // 1 3 4 6 7 9 10. No frames give no cells, which also keeps the modulo from dividing by zero.
    std::vector<GPTPet::PlannedCell> cells;
    const std::size_t n = frames.size();
    if (n == 0) return cells;
    for (std::size_t i = 0; i < count; ++i) cells.push_back({frames[n < count ? i % n : n * i / count], mirrored});
    return cells;
}

// A box in pixels with its origin at the bottom left.
struct Box {
    double minX = 0, minY = 0, width = 0, height = 0;
    double midX() const { return minX + width / 2; }
};

// Art that is not smooth is drawn without interpolation to keep its hard pixel edges.
tessel::RGBAImage rendered(const SpriteImagePtr& frame, int width, int height, bool smooth) {
    return frame->render(width, height, Appearance::light, smooth ? Interpolation::high : Interpolation::none);
}

// The extent of every drawn pixel over all planned frames, in pixels of a frame at the
// measuring size; the whole frame when nothing is drawn.
Box measure(const std::vector<std::vector<GPTPet::PlannedCell>>& rows, PointSize size, bool smooth) {
    const int width = static_cast<int>(std::floor(size.width));
    const int height = static_cast<int>(std::floor(size.height));
    // The bounds start inside out, so the first drawn pixel sets all four, and a maxX still at -1
    // means that nothing was drawn.
    int minX = width, minY = height, maxX = -1, maxY = -1;
    for (const auto& row : rows) {
        for (const auto& cell : row) {
            const auto picture = rendered(cell.frame, width, height, smooth);
            for (int y = 0; y < picture.height; ++y) {
                for (int x = 0; x < picture.width; ++x) {
                    if (picture.bytes[(static_cast<std::size_t>(y) * picture.width + x) * 4 + 3] <= drawnAlpha) continue;
                    const int up = picture.height - 1 - y;
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, up), maxY = std::max(maxY, up);
                }
            }
        }
    }
    if (maxX < 0) return {0, 0, static_cast<double>(width), static_cast<double>(height)};
    // Both bounds are inclusive, hence the 1: columns 10 to 19 are 10 wide.
    return {static_cast<double>(minX), static_cast<double>(minY), static_cast<double>(maxX - minX + 1),
            static_cast<double>(maxY - minY + 1)};
}

// Premultiplied source-over of picture onto the sheet with its top left at (left, top), mirrored
// across when asked; what falls outside the sheet is dropped.
void drawOnto(tessel::RGBAImage& sheet, const tessel::RGBAImage& picture, int left, int top, bool mirrored) {
    // Clipping is against the sheet, not the cell; staying within a cell depends on the scale and
    // position that the caller chose.
    for (int y = 0; y < picture.height; ++y) {
        const int toY = top + y;
        if (toY < 0 || toY >= sheet.height) continue;
        for (int x = 0; x < picture.width; ++x) {
            const int toX = left + (mirrored ? picture.width - 1 - x : x);
            if (toX < 0 || toX >= sheet.width) continue;
            const auto* from = &picture.bytes[(static_cast<std::size_t>(y) * picture.width + x) * 4];
            auto* to = &sheet.bytes[(static_cast<std::size_t>(toY) * sheet.width + toX) * 4];
            const unsigned keep = 255u - from[3];
            // Adding 127 rounds to nearest: alpha 128 over a value of 200 keeps (200 * 127 + 127)
            // / 255 = 100 of it. The sum fits a byte because a premultiplied channel never exceeds
            // its alpha.
            for (int c = 0; c < 4; ++c) to[c] = static_cast<std::uint8_t>(from[c] + (to[c] * keep + 127) / 255);
        }
    }
}

GPTPet::Exportable animated(const AnimatedCharacterPtr& character) {
    // The in_place argument makes an outer optional that holds an empty inner one: an outfit
    // choice is given, and it is none. A plain nullopt would leave the outer one empty, which is a
    // different argument.
    return {character->id(), character->displayName(), character->smooth(), [character](double pixelSize) {
                return std::make_shared<const DogSpriteCache>(*character, pixelSize, RenderStyle::auto_,
                                                              std::optional<std::optional<Outfit>>(std::in_place));
            }};
}

GPTPet::Exportable custom(const CustomCharacter& character, const CustomCharacterStore& store) {
    // An id shorter than eight characters is taken whole.
    std::string id = "my-" + character.id.substr(0, 8);
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return {id, store.shownName(character), character.real.has_value(),
            [character](double pixelSize) {
                // The closure holds its own copy of the character and not the store, so it can be
                // called after the store's list has changed.
                if (character.real) return std::make_shared<const DogSpriteCache>(*character.real, pixelSize, std::nullopt);
                return std::make_shared<const DogSpriteCache>(tessel::DogProfile::defaultDog(), character.frames, pixelSize,
                                                              RenderStyle::auto_, std::nullopt);
            }};
}

}  // namespace

std::vector<GPTPet::Exportable> GPTPet::exportables(const CustomCharacterStore& store) {
    std::vector<Exportable> list;
    for (const auto& preset : tessel::DogProfile::presets()) {
        // Only the recipe is stored; no frames are made until make is called.
        list.push_back({"dog-" + preset.id, preset.name, false, [profile = preset.profile](double pixelSize) {
                            return std::make_shared<const DogSpriteCache>(profile, std::nullopt, pixelSize,
                                                                          RenderStyle::auto_, std::nullopt);
                        }});
    }
    for (const auto& cat : CatCatalog::all()) list.push_back(animated(cat));
    for (const auto& original : OriginalCharacterSet2::all()) list.push_back(animated(original));
    for (const auto& character : store.characters()) list.push_back(custom(character, store));
    return list;
}

// The counts for the first nine rows match rowFrames, so an importer reading that many cells per
// row gets what was planned here. A pose without frames leaves its row, or its part of one, empty.
std::vector<std::vector<GPTPet::PlannedCell>> GPTPet::plan(const DogSpriteCache& cache) {
    const auto pose = [&](DogPose which) { return cache.frames(which, std::nullopt, 0); };
    const auto extraElse = [&](ExtraMotion extra, DogPose otherwise) {
        return cache.takeCount(extra) > 0 ? cache.frames(otherwise, extra, 0) : pose(otherwise);
    };
    // Rows 3 and 4 show the first and second special takes. With a single take both rows show it,
    // in 4 and 5 cells; with none they fall back to the slow walk and the run.
    const int specialTakes = cache.takeCount(ExtraMotion::special);
    const std::optional<SpriteFrames> special0 =
        specialTakes > 0 ? std::optional(cache.frames(DogPose::slowWalk, ExtraMotion::special, 0)) : std::nullopt;
    const std::optional<SpriteFrames> special1 =
        specialTakes > 1 ? std::optional(cache.frames(DogPose::slowWalk, ExtraMotion::special, 1)) : special0;
    const SpriteFrames slowWalk = pose(DogPose::slowWalk);
    const SpriteFrames standing = slowWalk.empty() ? SpriteFrames{} : SpriteFrames{slowWalk.front()};
    const SpriteFrames walk = pose(DogPose::walk);

    std::vector<std::vector<PlannedCell>> rows{
        take(standing, 6),
        take(walk, 8),
        take(walk, 8, true),
        take(special0.value_or(slowWalk), 4),
        take(special1.value_or(pose(DogPose::run)), 5),
        take(pose(DogPose::exhausted), 8),
        take(extraElse(ExtraMotion::hungry, DogPose::lying), 6),
        take(pose(DogPose::sprint), 6),
        take(extraElse(ExtraMotion::eat, DogPose::slowWalk), 6),
        take(standing, 8),
        take(standing, 1),
    };
    // Row 0 gets a seventh standing cell after the six that rowFrames counts, and row 10 becomes
    // one standing cell followed by seven mirrored ones.
    const auto more = take(standing, 1);
    rows[0].insert(rows[0].end(), more.begin(), more.end());
    const auto mirrored = take(standing, 7, true);
    rows[10].insert(rows[10].end(), mirrored.begin(), mirrored.end());
    return rows;
}

tessel::RGBAImage GPTPet::sheet(const Exportable& exportable) {
    const auto measuring = exportable.make(measuringPixelSize);
    const Box measured = measure(plan(*measuring), measuring->imageSize(), exportable.smooth);
    // Dividing by the measuring size gives the box in units that hold at any pixel size. A drawn
    // area of 120 x 80 pixels becomes 30 x 20, and the scale is then min(196 / 20, 184 / 30) =
    // 6.13.
    const Box box{measured.minX / measuringPixelSize, measured.minY / measuringPixelSize,
                  measured.width / measuringPixelSize, measured.height / measuringPixelSize};
    double scale = std::min(boxHeight / box.height, boxWidth / box.width);
    // Unsmoothed art needs a whole number of pixels per unit, or its squares would come out
    // uneven: 6.13 becomes 6. The lower limit of 1 keeps the pixel size from reaching zero.
    if (!exportable.smooth) scale = std::max(std::floor(scale), 1.0);

    const auto cache = exportable.make(scale);
    const PointSize size = cache->imageSize();
    const int width = pixels::roundHalfAway(size.width);
    const int height = pixels::roundHalfAway(size.height);
    auto surface = *tessel::RGBAImage::blank(sheetWidth, sheetHeight);
    const auto rows = plan(*cache);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Height above the sheet's bottom edge, so row 0 starts at 2288 - 208 = 2080.
        const double cellBottom = sheetHeight - static_cast<double>(r + 1) * cellHeight;
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            const auto& cell = rows[r][i];
            const double x0 = static_cast<double>(cellWidth * i);
            // Every frame is placed by the shared box, not by its own drawn extent, so movement
            // within an animation survives and the character does not jump between cells.
            const double left = x0 + cellWidth / 2.0 - box.midX() * scale;
            const double bottom = cellBottom + bottomGap - box.minY * scale;
            // Mirroring about the cell's centre line moves the frame to the other side of it.
            const double drawnLeft = cell.mirrored ? 2 * x0 + cellWidth - left - width : left;
            // Turns the bottom edge into a top row. In row 0, with box.minY at 0 and a frame 160
            // high, bottom is 2086 and top is 42, so the frame ends 6 pixels above the cell's
            // lower edge.
            const int top = pixels::roundHalfAway(sheetHeight - bottom - height);
            drawOnto(surface, rendered(cell.frame, width, height, exportable.smooth), pixels::roundHalfAway(drawnLeft),
                     top, cell.mirrored);
        }
    }
    return surface;
}

fs::path GPTPet::exportPet(const Exportable& exportable, const fs::path& folder) {
    const fs::path pet = folder / exportable.id;
    fs::create_directories(pet);
    // The sheet goes first because a folder counts as a pet once it holds pet.json; if drawing or
    // writing the sheet throws, a new folder is left without one.
    platform::files::writeFileAtomically(pet / "spritesheet.png", png(sheet(exportable)), 0644);
    const nlohmann::json manifest{
        {"id", exportable.id},
        {"displayName", exportable.name},
        {"description", tessel::L("브램블윅에서 온 %@", exportable.name)},
        {"spriteVersionNumber", 2},
        {"spritesheetPath", "spritesheet.png"},
    };
    platform::files::writeFileAtomically(pet / "pet.json", manifest.dump(2) + "\n", 0644);
    return pet;
}

}  // namespace kettlemoor
