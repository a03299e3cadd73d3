/*
 * Writes the built-in dogs, cats and originals as sprite sheets with a JSON index that describes
 * them. builtInCharacters() brings the three kinds into one shape, rows() puts a character's
 * frames and timings in order, and sheet() paints each row as a band of cells. exportAll() feeds
 * the same rows to the sheet and to the index, so the order of the index entries gives the
 * position of each band. Texts pass through both(), which pairs Korean with English.
 */
#include "Kettlemoor/Sprite/Packs/WebSpriteExport.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <ostream>

#include "Kettlemoor/Sprite/Packs/OriginalCharacterSet2.hpp"
#include "Kettlemoor/Sprite/Looks/PreviewBoard.hpp"
#include "Platform/Files.hpp"
#include "TesselCore/Cat/CatProfile.hpp"
#include "TesselCore/Cat/CatRenderer.hpp"
#include "TesselCore/Dog/DogExtras.hpp"
#include "TesselCore/Dog/DogPresets.hpp"
#include "TesselCore/Dog/DogRenderer.hpp"
#include "TesselCore/FrameArt.hpp"
#include "TesselCore/Persona.hpp"
#include "TesselCore/Files/ResourcePath.hpp"

namespace kettlemoor {
namespace {

using tessel::DogPose;
using tessel::ExtraMotion;

constexpr int cellWidth = 34;
constexpr int cellHeight = 20;
// Four bytes per pixel: 34 x 20 x 4 = 2720.
constexpr std::size_t cellBytes = cellWidth * cellHeight * 4;
constexpr std::uintmax_t mostTableBytes = 4 * 1024 * 1024;

// The loads at which each pose's timing is taken, in DogPose order.
constexpr double poseLoads[] = {0, 0.1, 0.22, 0.37, 0.55, 0.75, 0.92};

// Seconds per frame for the extra motions, which do not depend on load; any value not listed gets
// the same 0.22 as eating.
double extraSeconds(ExtraMotion motion) {
    switch (motion) {
        case ExtraMotion::hungry: return 0.38;
        case ExtraMotion::eat: return 0.22;
        case ExtraMotion::special: return 0.12;
    }
    return 0.22;
}

// Still in seconds, but rounded to three decimals: 0.12345 becomes 123.45, then 123, then 0.123.
double toMilliseconds(double seconds) { return std::round(seconds * 1000) / 1000; }

struct Character {
    std::string id;
    tessel::SpriteCharacter kind;
    std::string name;
    std::string voice;
    tessel::PoseFrames poses;
    std::map<ExtraMotion, std::vector<tessel::Frame>> extras;
    std::optional<std::string> special;
    std::optional<std::string> blurb;
};

// Dog and cat ids get a prefix, so presets of the two kinds that share an id do not write to the
// same sheet. Originals keep their own id, and they alone carry a special title and a blurb.
std::vector<Character> builtInCharacters() {
    std::vector<Character> characters;
    for (const auto& preset : tessel::DogProfile::presets()) {
        characters.push_back({"dog-" + preset.id, tessel::SpriteCharacter::dog, preset.name, "bark",
                              tessel::DogRenderer::frames(preset.profile), tessel::DogExtras::byMotion(preset.profile),
                              std::nullopt, std::nullopt});
    }
    for (const auto& preset : tessel::CatProfile::presets()) {
        auto art = tessel::CatRenderer::render(preset.profile);
        characters.push_back({"cat-" + preset.id, tessel::SpriteCharacter::cat, preset.name, "meow", std::move(art.poses),
                              std::move(art.extras), std::nullopt, std::nullopt});
    }
    for (const auto& original : OriginalCharacterSet2::all()) {
        characters.push_back({original->id(), tessel::SpriteCharacter::original, original->displayName(), "chirp",
                              original->poseRGBA(), original->extraRGBA(), original->specialTitle(),
                              original->previewBlurb()});
    }
    return characters;
}

}  // namespace

// A table that is missing, unreadable or over 4 MiB gives an empty one and no error; both() then
// uses the same text for the two languages.
tessel::Localizer::Table WebSprites::englishTable() {
    const auto path = tessel::resourcePath("en.lproj/Localizable.strings");
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > mostTableBytes) return {};
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    const std::string contents{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return tessel::localization::parseStringsTable(contents);
}

// The text may be in either language. It is first looked up as a Korean key; failing that, the
// table is searched for an entry whose English equals it, and that entry's key becomes the Korean.
// A text found neither way stands for both.
nlohmann::json WebSprites::both(const std::string& text, const tessel::Localizer::Table& english) {
    if (const auto found = english.find(text); found != english.end()) return {{"ko", text}, {"en", found->second}};
    const auto source = std::find_if(english.begin(), english.end(), [&](const auto& entry) { return entry.second == text; });
    if (source != english.end()) return {{"ko", source->first}, {"en", text}};
    return {{"ko", text}, {"en", text}};
}

std::vector<WebSprites::Row> WebSprites::rows(const tessel::PoseFrames& poses,
                                              const std::map<ExtraMotion, std::vector<tessel::Frame>>& extras) {
    std::vector<Row> rows;
    for (const auto pose : tessel::EnumCases<DogPose>::values) {
        const auto index = static_cast<std::size_t>(tessel::rawValue(pose));
        // Every pose gets a row, even without frames, so pose rows sit at the same height on all
        // sheets. The loads are indexed by raw value, so a new pose needs its own load in
        // poseLoads.
        rows.push_back({std::string(tessel::FrameArt::key(pose)), index < poses.size() ? poses[index] : std::vector<tessel::Frame>{},
                        toMilliseconds(tessel::FrameTiming::pose(pose, poseLoads[index]))});
    }
    for (const auto extra : tessel::EnumCases<ExtraMotion>::values) {
        const auto found = extras.find(extra);
        // Unlike poses, an extra without frames gets no row, and the rows after it move up;
        // readers have to find extras by key and not by a fixed row number.
        if (found == extras.end() || found->second.empty()) continue;
        rows.push_back({std::string(tessel::rawValue(extra)), found->second, extraSeconds(extra)});
    }
    return rows;
}

// The widest row sets the width and shorter rows stay blank at their right end. Both sides are at
// least one cell, so even an empty list gives a 34 x 20 image.
tessel::RGBAImage WebSprites::sheet(const std::vector<Row>& rows) {
    std::size_t columns = 1;
    for (const auto& row : rows) columns = std::max(columns, row.frames.size());
    const int width = cellWidth * static_cast<int>(columns);
    const int height = cellHeight * std::max<int>(1, static_cast<int>(rows.size()));
    auto image = *tessel::RGBAImage::blank(width, height);
    image.smooth = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t j = 0; j < rows[i].frames.size(); ++j) {
            const auto& frame = rows[i].frames[j];
            // A frame of another size leaves its cell blank; copying it could read past its end.
            if (frame.size() != cellBytes) continue;
            for (int line = 0; line < cellHeight; ++line) {
                const auto target = (static_cast<std::size_t>(cellHeight * i + line) * width + cellWidth * j) * 4;
                std::copy_n(frame.begin() + line * cellWidth * 4, cellWidth * 4, image.bytes.begin() + static_cast<std::ptrdiff_t>(target));
            }
        }
    }
    return image;
}

