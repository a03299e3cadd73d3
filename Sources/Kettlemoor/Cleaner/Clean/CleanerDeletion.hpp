#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Kettlemoor/Cleaner/Clean/CleanTarget.hpp"

namespace kettlemoor {

// The only code of the cleaner that deletes. Everything goes through SafePath's removals.
struct CleanerDeletion {
    struct Emptied {
        bool emptied = false;     // nothing is left in the Trash
        std::uint64_t freed = 0;  // what was removed, even when something stayed
        friend bool operator==(const Emptied&, const Emptied&) = default;
    };

    // Deletes the groups' paths inside their roots; the bytes actually freed. The Trash group and
    // blocked groups are left alone, so is a project folder that is no longer a real node_modules
    // folder, and so is anything inside one of the folders to keep or holding one of them (the
    // program's own folders).
    static std::uint64_t remove(const std::vector<CleanTarget>& groups, const std::vector<std::string>& keep);

    // Empties a Trash folder: every entry of its files/ and info/ folders, and its cache of sizes.
    static Emptied emptyTrash(const std::string& trash);
};

}  // namespace kettlemoor
