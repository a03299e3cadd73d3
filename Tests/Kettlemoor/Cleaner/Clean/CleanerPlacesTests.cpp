/*
 * Checks how CleanerPlaces derives its folders from the environment and from the user-dirs.dirs
 * file. A guard object sets the variables for the length of a test, and the file must be written
 * before fromEnvironment() is called.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "Kettlemoor/Cleaner/Clean/CleanerPlaces.hpp"
#include "Kettlemoor/Metrics/Samplers/FakeRoot.hpp"

namespace kettlemoor {
namespace {

// Sets variables for one test and puts the old values back.
class Environment {
public:
    // A value of nullopt unsets the variable, which is not the same as setting it to an empty
    // text.
    explicit Environment(const std::map<std::string, std::optional<std::string>>& values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name.c_str());
            // The old text is copied before the change, because the pointer from getenv may not
            // hold after setenv. A variable that did not exist is remembered as nullopt, so the
            // destructor removes it again.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
        }
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(CleanerPlaces, FollowsTheXDGVariablesAndTheUsersFolderNames) {
    testing::FakeRoot home;
    home.write("cfg/user-dirs.dirs",
               "# written by xdg-user-dirs-update\n"
               "XDG_DESKTOP_DIR=\"$HOME/바탕화면\"\n"
               "XDG_DOCUMENTS_DIR=\"$HOME/문서\"\n"
               "XDG_DOWNLOAD_DIR=\"$HOME/\"\n"
               "XDG_MUSIC_DIR=\"/mnt/music\"\n"
               "XDG_PICTURES_DIR=\"" + home.path() + "/사진\"\n"
               "XDG_VIDEOS_DIR=\"$HOME/media/videos\"\n");
    // The guard needs a name: a nameless temporary would restore the old values at the end of this
    // statement, before the places are read.
    const Environment env({{"HOME", home.path() + "/"},
                           {"XDG_CACHE_HOME", "relative/cache"},
                           {"XDG_STATE_HOME", std::nullopt},
                           {"XDG_DATA_HOME", home.path() + "/data"},
                           {"XDG_CONFIG_HOME", home.path() + "/cfg"},
                           {"XDG_DATA_DIRS", "/usr/share:relative:/opt/share/"}});
    const auto places = CleanerPlaces::fromEnvironment();
    EXPECT_EQ(places.home, home.path());
    EXPECT_EQ(places.cache, home.path() + "/.cache") << "a relative value is ignored";
    EXPECT_EQ(places.state, home.path() + "/.local/state");
    EXPECT_EQ(places.data, home.path() + "/data");
    EXPECT_EQ(places.trash(), home.path() + "/data/Trash");
    EXPECT_EQ(places.config, home.path() + "/cfg");
    // The data folder comes first. The relative entry is dropped and the trailing slash of
    // /opt/share/ is cut.
    EXPECT_EQ(places.dataDirs, (std::vector<std::string>{home.path() + "/data", "/usr/share", "/opt/share"}));
    // Kept are names directly below the home, whether written with $HOME or as a full path. The
    // download entry is the home itself, the music folder lies outside and the videos folder is
    // nested, so these are left out. Public has no entry and keeps its default name.
    EXPECT_EQ(places.userFolders, (std::vector<std::string>{"바탕화면", "문서", "사진", "Public"}));
}

}  // namespace
}  // namespace kettlemoor
