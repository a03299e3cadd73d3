#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Drift/Tabs/DriftTabHosts.hpp"
#include "Support/TempFolder.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;
using Browser = DriftRuleBook::Browser;
using Owner = DriftTabHosts::Owner;

std::string bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file and folder below root by its path inside it, files with what they hold.
std::map<std::string, std::string> tree(const fs::path& root) {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const auto name = entry.path().lexically_relative(root).string();
        found[name] = entry.is_directory() ? "/" : bytes(entry.path());
    }
    return found;
}

// A home with Chrome (its manifests folder there already), Brave (without one) and Firefox.
struct BrowserHome {
    testsupport::TempFolder root{"bw-tab-hosts"};
    fs::path home = root.path();
    DriftTabHosts::Homes homes{home, home / "config"};
    fs::path chrome = home / "config/google-chrome/NativeMessagingHosts/com.marlo.kettlemoor.tabs.json";
    fs::path brave = home / "config/BraveSoftware/Brave-Browser/NativeMessagingHosts/com.marlo.kettlemoor.tabs.json";
    fs::path firefox = home / ".mozilla/native-messaging-hosts/com.marlo.kettlemoor.tabs.json";
    BrowserHome() {
        fs::create_directories(home / ".mozilla");
        fs::create_directories(chrome.parent_path());
        fs::create_directories(home / "config/BraveSoftware/Brave-Browser");
    }
};

TEST(DriftTabHosts, ComeForTheBrowsersPresentAndGoWhenSwitchedOff) {
    BrowserHome at;
    const auto othersHost = at.chrome.parent_path() / "org.example.other.json";
    std::ofstream(othersHost) << "{}";
    DriftTabHosts hosts(at.homes, Owner::user);

    EXPECT_EQ(hosts.install("/opt/k/kettlemoor-tab-host"), (std::vector<Browser>{Browser::chrome, Browser::brave, Browser::firefox}));
    for (const auto& file : {at.chrome, at.brave, at.firefox}) {
        const auto manifest = nlohmann::json::parse(bytes(file), nullptr, false);
        ASSERT_TRUE(manifest.is_object()) << file;
        EXPECT_EQ(manifest.at("path"), "/opt/k/kettlemoor-tab-host") << file;
    }
    EXPECT_FALSE(fs::exists(at.home / "config/chromium")) << "no folder is made for a browser that is not there";

    EXPECT_EQ(hosts.install("/opt/k/kettlemoor-tab-host").size(), 3u) << "again, over the old ones";
    hosts.remove();
    for (const auto& file : {at.chrome, at.brave, at.firefox}) EXPECT_FALSE(fs::exists(file)) << file;
    EXPECT_TRUE(fs::exists(othersHost)) << "other programs' hosts stay";
}

// A test run writes only where no manifest is and takes away only the very files it wrote in the
// run, untouched since: not the user's own, even one that reads exactly as the run's would, not
// one the user's program wrote over the run's, not one an earlier run left.
TEST(DriftTabHosts, ATestRunTakesAwayOnlyTheFilesItWroteItself) {
    BrowserHome at;
    const std::string host = "/build/kettlemoor-tab-host";
    DriftTabHosts users(at.homes, Owner::user);
    ASSERT_EQ(users.install(host).size(), 3u);
    fs::remove(at.brave);
    fs::remove(at.firefox);
    const auto before = tree(at.home);

    DriftTabHosts run(at.homes, Owner::testRun);
    EXPECT_EQ(run.install(host), (std::vector<Browser>{Browser::brave, Browser::firefox})) << "only where none was";
    EXPECT_EQ(bytes(at.chrome), before.at(fs::relative(at.chrome, at.home).string())) << "the user's own is not rewritten";
    EXPECT_EQ(run.install(host), (std::vector<Browser>{Browser::brave, Browser::firefox})) << "its own again";
    run.remove();
    EXPECT_EQ(tree(at.home), before) << "the user's own, the same text as the run's, stays; the run's own go";

    // The user's program writes over the run's manifest: the file is the user's from then on.
    ASSERT_EQ(run.install(host).size(), 2u);
    ASSERT_EQ(users.install(host).size(), 3u);
    run.remove();
    EXPECT_TRUE(fs::exists(at.brave)) << "written over by the user's program";
    EXPECT_TRUE(fs::exists(at.firefox));
    fs::remove(at.brave);
    fs::remove(at.firefox);

    // What a run left (a run that was killed) is no later run's.
    DriftTabHosts killed(at.homes, Owner::testRun);
    ASSERT_EQ(killed.install(host).size(), 2u);
    DriftTabHosts next(at.homes, Owner::testRun);
    next.remove();
    EXPECT_TRUE(fs::exists(at.brave));
    EXPECT_TRUE(fs::exists(at.firefox));
}

// The folder a test run made for its manifest goes with it, unless something else lies in it.
TEST(DriftTabHosts, ATestRunTakesAwayTheFoldersItMadeWhenTheyAreEmpty) {
    BrowserHome at;
    const auto before = tree(at.home);
    DriftTabHosts run(at.homes, Owner::testRun);
    ASSERT_EQ(run.install("/build/kettlemoor-tab-host").size(), 3u);
    std::ofstream(at.firefox.parent_path() / "org.example.other.json") << "{}";
    run.remove();
    auto expected = before;
    expected[".mozilla/native-messaging-hosts"] = "/";
    expected[".mozilla/native-messaging-hosts/org.example.other.json"] = "{}";
    EXPECT_EQ(tree(at.home), expected) << "Chrome's folder was there before and stays; Brave's goes; Firefox's holds another";
}

}  // namespace
}  // namespace kettlemoor