void WebSprites::exportAll(const std::filesystem::path& folder, std::ostream& out) {
    exportAll(folder, out, englishTable());
}

void WebSprites::exportAll(const std::filesystem::path& folder, std::ostream& out, const tessel::Localizer::Table& english) {
    auto entries = nlohmann::json::array();
    for (const auto& character : builtInCharacters()) {
        const auto rows = WebSprites::rows(character.poses, character.extras);
        const std::string sheetName = character.id + ".png";
        writePNG(sheet(rows), folder / sheetName);

        // Only originals pass their id to the persona lookup; dogs and cats ask by kind alone.
        const bool original = character.kind == tessel::SpriteCharacter::original;
        nlohmann::json entry = {
            {"id", character.id},
            {"kind", std::string(rawValue(character.kind))},
            {"name", both(character.name, english)},
            {"sheet", sheetName},
            {"persona", std::string(rawValue(tessel::Persona::preset(character.kind, original ? std::optional(character.id)
                                                                                              : std::nullopt)))},
            {"voice", character.voice},
        };
        auto cries = nlohmann::json::array();
        for (const auto& cry : tessel::Persona::defaultCries(character.kind, character.id)) cries.push_back(both(cry, english));
        entry["cries"] = std::move(cries);
        auto rowEntries = nlohmann::json::array();
        // n is the number of cells to play from the left and s the seconds per frame, which a
        // reader needs because the sheet does not show where a short row ends.
        for (const auto& row : rows) rowEntries.push_back(nlohmann::json{{"key", row.key}, {"n", row.frames.size()}, {"s", row.seconds}});
        entry["rows"] = std::move(rowEntries);
        // An absent title or blurb leaves its key out of the entry altogether, instead of writing
        // null.
        if (character.special) entry["special"] = both(*character.special, english);
        if (character.blurb) entry["blurb"] = both(*character.blurb, english);
        entries.push_back(std::move(entry));
    }
    // The entries are copied and not moved, because their count is still printed below.
    const nlohmann::json index = {{"version", 1}, {"frame", {{"w", cellWidth}, {"h", cellHeight}}}, {"characters", entries}};
    // Written after all the sheets, so an exception part way through leaves no new index naming
    // sheets that were not written.
    platform::files::writeFileAtomically(folder / "index.json", index.dump(), 0644);
    out << "캐릭터 " << entries.size() << "개를 " << folder.string() << "에 썼어요\n";
}

}  // namespace kettlemoor
