#pragma once

#include <filesystem>
#include <vector>

#include "Kettlemoor/Drift/DriftRuleBook.hpp"

namespace kettlemoor {

// Our native-messaging host's manifests in the folders the browsers read: written while tab
// reading is on, for the browsers installed for this user, and taken away when it is switched off.
// A test run (over a settings suite) writes and takes away only manifests that are missing or lead
// to its own host program, so the user's own program keeps reaching the browsers.
struct DriftTabHosts {
    struct Homes {
        std::filesystem::path home;
        std::filesystem::path configHome;
        static Homes user();  // $HOME and $XDG_CONFIG_HOME (default ~/.config)
    };
    // The browsers a manifest was written for.
    static std::vector<DriftRuleBook::Browser> install(const std::filesystem::path& hostProgram, const Homes& homes);
    static void remove(const std::filesystem::path& hostProgram, const Homes& homes);
};

}  // namespace kettlemoor
