#pragma once

// Checks for the program's local sockets, which only the user's own processes may reach. Header
// only, so that the small native-messaging host can use them without linking the platform layer.

#include <filesystem>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::privatesocket {

// A folder of this user's (not a link to one) that nobody else may enter or write to.
inline bool isPrivateFolder(const std::filesystem::path& folder) {
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0) return false;
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
}

// The process at the other end of a connected Unix socket runs as this user.
inline bool peerIsThisUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

}  // namespace platform::privatesocket
