// Arbitrary bytes through the settings-file reader: parsing, every check and, for a file that
// passes them, the unpacking into a staging folder, which is removed again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include "Kettlemoor/App/SettingsFile/SetupStaged.hpp"

namespace {

// Made once per run and removed when the fuzzer exits; never destroyed before that.
const std::filesystem::path& stagingParent() {
    static const auto* folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-setup-XXXXXX").string();
        auto* made = new std::filesystem::path(::mkdtemp(pattern.data()));
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(stagingParent(), ignored);
        });
        return made;
    }();
    return *folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace SetupFile = kettlemoor::SetupFile;
    try {
        const auto staged = SetupFile::stage(SetupFile::parse(std::span(data, size)), SetupFile::maxBytes, stagingParent());
        staged.discard();
    } catch (const SetupFile::Problem&) {
    }
    return 0;
}
