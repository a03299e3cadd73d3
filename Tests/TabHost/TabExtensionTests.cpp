/*
 * Checks which browser family a command line is put down to, and which folders count as private.
 * The first test is a table of argument lists; the second works on real folders, in an order that
 * matters, since later steps use what earlier ones made.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "TabHost/TabExtension.hpp"

namespace tabhost {
namespace {

TEST(TabExtension, AnswersOnlyItsOwnExtension) {
    using F = TabExtension::Family;
    struct Case {
        const char* name;
        std::vector<std::string_view> arguments;
        // Chromium's origin counts in the first place and Firefox's id in the second, after a
        // path; nullopt means neither matched.
        std::optional<F> caller;
    };
    const Case cases[] = {
        {"our Chromium extension", {TabExtension::chromiumOrigin}, F::chromium},
        {"our Chromium extension with a window argument", {TabExtension::chromiumOrigin, "--parent-window=0"}, F::chromium},
        {"another extension", {"chrome-extension://abcdefghijklmnopabcdefghijklmnop/"}, std::nullopt},
        {"our id without the scheme", {"oacipofeijpoealpnabkjonomgfolomf"}, std::nullopt},
        {"our origin with more after it", {"chrome-extension://oacipofeijpoealpnabkjonomgfolomf/x"}, std::nullopt},
        {"our Firefox extension", {"/home/u/.mozilla/native-messaging-hosts/com.marlo.kettlemoor.tabs.json",
                                   TabExtension::firefoxId}, F::firefox},
        {"another Firefox extension", {"/m.json", "other@example.com"}, std::nullopt},
        {"Firefox's id in the first place", {TabExtension::firefoxId}, std::nullopt},
        {"no arguments", {}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(TabExtension::caller(c.arguments), c.caller) << c.name;
}

TEST(TabExtension, TrustsOnlyAFolderOfThisUserAlone) {
    const auto base = std::filesystem::temp_directory_path() / ("tab-folder-" + std::to_string(::getpid()));
    // A folder left by an earlier run with the same process id would spoil the missing-folder
    // step.
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    const auto made = base / "made";
    // The flag decides whether a missing folder is made, so the call with false has to come first.
    EXPECT_FALSE(TabExtension::privateFolder(made, false)) << "a missing folder";
    EXPECT_TRUE(TabExtension::privateFolder(made, true));
    const auto open = base / "open";
    ::mkdir(open.c_str(), 0755);
    EXPECT_FALSE(TabExtension::privateFolder(open, true)) << "others may enter it";
    const auto link = base / "link";
    // The link leads to the folder that has just passed, so the refusal can only come from the
    // link itself.
    std::filesystem::create_directory_symlink(made, link);
    EXPECT_FALSE(TabExtension::privateFolder(link, true)) << "a link may lead anywhere";
    std::filesystem::remove_all(base);
}

}  // namespace
}  // namespace tabhost
