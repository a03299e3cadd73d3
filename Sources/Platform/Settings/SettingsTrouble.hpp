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
        // The file (or the link that leads to it) could not be read nor be set aside: the domain
        // started from the defaults, and the file is never replaced.
        unread,
        // A save was refused because the domain would take more than a settings file may hold;
        // the file keeps what it held.
        tooBig,
    };

    Kind kind = Kind::notKept;
    // notKept, unread, tooBig: the folder or file that refused; keptAside: the file's new name.
    std::filesystem::path where;

    friend bool operator==(const SettingsTrouble&, const SettingsTrouble&) = default;
};

}  // namespace platform
