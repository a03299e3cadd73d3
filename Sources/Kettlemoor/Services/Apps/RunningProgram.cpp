/*
 * Gathers the version, build and path of the running program, taking all three from its bundle
 * when there is one. Both ways read the version through the same helper, which falls back on the
 * built-in one.
 */
#include "Kettlemoor/Services/Apps/RunningProgram.hpp"

#include <nlohmann/json.hpp>

#include "Kettlemoor/Services/Apps/ProgramBundle.hpp"
#include "Kettlemoor/Services/Apps/ShippedVersion.hpp"
#include "TesselCore/Files/ResourcePath.hpp"
#include "TesselCore/Files/SafeFile.hpp"
#include "TesselCore/JsonDepth.hpp"

namespace kettlemoor {
namespace {

constexpr std::size_t maxInfoBytes = 64 * 1024;

std::string versionIn(const std::filesystem::path& info) {
    try {
        const auto json = tessel::jsondepth::parse(tessel::readFileNoFollow(info.string(), maxInfoBytes)).value;
        const auto version = json.is_object() ? json.find("version") : json.end();
        if (version != json.end() && version->is_string()) return version->get<std::string>();
    } catch (const tessel::FileError&) {
    }
    // Reached after a FileError, and also when the JSON is no object or its "version" is missing
    // or not a string.
    return std::string(shippedVersion());
}

}  // namespace

RunningProgram RunningProgram::current() {
    if (const auto bundle = ProgramBundle::running())
        return {versionIn(bundle->resources() / "bundle.json"), bundle->build(), bundle->root};
    std::error_code error;
    // With the error code passed in, a link that cannot be read gives an empty path instead of a
    // throw.
    return {versionIn(tessel::resourcePath("bundle.json")), 0, std::filesystem::read_symlink("/proc/self/exe", error)};
}

}  // namespace kettlemoor
