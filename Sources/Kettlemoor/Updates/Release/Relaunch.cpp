/*
 * Spawns a shell that polls for the end of this process and then becomes the given program. The
 * call returns without waiting, so the caller still has to end this process; until then the shell
 * keeps looping.
 */
#include "Kettlemoor/Updates/Release/Relaunch.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Kettlemoor/Services/Commands/RelaunchArguments.hpp"

extern char** environ;

namespace kettlemoor {

bool relaunchAfterExit(const std::filesystem::path& executable) {
    // kill -0 sends no signal and only tests the pid. "relaunch" fills $0, the pid $1 and the path
    // $2, so shift 2 leaves just the program's arguments in "$@".
    static const char* script =
        "while kill -0 \"$1\" 2>/dev/null; do sleep 0.2; done; program=$2; shift 2; exec \"$program\" \"$@\"";
    std::vector<std::string> words{"/bin/sh", "-c", script, "relaunch", std::to_string(::getpid()), executable.string()};
    for (auto& argument : RelaunchArguments::get()) words.push_back(std::move(argument));
    // argv points into the strings of words, so it is filled after the last push_back; growing
    // words later could leave the pointers dangling.
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own session: closing the terminal the program was started from does not stop it.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, words.front().c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0;
}

}  // namespace kettlemoor
