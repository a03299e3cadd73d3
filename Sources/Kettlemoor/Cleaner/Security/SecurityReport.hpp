#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kettlemoor {

// How much a finding of the security check asks of the user, least first.
enum class SecurityLevel { ok, info, warn, danger };

// One of the machine's protections as the security page shows it.
struct ProtectionRow {
    std::string id;     // "apparmor", "secureboot", "encryption", "updates", "firewall", "autologin"
    std::string title;
    std::string line;   // what the state means for the user
    SecurityLevel level = SecurityLevel::ok;
    std::optional<std::string> button;  // the title of the row's button
    std::optional<std::string> pane;    // what the button opens: the file that holds the setting
    bool key = false;   // a warning of this row alone asks for attention
    friend bool operator==(const ProtectionRow&, const ProtectionRow&) = default;
};

// One login or background item, judged. Linux programs carry no code signatures, so an item has
// no signature to judge; what it runs and from where is what counts.
struct LaunchItem {
    std::string label;
    std::string file;                // its autostart entry or unit file
    std::vector<std::string> argv;   // the command it runs
    std::string target;              // the program that command starts, as found on disk
    bool interpreter = false;        // the target is a shell or a script interpreter
    bool runAtLoad = false;          // starts with the session: an enabled entry, an active unit
    bool keepAlive = false;          // the service manager restarts it when it ends
    double modified = 0;             // the file's modification time, seconds since 1970
    bool mine = false;               // this program's own item
    bool parked = false;             // turned off here, kept in the archive folder
    SecurityLevel level = SecurityLevel::ok;
    std::string reason;              // why it is not ok; empty when it is
    friend bool operator==(const LaunchItem&, const LaunchItem&) = default;
};

// The result of one read-only security scan.
struct SecurityReport {
    std::vector<ProtectionRow> protections;
    std::vector<LaunchItem> launchItems;
    double scannedAt = 0;  // when the scan began, seconds since 1970
    double seconds = 0;    // how long it took
    friend bool operator==(const SecurityReport&, const SecurityReport&) = default;

    // A key row at warning or worse, any row at danger, or an item at danger that is not parked.
    bool needsAttention() const;
    // The rows and the items not parked that warn or worse.
    std::size_t warnings() const;
};

}  // namespace kettlemoor
