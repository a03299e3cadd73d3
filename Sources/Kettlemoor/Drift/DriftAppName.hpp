#pragma once

#include <string>
#include <vector>

namespace kettlemoor {

// The name to show for an application known only by its window's class (one started outside an
// application scope): the Name, in the user's language, of the desktop entry that the class, its
// table id (AppNames) or the class in lower case names in the data folders' applications, the
// first one found ("gnome-terminal-server" is 터미널 by org.gnome.Terminal.desktop, "steam" Steam
// by steam.desktop); the class itself when no entry is found.
std::string driftAppName(const std::string& windowClass, const std::vector<std::string>& dataDirs);

}  // namespace kettlemoor
