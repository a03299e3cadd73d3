#pragma once

#include <sys/types.h>

namespace platform {

// A small process outside the program that kills a child's process group should the program die
// without ending it, even by SIGKILL, which no handler of the program's own sees: the
// parent-death signal reaches only the group's leader, and the helpers an AI program starts
// would live on. The watcher holds one end of a socket whose other end only the program holds;
// when that end closes without a word, the program is gone and the group goes with it. Move-only.
//
// What leaves the group (a descendant that calls setsid or setpgid) is beyond its reach.
class GroupWatch {
public:
    GroupWatch() = default;
    // A watch over the group led by `leader`; none when no watcher could be started, and the
    // group is then only ended by the program.
    static GroupWatch start(pid_t leader);

    GroupWatch(GroupWatch&& other) noexcept;
    GroupWatch& operator=(GroupWatch&& other) noexcept;
    GroupWatch(const GroupWatch&) = delete;
    GroupWatch& operator=(const GroupWatch&) = delete;
    // The group ended in order: the watcher goes and the group is left as it is.
    ~GroupWatch() { release(); }

    void release();
    bool watching() const { return socket_ >= 0; }

private:
    explicit GroupWatch(int socket) : socket_(socket) {}
    int socket_ = -1;
};

}  // namespace platform
