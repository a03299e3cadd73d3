#include <gtest/gtest.h>

#include <fstream>

#include "Kettlemoor/Drift/DriftAppName.hpp"
#include "Support/ScopedVariable.hpp"
#include "Support/TempFolder.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;

void writeEntry(const fs::path& dataDir, const std::string& id, const std::string& group) {
    fs::create_directories(dataDir / "applications");
    std::ofstream(dataDir / "applications" / (id + ".desktop")) << group;
}

// A window no application scope names is named as its desktop entry names its application: the
// entry of its class, of its table id or of its class in lower case, in the user's language, the
// first data folder first; else by its class.
TEST(DriftAppName, IsTheDesktopEntrysNameWhereOneIsFound) {
    const testsupport::ScopedVariable all("LC_ALL", "ko_KR.UTF-8");
    const testsupport::TempFolder home, system;
    writeEntry(system.path(), "org.gnome.Terminal", "[Desktop Entry]\nName=Terminal\nName[ko]=터미널\nExec=gnome-terminal\n");
    writeEntry(system.path(), "steam", "[Desktop Entry]\nName=Steam\nExec=steam\n");
    writeEntry(system.path(), "blank", "[Desktop Entry]\nName=\n");
    writeEntry(system.path(), "firefox", "[Desktop Entry]\nName=Firefox\n");
    writeEntry(home.path(), "firefox", "[Desktop Entry]\nName=My Firefox\n");
    writeEntry(system.path(), "grouped", "[Desktop Action new]\nName=New window\n");
    const std::vector<std::string> dataDirs{home.path().string(), system.path().string()};
    struct Case {
        const char* windowClass;
        const char* name;
    };
    const Case cases[] = {
        {"gnome-terminal-server", "터미널"},  // by its table id, org.gnome.Terminal
        {"steam", "Steam"},                   // by its own entry
        {"Steam", "Steam"},                   // in lower case
        {"firefox", "My Firefox"},            // the user's own entry first
        {"blank", "blank"},                   // an entry without a name
        {"grouped", "grouped"},               // a file without a [Desktop Entry] group
        {"xterm", "xterm"},                   // no entry
        {"../steam", "../steam"},             // never a path
    };
    for (const auto& c : cases) EXPECT_EQ(driftAppName(c.windowClass, dataDirs), c.name) << c.windowClass;
}

}  // namespace
}  // namespace kettlemoor
