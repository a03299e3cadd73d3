/*
 * Runs the --render-throw screenshot mode into a temporary folder and inspects the pictures it
 * leaves there. The set of file names has to match exactly, then each screen's light and dark
 * pictures are loaded and compared with each other.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include <QImage>

#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/UI/FriendNotes/ModeRows.hpp"
#include "Kettlemoor/main/Startup.hpp"
#include "Support/QtTestApp.hpp"
#include "Support/TempFolder.hpp"
#include "Support/ScopedVariable.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;

TEST(ThrowRenders, TheModeWritesTheItemsTheStunsAndTheSettingsInBothAppearances) {
    qtTestApp();
    // The defaults store is shared by the whole process, so it is kept here and set again once the
    // run has returned 0.
    const auto before = AppDefaults::store();
    testsupport::TempFolder root{"throw-renders"};
    const testsupport::ScopedVariable configHome{"XDG_CONFIG_HOME", (root.path() / "config").c_str()};
    const auto table = modeTable();
    const Mode& mode = moderows::row(table, "--render-throw");
    ASSERT_EQ(mode.suite, "qa.kettlemoor.throw");
    const fs::path folder = root.path() / "shots";
    std::ostringstream err;
    ASSERT_EQ(runScreenshotMode(mode, moderows::args({"--render-throw", folder.string()}), err, [] {}), 0) << err.str();
    AppDefaults::setStore(before);

    // A directory is listed in no fixed order; the sorted set makes the comparison independent of
    // it, and a surplus file fails as surely as a missing one.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"throw-items-dark.png", "throw-items-light.png", "throw-settings-dark.png",
                                            "throw-settings-light.png", "throw-stun-dark.png", "throw-stun-light.png"}));
    for (const char* screen : {"items", "stun", "settings"}) {
        const auto picture = [&](const char* appearance) {
            return QImage(QString::fromStdString((folder / ("throw-" + std::string(screen) + "-" + appearance + ".png")).string()));
        };
        const QImage light = picture("light"), dark = picture("dark");
        // Has to stop the test here, since a null image has no pixel to read below.
        ASSERT_FALSE(light.isNull() || dark.isNull()) << screen;
        EXPECT_EQ(light.size(), dark.size()) << screen;
        // The pixel lies near the upper left corner. Comparing its grey value catches a dark
        // picture that was drawn with the light colours.
        EXPECT_GT(qGray(light.pixel(2, 2)), qGray(dark.pixel(2, 2))) << screen;
    }
}

}  // namespace
}  // namespace kettlemoor
