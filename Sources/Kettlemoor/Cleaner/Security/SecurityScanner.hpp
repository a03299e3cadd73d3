#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Cleaner/Clean/CleanerPlaces.hpp"
#include "Kettlemoor/Cleaner/LoginItems/LoginItems.hpp"
#include "Kettlemoor/Cleaner/Security/SecurityReport.hpp"
#include "Kettlemoor/Cleaner/Apps/Shell.hpp"

namespace kettlemoor {

// The security check: the machine's protections as a user may read them without root, and the
// user's login and background items. Turns off, moves and deletes nothing; "--security-scan"
// prints it.
struct SecurityScanner {
    enum class State { on, off, unknown, notInstalled };
    struct Protection {
        std::string name;
        State state = State::unknown;
        std::string id;
        friend bool operator==(const Protection&, const Protection&) = default;
    };

    // The account a display manager logs in without a password, and the file that says so.
    struct AutoLogin {
        std::string user;
        std::string file;
        friend bool operator==(const AutoLogin&, const AutoLogin&) = default;
    };

    // What a scan reads and runs: this machine's, or a test's.
    struct Machine {
        std::string root = "/";      // where /sys, /proc and /etc are read
        CleanerPlaces places;        // the user's folders
        Shell::Runner run;           // asks the service manager about the user's units
        std::vector<std::string> path;  // the folders a bare command name is looked up in
        std::vector<std::string> temporary;  // folders emptied at boot, where nothing installed lives
        std::function<double()> now;    // seconds since 1970

        static Machine live();
    };

    // AppArmor, Secure Boot, encryption of the disk under "/", automatic security updates, the
    // ufw firewall's setting and automatic login, read under root's /sys, /proc and /etc.
    static std::vector<Protection> protections(const std::string& root = "/");
    // GDM, LightDM and SDDM, each in the order it reads its files; the last setting wins.
    static std::optional<AutoLogin> autoLogin(const std::string& root = "/");

    // The read-only scan: protection rows, then the user's items judged, this program's own
    // marked; stamped with its start and length.
    static SecurityReport scan(const Machine& machine);
    // One item judged: what its file runs, whether that is still there, and how it gets there.
    static LaunchItem examine(const LaunchAgent& item, const Machine& machine);

    static void print(std::ostream& out, const std::vector<Protection>& protections, const std::vector<LaunchAgent>& items,
                      const std::string& home);

    // The mode: this machine and the user's items, printed. Status 0.
    static int dryRun(std::ostream& out);
};

}  // namespace kettlemoor
