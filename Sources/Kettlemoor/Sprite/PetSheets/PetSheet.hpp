#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"
#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor {

class CharacterPack;
class CustomCharacterStore;
class DogSpriteCache;

// The pet format of the ChatGPT and Codex applications: one transparent sheet of 8 columns of
// animation cells (a PNG or WebP), alone, in a pet folder beside "pet.json", or in a zip of that
// folder. Reading it, importing it as a character pack and exporting our own characters as one.
// Pictures are RGBAImage values (premultiplied, rows from the top).
struct GPTPet {
    GPTPet() = delete;

    // The one error of the zip reader, the reading and the import; what() is the user's text.
    struct Failure : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // The sheet's cells: rows count from the top; width and height in pixels of the sheet.
    struct Grid {
        int rows = 0;
        double cellWidth = 0;
        double cellHeight = 0;
    };

    // A pet read into memory, handed from reading to importing.
    struct Source {
        tessel::RGBAImage image;  // the whole sheet, already tested against the grid rule
        std::optional<std::string> id;  // pet.json's "id", else the base name of what was read
        std::optional<std::string> displayName;  // pet.json's "displayName"
    };

    // A row choice of poseRows: row n, or -n for row n drawn mirrored.
    struct PoseRows {
        std::string_view key;
        std::vector<int> rows;
    };

    struct Discovered {
        std::filesystem::path url;  // the pet folder
        std::string name;
    };

    // One character of ours that can be exported.
    struct Exportable {
        std::string id;  // the pet folder's name and pet.json's "id"
        std::string name;
        bool smooth = false;
        std::function<std::shared_ptr<const DogSpriteCache>(double pixelSize)> make;
    };

    struct PlannedCell {
        SpriteImagePtr frame;
        bool mirrored = false;
    };

    // Cells read per row 0-8 and seconds per frame of each row.
    static constexpr std::array<int, 9> rowFrames{6, 8, 8, 4, 5, 8, 6, 6, 6};
    static constexpr std::array<double, 9> rowSeconds{0.18, 0.13, 0.13, 0.17, 0.17, 0.15, 0.17, 0.14, 0.17};
    static constexpr std::array<int, 3> specialRows{3, 4, 8};
    static const std::vector<PoseRows>& poseRows();
    // The title of the special animation by the row it comes from, localised.
    static std::map<int, std::string> specialNames();

    static constexpr std::size_t maxFileBytes = 52'428'800;
    static constexpr std::size_t maxManifestBytes = 65'536;
    static constexpr int maxSide = 6144;
    static constexpr std::size_t mostDiscovered = 20;
    static constexpr int sheetWidth = 1536;
    static constexpr int sheetHeight = 2288;

    // Reading. A bare sheet, a pet folder or a zip; a symbolic link is refused.
    static Source read(const std::filesystem::path& path);
    // The cells of a width x height picture, or none when it is not a sheet.
    static std::optional<Grid> grid(int width, int height);
    // The drawn cells of rows 0-8, each cropped to one box shared by the whole sheet.
    static std::vector<std::vector<tessel::RGBAImage>> cells(const tessel::RGBAImage& sheet);
    // Decodes a PNG (or WebP) sheet after testing its header's size against the grid rule.
    static tessel::RGBAImage image(std::string_view bytes);
    // Where the Codex application keeps its pets: $CODEX_HOME/pets, else ~/.codex/pets.
    static std::filesystem::path codexPets();
    // The pet folders inside folder (those holding a pet.json), the first 20 by name.
    static std::vector<Discovered> discovered(const std::filesystem::path& folder);

    // Importing. Writes the pet as a pack folder inside root (made when missing) and answers the
    // loaded pack. An earlier pack of the same id is replaced only once the new one has loaded.
    static std::shared_ptr<const CharacterPack> importPack(const Source& source, const std::filesystem::path& root);
    // Removes the staging folders that imports ended or killed midway left inside root, not those
    // of an import still at work; importPack calls it, and so does the start. Answers how many went.
    static std::size_t removeLeftovers(const std::filesystem::path& root);
    // "pack-gpt-" and a slug of the text; texts that differ give different ids.
    static std::string packID(const std::optional<std::string>& text);

    // Exporting.
    static std::vector<Exportable> exportables(const CustomCharacterStore& store);
    // Writes folder/<id>/spritesheet.png and pet.json, keeping other files there; answers the
    // pet folder.
    static std::filesystem::path exportPet(const Exportable& exportable, const std::filesystem::path& folder);
    // The 1536 x 2288 sheet of the character.
    static tessel::RGBAImage sheet(const Exportable& exportable);
    // The 11 rows of frames the sheet shows.
    static std::vector<std::vector<PlannedCell>> plan(const DogSpriteCache& cache);

    // A premultiplied picture as the bytes of an 8-bit RGBA PNG (straight alpha); the same picture
    // always gives the same bytes.
    static std::string png(const tessel::RGBAImage& image);
};

}  // namespace kettlemoor
