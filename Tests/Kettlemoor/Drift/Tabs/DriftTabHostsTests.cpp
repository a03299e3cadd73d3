#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "Kettlemoor/Drift/Tabs/DriftTabHosts.hpp"
#include "Platform/Files.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;
using Browser = DriftRuleBook::Browser;

TEST(DriftTabHosts, ComeForTheBrowsersPresentAndGoWhenSwitchedOff) {
    const auto home = fs::temp_directory_path() / ("tab-hosts-" + std::to_string(::getpid()));
    fs::remove_all(home);
    const DriftTabHosts::Homes homes{home, home / "config"};
    fs::create_directories(home / ".mozilla");
    fs::create_directories(home / "config/google-chrome/NativeMessagingHosts");
    fs::create_directories(home / "config/BraveSoftware/Brave-Browser");
    const auto othersHost = home / "config/google-chrome/NativeMessagingHosts/org.example.other.json";
    std::ofstream(othersHost) << "{}";

    EXPECT_EQ(DriftTabHosts::install("/opt/k/kettlemoor-tab-host", homes),
              (std::vector<Browser>{Browser::chrome, Browser::brave, Browser::firefox}));
    const fs::path written[] = {home / "config/google-chrome/NativeMessagingHosts/com.marlo.kettlemoor.tabs.json",
                                home / "config/BraveSoftware/Brave-Browser/NativeMessagingHosts/com.marlo.kettlemoor.tabs.json",
                                home / ".mozilla/native-messaging-hosts/com.marlo.kettlemoor.tabs.json"};
    for (const auto& file : written) {
        std::ifstream in(file);
        const auto manifest = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(manifest.is_object()) << file;
        EXPECT_EQ(manifest.at("path"), "/opt/k/kettlemoor-tab-host") << file;
    }
    EXPECT_FALSE(fs::exists(home / "config/chromium")) << "no folder is made for a browser that is not there";

    EXPECT_EQ(DriftTabHosts::install("/opt/k/kettlemoor-tab-host", homes).size(), 3u) << "again, over the old ones";
    DriftTabHosts::remove("/opt/k/kettlemoor-tab-host", homes);
    for (const auto& file : written) EXPECT_FALSE(fs::exists(file)) << file;
    EXPECT_TRUE(fs::exists(othersHost)) << "other programs' hosts stay";
    fs::remove_all(home);
}

// A test run leaves the manifests of the user's own program alone: it neither points them at its
// own host nor takes them away; it writes and removes only its own.
TEST(DriftTabHosts, ATestRunLeavesTheUsersOwnManifestsAsTheyAre) {
    const auto home = fs::temp_directory_path() / ("tab-hosts-run-" + std::to_string(::getpid()));
    fs::remove_all(home);
    const DriftTabHosts::Homes homes{home, home / "config"};
    fs::create_directories(home / "config/google-chrome");
    fs::create_directories(home / "config/BraveSoftware/Brave-Browser");
    ASSERT_EQ(DriftTabHosts::install("/usr/bin/kettlemoor-tab-host", homes).size(), 2u);
    const auto users = home / "config/google-chrome/NativeMessagingHosts/com.marlo.kettlemoor.tabs.json";
    const auto brave = home / "config/BraveSoftware/Brave-Browser/NativeMessagingHosts/com.marlo.kettlemoor.tabs.json";
    fs::remove(brave);
    const auto bytes = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes(users);

    platform::files::useSuite("qa.tabs");
    EXPECT_EQ(DriftTabHosts::install("/build/kettlemoor-tab-host", homes), std::vector<Browser>{Browser::brave})
        << "only where no manifest was";
    EXPECT_EQ(bytes(users), before) << "the user's own manifest is not rewritten";
    EXPECT_EQ(DriftTabHosts::install("/build/kettlemoor-tab-host", homes), std::vector<Browser>{Browser::brave})
        << "its own again";
    DriftTabHosts::remove("/build/kettlemoor-tab-host", homes);
    EXPECT_EQ(bytes(users), before) << "the user's own manifest is not taken away";
    EXPECT_FALSE(fs::exists(brave)) << "its own is taken away";
    platform::files::useSuite(std::nullopt);

    EXPECT_EQ(DriftTabHosts::install("/opt/k/kettlemoor-tab-host", homes).size(), 2u) << "the user's program writes over any";
    fs::remove_all(home);
}

}  // namespace
}  // namespace kettlemoor
