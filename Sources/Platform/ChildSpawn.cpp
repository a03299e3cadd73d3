#include "Platform/ChildSpawn.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>

extern char** environ;

namespace platform {
namespace {

class SpawnSetup {
public:
    SpawnSetup() {
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        ::posix_spawn_file_actions_destroy(&actions);
        ::posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    void connect(int descriptor, int target, int nullMode) {
        if (descriptor == ChildSpawn::nullDevice) {
            ::posix_spawn_file_actions_addopen(&actions, target, "/dev/null", nullMode, 0);
        } else if (descriptor != ChildSpawn::inherit) {
            ::posix_spawn_file_actions_adddup2(&actions, descriptor, target);
        }
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

std::vector<char*> nullTerminated(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (auto& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

std::optional<pid_t> ChildSpawn::start(const Plan& plan) {
    if (plan.argv.empty()) return std::nullopt;
    SpawnSetup setup;
    setup.connect(plan.input, 0, O_RDONLY);
    setup.connect(plan.output, 1, O_WRONLY);
    setup.connect(plan.errors, 2, O_WRONLY);
    if (plan.folder) ::posix_spawn_file_actions_addchdir_np(&setup.actions, plan.folder->c_str());
    ::posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);

    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (const int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD}) sigaddset(&defaults, signal);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (plan.ownGroup) {
        flags |= POSIX_SPAWN_SETPGROUP;
        ::posix_spawnattr_setpgroup(&setup.attributes, 0);
    }
    ::posix_spawnattr_setflags(&setup.attributes, flags);
    ::posix_spawnattr_setsigmask(&setup.attributes, &none);
    ::posix_spawnattr_setsigdefault(&setup.attributes, &defaults);

    std::vector<std::string> arguments = plan.argv;
    std::vector<std::string> environment = plan.environment.value_or(std::vector<std::string>{});
    const auto argv = nullTerminated(arguments);
    const auto envp = nullTerminated(environment);
    pid_t pid = 0;
    if (::posix_spawn(&pid, plan.argv.front().c_str(), &setup.actions, &setup.attributes, argv.data(),
                      plan.environment ? envp.data() : environ) != 0) {
        return std::nullopt;
    }
    return pid;
}

}  // namespace platform
