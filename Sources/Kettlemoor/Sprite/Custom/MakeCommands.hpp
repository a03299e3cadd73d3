#pragma once

#include <filesystem>
#include <iosfwd>

#include "Kettlemoor/Services/Commands/Arguments.hpp"

namespace kettlemoor {

// --render-style <out.png>: the render-style comparison. Report row: usage and status 2 without
// the file, "실패: " and status 1 on a failure, nothing printed on success.
int runRenderStyle(const Arguments& arguments);
int runRenderStyle(const Arguments& arguments, std::ostream& err);

// --render-sprites <folder>: the review set of the built-in dogs. Folder row; throws on failure.
void renderSpritesCommand(const std::filesystem::path& folder);

// --export-web-sprites <folder>: every built-in character as a web sprite sheet with
// "index.json". Folder row; throws on failure.
void exportWebSpritesCommand(const std::filesystem::path& folder);

}  // namespace kettlemoor
