#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kettlemoor::SetupHandOff {

// What tells two starts' displays apart: a display on this machine's X server, however it is
// written (":1", ":1.0", "unix:1", "unix/:1"), is the server's socket ("/tmp/.X11-unix/X1"); a
// display on a host ("box:1", "tcp/localhost:1") stays as named, less its screen number; any other
// name stays as it is.
std::string displayKey(std::string_view display);

// What tells two starts' settings folders apart: its device and inode, so that one folder reached
// through a link or a bind mount is one; the path, its links resolved, when it cannot be looked at.
std::string folderKey(const std::filesystem::path& folder);

}  // namespace kettlemoor::SetupHandOff
