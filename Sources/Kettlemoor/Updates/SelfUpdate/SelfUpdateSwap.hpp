#pragma once

#include <filesystem>
#include <functional>

#include "Kettlemoor/Services/Apps/ProgramBundle.hpp"

namespace kettlemoor {

using RenameStep = std::function<void(const std::filesystem::path& from, const std::filesystem::path& to)>;

// Puts the staged program in place of the installed one. Each part (the executable, the
// resources, and the modules when the staged program has them) is first brought beside the part
// it replaces (renamed, or copied when the staging
// folder is on another file system); then each old part is renamed aside and the new one renamed
// in; the old parts are deleted only once all new ones are in place. A failure at any step puts
// back what was moved, so the installed program stays whole and runnable, and is thrown as
// std::filesystem::filesystem_error. A running program keeps its open executable: it may be
// replaced under it. rename is a seam for tests.
void swapIn(const ProgramBundle& staged, const ProgramBundle& installed,
            const RenameStep& rename = [](const auto& from, const auto& to) { std::filesystem::rename(from, to); });

}  // namespace kettlemoor
