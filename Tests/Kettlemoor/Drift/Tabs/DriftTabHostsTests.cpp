#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "Kettlemoor/Drift/Tabs/DriftTabHosts.hpp"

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
    DriftTabHosts::remove(homes);
    for (const auto& file : written) EXPECT_FALSE(fs::exists(file)) << file;
    EXPECT_TRUE(fs::exists(othersHost)) << "other programs' hosts stay";
    fs::remove_all(home);
}

}  // namespace
}  // namespace kettlemoor
