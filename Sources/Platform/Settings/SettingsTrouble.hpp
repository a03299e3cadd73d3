#pragma once

#include <filesystem>

namespace platform {

// Why a settings domain is not kept in its file as it should be, for the user to be told.
struct SettingsTrouble {
    enum class Kind {
        // The folder or the file cannot be written (or the file cannot be read, and so is never
        // replaced): changes last only until the program ends.
        notKept,
        // The file could not be read and now lies beside itself under another name; the domain
        // started from the defaults.
        keptAside,
    };

    Kind kind = Kind::notKept;
    // notKept: the folder or file that refused; keptAside: the file's new name.
    std::filesystem::path where;

    friend bool operator==(const SettingsTrouble&, const SettingsTrouble&) = default;
};

}  // namespace platform
