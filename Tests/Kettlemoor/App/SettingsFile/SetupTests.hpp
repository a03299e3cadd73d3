/*
 * Supplies the settings-file tests with their raw material: exact reading and writing of bytes, a
 * folder tree flattened into a map, a valid settings root, and a store that reports a size limit.
 * The map from tree() compares with ==, so a test can take one before and one after an action to
 * see what changed on disk. Values are built in memory and turned into property-list bytes as a
 * last step.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <string>

#include "Kettlemoor/Models/SetupFile.hpp"
#include "Platform/PropertyList.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/TempFolder.hpp"

namespace setuptest {

namespace fs = std::filesystem;
using kettlemoor::SetupFile::Bytes;
using kettlemoor::SetupFile::Value;

using testsupport::TempFolder;

// Missing parent folders are made first, because an output stream does not create them. Binary
// mode keeps line ends exactly as given.
inline void writeBytes(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
inline std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline Bytes picture() {
    const std::string png = readBytes(fs::path(BW_FIXTURES) / "setup-picture.png");
    return bytesOf(png);
}

// Every file under root, by its path relative to root, with its contents; links by their target.
inline std::map<std::string, std::string> tree(const fs::path& root, bool withBackups = false) {
    std::map<std::string, std::string> files;
    // Walking a root that does not exist would throw, so it counts as an empty tree.
    if (!fs::exists(root)) return files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string relative = fs::relative(it->path(), root).string();
        // The path is relative to root, so this leaves out top-level entries whose name starts
        // with Backups; a Backups folder deeper down stays in.
        if (!withBackups && relative.starts_with("Backups")) {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        // Links come first because the two checks below follow them: a link to a file would
        // otherwise be recorded with its target's contents.
        if (it->is_symlink()) {
            files[relative] = "-> " + fs::read_symlink(it->path()).string();
        } else if (it->is_regular_file()) {
            files[relative] = readBytes(it->path());
        } else if (it->is_directory()) {
            // The closing slash lets an empty folder show up in the map, distinct from an empty
            // file of the same name.
            files[relative + "/"] = "";
        }
    }
    return files;
}

// A well-formed settings file's root, for tests to change.
inline Value::Dictionary fileRoot(Value::Dictionary settings = {}, Value::Dictionary files = {}) {
    return {
        {"format", Value(std::int64_t{2})},
        {"app", Value("3.8.1")},
        {"created", Value(Value::Date{1'750'000'000})},
        {"settings", Value(std::move(settings))},
        {"files", Value(std::move(files))},
    };
}

inline std::string plistBytes(const Value& value) {
    const auto bytes = platform::PropertyList::write(value);
    return std::string(bytes.begin(), bytes.end());
}

// A settings store that keeps at most `most` bytes, measured as the settings file measures them.
struct BoundedStore final : platform::MemorySettingsStore {
    // Encodes the contents as a property list to learn their size, and pairs that with the limit.
    std::optional<Room> room(const Value::Dictionary& contents) const override {
        return Room{platform::PropertyList::write(Value(contents)).size(), most};
    }
    // Practically unlimited until a test lowers it.
    std::size_t most = std::numeric_limits<std::size_t>::max();
};

// A legal JSON text of exactly this many bytes.
inline Value jsonOfSize(std::size_t bytes) {
    // The fixed parts take 9 and 2 bytes, so a size of 20 gets 9 letters x. The size must be at
    // least 11, or the unsigned subtraction wraps round.
    const std::string head = R"({"note":")", tail = R"("})";
    return Value(bytesOf(head + std::string(bytes - head.size() - tail.size(), 'x') + tail));
}

}  // namespace setuptest
