/*
 * Runs three command-line tools: drawing a pack's preview, importing a pet as a pack and exporting
 * a character as a pet. Each first checks its arguments, writing a usage text and returning 2 when
 * they do not fit, and then does the work inside reportingFailure, whose result becomes the exit
 * code. The short overloads supply the standard streams, and for the export also the shared store.
 */
#include "Kettlemoor/Sprite/Packs/PackCommands.hpp"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "Kettlemoor/Sprite/Packs/CharacterPack.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacter.hpp"
#include "Kettlemoor/Sprite/PetSheets/PetSheet.hpp"
#include "Kettlemoor/Sprite/Looks/SpritePreview.hpp"
#include "Kettlemoor/Services/Commands/FailureReport.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;

// Gives id, name, the frame count of each pose after its key, and the frame count of each special
// variant. Special variants of 8, 6 and 6 frames end the line with "special [8, 6, 6]"; a pack
// with none ends it with "special []".
std::string importLine(const CharacterPack& pack) {
    std::string line = pack.id() + " · " + pack.displayName() + " · ";
    // art() and not the kept frames, so the counts cover every pose even for a pack that holds
    // only its first walk.
    const auto& poses = pack.art().poseRGBA;
    for (const auto pose : tessel::allCases<tessel::DogPose>()) {
        // Lying takes no space before it because the separator above already ends in one; this
        // relies on lying being the first case.
        if (pose != tessel::DogPose::lying) line += " ";
        line += std::string(tessel::FrameArt::key(pose)) + " " +
                std::to_string(poses[static_cast<std::size_t>(tessel::rawValue(pose))].size());
    }
    line += " · special [";
    const auto variants = pack.extraVariants(tessel::ExtraMotion::special);
    for (std::size_t i = 0; i < variants.size(); ++i) line += (i ? ", " : "") + std::to_string(variants[i].size());
    return line + "]";
}

}  // namespace

int runRenderPack(const Arguments& arguments) { return runRenderPack(arguments, std::cerr); }

int runRenderPack(const Arguments& arguments, std::ostream& err) {
    const auto values = arguments.valuesAfter("--render-pack");
    if (values.size() < 2) {
        err << "사용법: Kettlemoor --render-pack <팩 폴더> <출력.png>\n";
        return 2;
    }
    return reportingFailure(err, [&] { SpritePreview::renderPack(values[0], values[1]); });
}

int runImportGPTPet(const Arguments& arguments) { return runImportGPTPet(arguments, std::cout, std::cerr); }

int runImportGPTPet(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    const auto values = arguments.valuesAfter("--import-gpt-pet");
    if (values.size() < 2) {
        err << "사용법: Kettlemoor --import-gpt-pet <시트|펫 폴더|zip> <팩 폴더>\n";
        return 2;
    }
    return reportingFailure(err, [&] {
        const auto pack = GPTPet::importPack(GPTPet::read(values[0]), values[1]);
        out << importLine(*pack) << "\n";
    });
}

int runExportGPTPet(const Arguments& arguments) {
    return runExportGPTPet(arguments, CustomCharacterStore::shared(), std::cout, std::cerr);
}

int runExportGPTPet(const Arguments& arguments, const CustomCharacterStore& store, std::ostream& out,
                    std::ostream& err) {
    const auto values = arguments.valuesAfter("--export-gpt-pet");
    // Gathered before the arguments are checked, because the usage text lists these ids. chosen
    // points into this list, so the list has to outlive the export below.
    const auto exportables = GPTPet::exportables(store);
    const auto chosen = values.empty() ? exportables.end()
                                       : std::find_if(exportables.begin(), exportables.end(),
                                                      [&](const auto& exportable) { return exportable.id == values[0]; });
    // With no values chosen is already the end, so values[0] is never read from an empty list. A
    // missing folder argument and an unknown id both end here, before any folder is made.
    if (values.size() < 2 || chosen == exportables.end()) {
        err << "사용법: Kettlemoor --export-gpt-pet <id> <폴더>\nid:";
        for (const auto& exportable : exportables) err << " " << exportable.id;
        err << "\n";
        return 2;
    }
    return reportingFailure(err, [&] {
        const fs::path folder = fs::absolute(values[1]);
        // Does nothing when the folder already exists, so exporting into the same folder again is
        // fine.
        fs::create_directories(folder);
        out << GPTPet::exportPet(*chosen, folder).string() << "\n";
    });
}

}  // namespace kettlemoor
