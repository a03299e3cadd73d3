#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>

#include "Kettlemoor/Services/Commands/Arguments.hpp"
#include "Kettlemoor/main/ModeTable.hpp"

namespace kettlemoor {

// The start-up routine: runs the first option of the table that is present and ends the process
// with its status (a mode that only prints returns it), or starts the desktop companion and
// returns when its main loop ends, at once with 0 when a copy of it already runs and took the
// start.
int startup(const Arguments& arguments, const std::vector<Mode>& table = modeTable());

// Pieces of the routine, each returning the status the process ends with, so they can be tested.
// `makeApplication` creates the shared application object (not run) before a mode's body.
int runFolderMode(const Mode& mode, const Arguments& arguments, std::ostream& err,
                  const std::function<void()>& makeApplication);
int runScreenshotMode(const Mode& mode, const Arguments& arguments, std::ostream& err,
                      const std::function<void()>& makeApplication);

// The folder of a manifest check: the argument after the option unless it is another option.
std::optional<std::filesystem::path> checkFolder(const Mode& mode, const Arguments& arguments);

// --qa-defaults: makes the named suite's folder the home of every file of the run, installs its
// settings and the test hooks. False, with the reason and the usage line on err, when no name
// follows, when another option does, or when the name may not be used; nothing has then been read
// or written, and the process ends with status 2.
bool beginTestRun(const Arguments& arguments, std::ostream& err);

// Flushes the settings and ends the process.
[[noreturn]] void endProcess(int status);

}  // namespace kettlemoor
