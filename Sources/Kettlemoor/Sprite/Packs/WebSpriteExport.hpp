#pragma once

#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TesselCore/CharacterArt.hpp"
#include "TesselCore/Dog/DogRenderer.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Models.hpp"
#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor {

// Every built-in character (the dog breeds, the cats, the originals) as a sprite sheet PNG for a
// web page, with "index.json" describing each sheet's rows, frame timing, name, persona, voice and
// cries in Korean and English.
struct WebSprites {
    WebSprites() = delete;

    // One row of a sheet: a pose or extra motion, its frames and seconds per frame.
    struct Row {
        std::string key;
        std::vector<tessel::Frame> frames;
        double seconds = 0;
    };

    // Writes <id>.png per character and then "index.json" into the folder, replacing files of
    // those names, and prints how many characters were written. Throws on the first failure;
    // sheets written before stay and no index is written.
    static void exportAll(const std::filesystem::path& folder, std::ostream& out);
    static void exportAll(const std::filesystem::path& folder, std::ostream& out, const tessel::Localizer::Table& english);

    // The shipped English texts; empty when the table is missing or unreadable.
    static tessel::Localizer::Table englishTable();
    // {"ko": the Korean text, "en": its English translation, or the same text without one}. A text
    // that is itself a translation (the program runs in English) gives its Korean source.
    static nlohmann::json both(const std::string& text, const tessel::Localizer::Table& english);

    // The rows of a character: every pose, then each extra motion with at least one frame.
    static std::vector<Row> rows(const tessel::PoseFrames& poses, const std::map<tessel::ExtraMotion, std::vector<tessel::Frame>>& extras);
    // 34 x 20 cells, row i of frames left to right; frames of another size leave their cell clear.
    static tessel::RGBAImage sheet(const std::vector<Row>& rows);
};

}  // namespace kettlemoor
