#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>

#include "Kettlemoor/Services/Apps/ProgramBundle.hpp"

namespace kettlemoor {

struct LoginItemError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Launch at login: an XDG autostart entry, <autostart folder>/kettlemoor.desktop, that starts the
// installed program by its absolute path.
class LoginItem {
public:
    enum class Status { notRegistered, enabled, requiresApproval, notFound, unknown };

    // program: the installed executable the entry starts; none when the program is not installed.
    LoginItem(std::filesystem::path autostartFolder, std::optional<std::filesystem::path> program);

    // Over $XDG_CONFIG_HOME/autostart and the running program.
    static LoginItem& shared();

    // Writes the entry (on) or removes it (off). Throws LoginItemError when there is no installed
    // program to start, tessel::FileError when the entry cannot be written or removed.
    void setEnabled(bool on);

    // No entry, or one that is hidden or switched off: not registered. An entry whose program is
    // not there (any more): not found. An entry that names no program: unknown. The desktop has
    // no approval step, so requiresApproval never comes up here.
    Status status() const;
    std::string statusText() const { return text(status()); }
    static std::string text(Status status);

    const std::filesystem::path& entry() const { return entry_; }

    // The Exec value that starts exactly this path, quoted and escaped as desktop entries want.
    static std::string execValue(const std::filesystem::path& program);
    // The program an Exec value starts; none when it names none.
    static std::optional<std::string> execProgram(std::string_view value);

private:
    std::filesystem::path entry_;
    std::optional<std::filesystem::path> program_;
};

// The mode "--enable-login-item": registers the running program when it is installed and prints
// the outcome. Returns the process status: 0 when launch at login is now on, 1 when it is not,
// 2 when the program does not run from its installed place.
int runEnableLoginItem(std::ostream& out, const std::optional<ProgramBundle>& installed, LoginItem& item);
int runEnableLoginItem();

}  // namespace kettlemoor
