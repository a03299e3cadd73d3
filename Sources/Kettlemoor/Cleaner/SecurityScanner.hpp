#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "Kettlemoor/Cleaner/LoginItems.hpp"

namespace kettlemoor {

// "--security-scan": the machine's protections as a user may read them without root, and the
// user's login and background items. Turns off, moves and deletes nothing.
struct SecurityScanner {
    enum class State { on, off, unknown, notInstalled };
    struct Protection {
        std::string name;
        State state = State::unknown;
        friend bool operator==(const Protection&, const Protection&) = default;
    };

    // AppArmor, Secure Boot, encryption of the disk under "/", automatic security updates and
    // the ufw firewall's setting, read under root's /sys, /proc and /etc.
    static std::vector<Protection> protections(const std::string& root = "/");

    static void print(std::ostream& out, const std::vector<Protection>& protections, const std::vector<LaunchAgent>& items,
                      const std::string& home);

    // The mode: this machine and the user's items, printed. Status 0.
    static int dryRun(std::ostream& out);
};

}  // namespace kettlemoor
