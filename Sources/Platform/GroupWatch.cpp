#include "Platform/GroupWatch.hpp"

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "Platform/ChildSpawn.hpp"

namespace platform {
namespace {

// The shell started here puts the watcher in the background and ends at once, so that the
// watcher is nobody's child to wait for: it is adopted and reaped by init. A background job of a
// script starts with its input on /dev/null, hence the socket is kept as descriptor 3. A line from
// the program lets the watcher go; the end of the socket without one kills the group. The
// session's and terminal's ending signals are the program's to handle, not the watcher's.
constexpr const char* watcherScript =
    "exec 3<&0\n"
    "( trap '' HUP INT QUIT TERM; read -r _ <&3 || kill -s KILL -- \"-$1\" ) </dev/null >/dev/null 2>&1 &\n";

}  // namespace

GroupWatch GroupWatch::start(pid_t leader) {
    if (leader <= 0) return {};
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return {};
    const auto shell = ChildSpawn::start({.argv = {"/bin/sh", "-c", watcherScript, "group-watch", std::to_string(leader)},
                                          .environment = std::vector<std::string>{},
                                          .input = ends[1],
                                          .output = ChildSpawn::nullDevice,
                                          .errors = ChildSpawn::nullDevice,
                                          .folder = "/",
                                          .ownGroup = true});
    ::close(ends[1]);
    if (!shell) {
        ::close(ends[0]);
        return {};
    }
    int status = 0;
    while (::waitpid(*shell, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ::close(ends[0]);
        return {};
    }
    return GroupWatch(ends[0]);
}

GroupWatch::GroupWatch(GroupWatch&& other) noexcept : socket_(std::exchange(other.socket_, -1)) {}

GroupWatch& GroupWatch::operator=(GroupWatch&& other) noexcept {
    if (this != &other) {
        release();
        socket_ = std::exchange(other.socket_, -1);
    }
    return *this;
}

void GroupWatch::release() {
    const int socket = std::exchange(socket_, -1);
    if (socket < 0) return;
    // A watcher that is gone already must not raise SIGPIPE here.
    ssize_t sent;
    do sent = ::send(socket, "\n", 1, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    ::close(socket);
}

}  // namespace platform
