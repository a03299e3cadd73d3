/*
 * Runs three sprite output commands by handing their path to the preview or web export code; the
 * style command alone turns exceptions into a message and an exit status.
 */
#include "Kettlemoor/Sprite/Custom/MakeCommands.hpp"

#include <iostream>

#include "Kettlemoor/Sprite/Looks/SpritePreview.hpp"
#include "Kettlemoor/Sprite/Packs/WebSpriteExport.hpp"

namespace kettlemoor {

int runRenderStyle(const Arguments& arguments) { return runRenderStyle(arguments, std::cerr); }

int runRenderStyle(const Arguments& arguments, std::ostream& err) {
    const auto out = arguments.valueAfter("--render-style");
    if (!out) {
        err << "사용법: Kettlemoor --render-style <출력.png>\n";
        return 2;
    }
    // The filesystem_error handler has to stand before the std::exception one, its base class, or
    // the path would be lost; both then fall through to status 1.
    try {
        SpritePreview::renderStyles(*out);
        return 0;
    } catch (const std::filesystem::filesystem_error& error) {
        err << "실패: " << error.code().message() << ": " << error.path1().string() << "\n";
    } catch (const std::exception& error) {
        err << "실패: " << error.what() << "\n";
    }
    return 1;
}

void renderSpritesCommand(const std::filesystem::path& folder) { SpritePreview::renderAll(folder); }

void exportWebSpritesCommand(const std::filesystem::path& folder) { WebSprites::exportAll(folder, std::cout); }

}  // namespace kettlemoor
