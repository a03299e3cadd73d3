#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "Kettlemoor/Models/SetupFile.hpp"

namespace kettlemoor::SetupFile {

// A settings file that passed every check, unpacked in the final layout of the three folders.
// Whoever holds one discards it on every road that follows: a cancel, a failed or a done install.
struct Staged {
    std::filesystem::path temp;  // holds "Packs", "Characters" and "Pictures" as far as the file had entries
    Settings settings;           // after filter
    int packs = 0;
    int characters = 0;

    // Removes the staging folder; throws std::filesystem::filesystem_error.
    void discard() const;
};

// Reads the file, checks all of it and unpacks it into a new folder inside stagingParent (which
// must exist, on the file system the folders are installed to). Throws Problem; nothing is left
// behind on a refusal.
Staged inspect(const std::filesystem::path& file, std::int64_t limit, const std::filesystem::path& stagingParent);

// The property list the bytes of a settings file hold. Throws Problem: bad, or unfoldsTooFar for
// a list whose shared objects would unfold past what the program reads.
Value parse(std::span<const std::uint8_t> bytes);

// The refusals of a file that holds more than its size shows: shared objects that would unfold
// far past it, one entry above maxFileBytes (named by its path), entries that together pass the
// limit. A file itself above the limit is tooBig.
Problem unfoldsTooFar();
Problem entryTooBig(std::string_view path);
Problem entriesTooBig();

// Checks a parsed file, then unpacks it; nothing is written before every check has passed.
Staged stage(const Value& plist, std::int64_t limit, const std::filesystem::path& stagingParent);

}  // namespace kettlemoor::SetupFile
