/*
 * Hands applications and links to the desktop by running gio or xdg-open as child processes. A
 * desktop id is first resolved to an installed entry file and a link is checked for a scheme, so
 * text that fails its test starts no process. Both paths meet in spawnDetached, which returns once
 * the launcher has started and leaves a detached thread to collect its exit status. Only openLink
 * passes that status on, through the queue; openApplication and openURL report merely that the
 * launcher started.
 */
#include "Kettlemoor/Services/Apps/AppOpener.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;

// Starts a program found on PATH with an argument list and reaps it in the background; ended
// hears, on the reaping thread, whether it exited with success.
bool spawnDetached(std::vector<std::string> arguments, std::function<void(bool succeeded)> ended = {}) {
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The launcher gets /dev/null for its standard streams, so it neither reads the program's
    // input nor mixes its output in.
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
    }
    pid_t child = 0;
    const int spawned = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself; on failure no thread starts and ended is never
    // called.
    if (spawned != 0) return false;
    std::thread([child, ended = std::move(ended)] {
        int status = 0;
        int waited = 0;
        // A signal can interrupt the wait, hence the retry on EINTR; an unreaped child would stay
        // a zombie.
        while ((waited = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
        }
        if (ended) ended(waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }).detach();
    return true;
}

// Cuts a colon-separated list, taking fallback when list is null or empty, and drops pieces that
// are not absolute: "/a::b:/c" gives /a and /c.
std::vector<fs::path> splitFolders(const char* list, const char* fallback) {
    std::string_view rest = list && *list ? list : fallback;
    std::vector<fs::path> folders;
    while (!rest.empty()) {
        const auto end = std::min(rest.find(':'), rest.size());
        if (rest.substr(0, end).starts_with('/')) folders.emplace_back(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return folders;
}

}  // namespace

platform::Signal<>& marloClosePopover() {
    static platform::Signal<> signal;
    return signal;
}

AppOpener& AppOpener::shared() {
    static DesktopOpener opener(DesktopOpener::standardFolders());
    return opener;
}

DesktopOpener::DesktopOpener(std::vector<fs::path> applicationFolders, platform::MainQueue* queue)
    : folders_(std::move(applicationFolders)), queue_(queue) {}

std::vector<fs::path> DesktopOpener::standardFolders() {
    std::vector<fs::path> folders;
    // A relative XDG_DATA_HOME counts as unset, so HOME decides instead.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
        folders.push_back(fs::path(data) / "applications");
    } else if (const char* home = std::getenv("HOME"); home && *home == '/') {
        folders.push_back(fs::path(home) / ".local/share/applications");
    }
    for (const auto& folder : splitFolders(std::getenv("XDG_DATA_DIRS"), "/usr/local/share:/usr/share")) {
        folders.push_back(folder / "applications");
    }
    return folders;
}

fs::path DesktopOpener::entryFile(std::string_view desktopID) const {
    if (!desktopID.ends_with(".desktop") || desktopID.size() == 8 || desktopID.starts_with('.') ||
        desktopID.starts_with('-')) {
        return {};
    }
    // No slash passes, so the id stays a single file name directly inside one of the folders.
    for (const char c : desktopID) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-' || c == '_';
        if (!plain) return {};
    }
    for (const auto& folder : folders_) {
        std::error_code error;
        const auto candidate = folder / desktopID;
        if (fs::is_regular_file(candidate, error)) return candidate;
    }
    return {};
}

bool DesktopOpener::isURL(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(text[0])) return false;
    for (const char c : text.substr(1, colon - 1)) {
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

bool DesktopOpener::openApplication(std::string_view desktopID) {
    const auto entry = entryFile(desktopID);
    return !entry.empty() && spawnDetached({"gio", "launch", entry.string()});
}

bool DesktopOpener::openURL(std::string_view url) {
    return isURL(url) && spawnDetached({"xdg-open", std::string(url)});
}

void DesktopOpener::openLink(std::string_view url, std::function<void(bool opened)> done) {
    auto& queue = queue_ ? *queue_ : platform::MainQueue::shared();
    // Runs on the reaping thread, so it only posts; done itself runs from the queue, which must
    // outlive the launcher.
    const auto ended = [&queue, done](bool succeeded) { queue.post([done, succeeded] { done(succeeded); }); };
    if (!isURL(url) || !spawnDetached({"xdg-open", std::string(url)}, ended)) done(false);
}

namespace External {

void openApp(std::string_view desktopID, AppOpener& opener) {
    marloClosePopover().emit();
    opener.openApplication(desktopID);
}

}  // namespace External

}  // namespace kettlemoor
