/*
 * Locates the installed program from its own executable path and reads its identity from
 * bundle.json. The running process's path leads through containing to at, which yields a bundle
 * only if both the executable and the resources folder exist. The identity is read from disk again
 * on each query, so nothing is cached between calls.
 */
#include "Kettlemoor/Services/Apps/ProgramBundle.hpp"

#include <charconv>

#include <nlohmann/json.hpp>

#include "TesselCore/Files/SafeFile.hpp"
#include "TesselCore/JsonDepth.hpp"

namespace kettlemoor {
namespace {

constexpr std::size_t kMaxInfoBytes = 64 * 1024;

std::optional<std::string> infoText(const ProgramBundle& bundle, const char* key) {
    try {
        const auto info = tessel::jsondepth::parse(
            tessel::readFileNoFollow((bundle.resources() / "bundle.json").string(), kMaxInfoBytes)).value;
        if (!info.is_object()) return std::nullopt;
        const auto value = info.find(key);
        if (value == info.end() || !value->is_string()) return std::nullopt;
        return value->get<std::string>();
    } catch (const tessel::FileError&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<ProgramBundle> ProgramBundle::at(const std::filesystem::path& root) {
    ProgramBundle bundle{root};
    std::error_code error;
    if (!std::filesystem::is_regular_file(bundle.executable(), error)) return std::nullopt;
    if (!std::filesystem::is_directory(bundle.resources(), error)) return std::nullopt;
    return bundle;
}

std::optional<ProgramBundle> ProgramBundle::containing(const std::filesystem::path& executable) {
    const auto folder = executable.parent_path();
    // /opt/k/bin/Kettlemoor gives the root /opt/k; other file or folder names are refused before
    // the disk is touched.
    if (executable.filename() != "Kettlemoor" || folder.filename() != "bin") return std::nullopt;
    return at(folder.parent_path());
}

std::optional<ProgramBundle> ProgramBundle::running() {
    std::error_code error;
    // On Linux this link names the running executable, whatever the working directory or argv[0].
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    return containing(self);
}

std::optional<std::string> ProgramBundle::identifier() const { return infoText(*this, "id"); }

std::optional<std::string> ProgramBundle::buildText() const { return infoText(*this, "build"); }

std::int64_t ProgramBundle::build() const {
    const auto text = buildText();
    // A result of 0 can also be a stored "0"; buildText tells the cases apart.
    return text ? parseBuild(*text).value_or(0) : 0;
}

std::optional<std::int64_t> ProgramBundle::parseBuild(std::string_view text) {
    const bool plus = text.starts_with('+');
    if (plus) text.remove_prefix(1);
    // from_chars takes a minus but no plus, so the plus is stripped above; "+42" gives 42, while
    // "+-5" must be refused here.
    if (text.empty() || (plus && text.front() == '-')) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing text such as "12a", which from_chars alone would read as 12.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace kettlemoor
