/*
 * Opens the build's media module through platform::LateModule under right and wrong file names,
 * prefixes and versions, and checks that it loads on the first entry asked for or gives a fitting
 * reason for the refusal.
 */
#include "Desktop/LateModules.hpp"

#include <string>

#include <gtest/gtest.h>

#include "Media/MediaModule.hpp"

namespace {

// The comma expression sets the static folder during initialisation, before a test can ask for a
// module.
const bool lateModulesFound = (platform::LateModule::folder = BW_BINARY_DIR "/bin", true);

// The build's own media module, asked for under each of these names and versions.
TEST(LateModule, LoadsOnlyItsOwnVersionAndNamesWhyNot) {
    auto* own = desktop::LateModules::media().entry<decltype(kettlemoor_media_version)>("version");
    ASSERT_TRUE(own) << desktop::LateModules::media().failure();
    // The expected version comes from the module itself, so the table stays right when the version
    // changes.
    const std::string version = own();
    struct Case {
        const char* file;
        const char* prefix;
        std::string version;
        bool loads;
        std::string failure;  // a part of the reason given
    };
    const Case cases[] = {
        {"kettlemoor-media.so", "kettlemoor_media", version, true, ""},
        {"kettlemoor-media.so", "kettlemoor_media", "0.0.1", false, "version " + version + ", not 0.0.1"},
        {"kettlemoor-media.so", "kettlemoor_sound", version, false, "not a kettlemoor_sound module"},
        {"kettlemoor-missing.so", "kettlemoor_media", version, false, "kettlemoor-missing.so"},
    };
    for (const Case& c : cases) {
        platform::LateModule module(c.file, c.prefix, c.version);
        EXPECT_FALSE(module.loaded()) << c.prefix << ": nothing is loaded before the first entry asked for";
        // decltype names the function's type without calling or linking it; the address comes from
        // the module at run time.
        const bool found = module.entry<decltype(kettlemoor_media_decode)>("decode") != nullptr;
        EXPECT_EQ(found, c.loads) << c.file << " " << c.prefix << " " << c.version;
        EXPECT_EQ(module.loaded(), c.loads);
        // An empty expected text is found in any string, so the row that loads puts no condition
        // on the reason.
        EXPECT_NE(module.failure().find(c.failure), std::string::npos) << module.failure();
        // An unknown entry is null even when the module has loaded.
        EXPECT_EQ(module.entry<decltype(kettlemoor_media_version)>("nothing") != nullptr, false);
    }
}

}  // namespace
