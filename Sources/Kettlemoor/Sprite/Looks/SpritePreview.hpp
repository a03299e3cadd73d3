#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"
#include "TesselCore/ArtGrid.hpp"
#include "TesselCore/Dog/DogPresets.hpp"
#include "TesselCore/Dog/DogRenderer.hpp"
#include "TesselCore/Models.hpp"
#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor {

class CharacterPack;

// Preview pictures for people who make or check character art, drawn without any text: rows
// and columns are known only by their order. Every mode writes PNG files and touches no setting.
struct SpritePreview {
    SpritePreview() = delete;

    // One row of frames per pose (and extra motion); a frame is 34 x 20 pixels, or 68 x 40
    // (10,880 bytes) at double resolution.
    using FrameRows = std::vector<std::vector<tessel::Frame>>;

    // The frame sheet: every frame enlarged to a 272 x 160 cell on a grey board, one row each.
    static tessel::RGBAImage sheet(const FrameRows& frames);
    // A menu-bar sized strip of the first frame of every row at scale 1 or 2.
    static tessel::RGBAImage poseStrip(const FrameRows& frames, tessel::RGBColor background, int scale);

    // The pack preview: its poses and extras at the pack's scales, on a light and a dark panel.
    static tessel::RGBAImage packPreview(const CharacterPack& pack);
    // --render-pack: throws the pack reader's error for a folder that is no valid pack.
    static void renderPack(const std::filesystem::path& folder, const std::filesystem::path& out);
    // The walk frame of the dog, the first cat and every built-in original in each render style.
    static tessel::RGBAImage styleComparison();
    // --render-style.
    static void renderStyles(const std::filesystem::path& out);

    // The review set of the built-in dogs (--render-sprites): breed sheets, menu-bar previews,
    // the body-option matrix, the icons and the style reference; art problems go to err.
    static void renderAll(const std::filesystem::path& folder);
    static void renderAll(const std::filesystem::path& folder, std::ostream& err);
    // Every breed walking and sprinting on a bar colour, six to a row.
    static tessel::RGBAImage menubar(const std::vector<tessel::DogPreset>& breeds, tessel::RGBColor background);
    static tessel::RGBAImage customizationMatrix();
    // The 1,024-pixel application icon with three characters, or one when small.
    static tessel::RGBAImage icon(bool small);
    static tessel::RGBAImage styleReference();
    // The 34 x 20 frame keeping only its largest figure of pixels joined side by side or
    // diagonally (the first in reading order among equals).
    static tessel::Frame largestPart(const tessel::Frame& frame);
    // The columns and rows of a 34 x 20 frame's visible pixels; none when all are clear.
    static std::optional<tessel::Box> opaqueBounds(const tessel::Frame& frame);
    // What is wrong with the built-in breeds' art, in breed order.
    static std::vector<std::string> problems(const std::vector<tessel::DogPreset>& breeds);
    // The problems of one breed's art grids: drawn wider than a frame, or a sleeping z touching
    // the dog (at most one text per lying frame).
    static std::vector<std::string> problems(const std::string& id, const tessel::PoseGrids& grids);
};

}  // namespace kettlemoor
