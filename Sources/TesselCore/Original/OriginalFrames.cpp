/*
 * Turns one character's JSON art into RGBA frames. The constructor reads the text twice, once
 * through FrameArt for poses and palette and once through extraTexts for the extra motions, and
 * paints both with the same palette. The outline colour comes last because it is taken from the
 * finished walk frames.
 */
#include "TesselCore/Original/OriginalFrames.hpp"

#include <nlohmann/json.hpp>

#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/MenuBarArt.hpp"

namespace tessel {

namespace {

// "extras" when it is an object of lists of frames, each a list of row texts; else none.
std::optional<std::map<std::string, std::vector<std::string>>> extraTexts(std::string_view text) {
    const nlohmann::json root = jsondepth::parse(text).value;
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    const auto extras = root.find("extras");
    if (extras == root.end() || !extras->is_object()) return std::nullopt;
    std::map<std::string, std::vector<std::string>> joined;
    for (const auto& [name, frames] : extras->items()) {
        // One malformed entry discards the extras as a whole, not just the motion it belongs to.
        if (!frames.is_array()) return std::nullopt;
        std::vector<std::string>& list = joined[name];
        for (const auto& frame : frames) {
            if (!frame.is_array()) return std::nullopt;
            std::string rows;
            for (const auto& row : frame) {
                if (!row.is_string()) return std::nullopt;
                // The break goes between rows, so "ab" and "cd" become one text with a single
                // newline in the middle.
                if (!rows.empty()) rows += '\n';
                rows += row.get<std::string>();
            }
            list.push_back(std::move(rows));
        }
    }
    return joined;
}

}  // namespace

OriginalFrames::OriginalFrames(std::string_view json, const std::optional<FrameArt::Palette>& replacement) {
    const FrameArt art = FrameArt::parse(json);
    // Settled before anything is drawn, since the extras and the poses both use this member.
    palette = replacement.value_or(art.palette);

    const AsciiArt::Colors colors = AsciiArt::colors(palette);
    if (const auto extras = extraTexts(json)) {
        for (ExtraMotion motion : allCases<ExtraMotion>()) {
            const auto found = extras->find(std::string(rawValue(motion)));
            // Going through the known motions means that a name in the JSON matching none of them
            // is ignored.
            if (found == extras->end()) continue;
            std::vector<Frame>& list = extraRGBA[motion];
            for (const std::string& rows : found->second) list.push_back(AsciiArt::rgba(rows, colors));
        }
    }
    poseRGBA = FrameArt{palette, art.poses}.nativeFrames(false);
    // Indexing by pose relies on the lists being in DogPose order, and front on the walk having at
    // least one frame.
    outline = BarArt::outlineColor(poseRGBA[static_cast<std::size_t>(DogPose::walk)].front(), FrameArt::width,
                                   FrameArt::height);
}

}  // namespace tessel
