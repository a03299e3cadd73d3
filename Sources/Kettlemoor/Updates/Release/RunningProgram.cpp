/*
 * Describes the running program from its bundle, or from defaults and the executable's path when
 * there is none.
 */
#include "Kettlemoor/Updates/Release/RunningProgram.hpp"

#include <nlohmann/json.hpp>

#include "Kettlemoor/App/SelfUpdate/SelfUpdateBundle.hpp"
#include "TesselCore/SafeFile.hpp"

namespace kettlemoor {
namespace {

constexpr std::size_t maxInfoBytes = 64 * 1024;

std::string versionOf(const ProgramBundle& bundle) {
    try {
        // With exceptions turned off, malformed JSON yields a discarded value that is not an
        // object, so it leads to the default version just as an unreadable file does.
        const auto info = nlohmann::json::parse(
            tessel::readFileNoFollow((bundle.resources() / "bundle.json").string(), maxInfoBytes), nullptr, false);
        const auto version = info.is_object() ? info.find("version") : info.end();
        if (version != info.end() && version->is_string()) return version->get<std::string>();
    } catch (const tessel::FileError&) {
    }
    return std::string(RunningProgram::defaultVersion);
}

}  // namespace

RunningProgram RunningProgram::current() {
    if (const auto bundle = ProgramBundle::running()) return {versionOf(*bundle), bundle->build(), bundle->root};
    std::error_code error;
    // If the link cannot be read, the error_code overload gives an empty path instead of throwing.
    return {std::string(defaultVersion), 0, std::filesystem::read_symlink("/proc/self/exe", error)};
}

}  // namespace kettlemoor
