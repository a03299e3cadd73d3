#include "Support/ProgramState/PlatformReaders.hpp"

#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "Platform/Files.hpp"
#include "Platform/ProgramEnd.hpp"
#include "Support/LastingQueue.hpp"

namespace testsupport {

// Only whether the end has begun: the claims a worker holds are given up on the worker's own
// thread, whenever it finishes, so their count at a case's end would blame whichever case is
// running when an earlier one's worker lets go.
void readProgramEnd(ProgramState& into) {
    into["ProgramEnd::begun()"] = platform::ProgramEnd::begun() ? "true" : "false";
}

void readMainQueue(ProgramState& into) {
    const platform::MainQueue* queue = nullptr;
    try {
        queue = &platform::MainQueue::shared();
    } catch (const std::logic_error&) {
        into["the main queue"] = "none installed";
        return;
    }
    into["the main queue"] = queue == &lastingQueue() ? std::string("the lasting queue")
                                                      : fmt::format("another queue, at {}", fmt::ptr(queue));
}

void readSettingsSuite(ProgramState& into) {
    into["the settings suite in use"] = platform::files::suiteInUse().value_or("none (the user's own folders)");
}

}  // namespace testsupport
