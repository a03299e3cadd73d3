#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <vector>

#include "Kettlemoor/Drift/DriftRuleBook.hpp"

namespace kettlemoor {

// Our native-messaging host's manifests in the folders the browsers read: written while tab
// reading is on, for the browsers installed for this user, and taken away when it is switched off.
//
// The user's own program owns every manifest of our host's name and writes over any. A test run
// owns only the files it wrote itself: it writes none where a manifest is, and takes away only a
// file it made that nothing has touched since. It knows that file by the mark it keeps of it (its
// device, inode and change time), never by what it says, so the user's own manifests stay as
// they are whatever they hold. A folder it made for its file goes with the file when empty.
class DriftTabHosts {
public:
    struct Homes {
        std::filesystem::path home;
        std::filesystem::path configHome;
        static Homes user();  // $HOME and $XDG_CONFIG_HOME (default ~/.config)
    };
    enum class Owner : std::uint8_t { user, testRun };

    DriftTabHosts(Homes homes, Owner owner);

    // The browsers a manifest was written for.
    std::vector<DriftRuleBook::Browser> install(const std::filesystem::path& hostProgram);
    void remove();

private:
    struct Mark {
        std::filesystem::path file;
        dev_t device = 0;
        ino_t inode = 0;
        struct timespec changed {};
    };
    // The mark of the file this run wrote there, while it is still that file untouched.
    const Mark* ownMark(const std::filesystem::path& file) const;
    bool mayWrite(const std::filesystem::path& file) const;
    void keepMark(const std::filesystem::path& file);

    Homes homes_;
    Owner owner_;
    // A test run's, in this run: the files it wrote, and the folders it made for them.
    std::vector<Mark> written_;
    std::vector<std::filesystem::path> madeFolders_;
};

}  // namespace kettlemoor
