#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Kettlemoor/Models/SetupFile.hpp"
#include "Platform/Settings/SettingsStore.hpp"

namespace kettlemoor::SetupFile {

// What one export wrote and what it left out.
struct ExportResult {
    int packs = 0;
    int characters = 0;
    int settings = 0;
    int skipped = 0;  // files and folders of Packs and Characters left out
    // Pictures a picture setting pointed to that were left out; their slots lost the picture.
    int picturesLeftOut = 0;
};

// The state of one collection of the Packs and Characters folders.
struct Gather {
    explicit Gather(std::int64_t byteLimit) : limit(byteLimit) {}

    std::int64_t limit;
    Value::Dictionary files;  // entry path to data
    Names names;
    // Bytes of the files accepted so far; a file's size counts from before it is read, even if
    // the read then fails.
    std::int64_t bytes = 0;
    bool over = false;  // a limit was reached; collection stopped
    int skipped = 0;
};

// The table's keys the store holds with a value of the key's kind.
Settings snapshot(const platform::SettingsStore& defaults);

// Adds the file, or every file under the folder, at path to the gather, without following links;
// parts are its path components below the data folder. Never throws.
void collect(const std::filesystem::path& path, const std::vector<std::string>& parts, Gather& gather);

// Writes a settings file of the store's settings and the layout's folders to file, atomically.
// Throws Problem (tooBig) when a limit is broken, and file-system errors as they come.
ExportResult exportTo(const std::filesystem::path& file, const platform::SettingsStore& defaults, const Dirs& dirs,
                      double now, std::int64_t limit);

}  // namespace kettlemoor::SetupFile
