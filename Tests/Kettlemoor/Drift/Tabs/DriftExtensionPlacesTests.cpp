#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include <unistd.h>
#include <zlib.h>

#include "Kettlemoor/Drift/Tabs/DriftExtensionPlaces.hpp"
#include "Kettlemoor/Sprite/Packs/ZipReader.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;
using ExtPlaces = DriftExtensionPlaces;
using PlaceBrowser = ExtPlaces::Browser;
using PlaceState = ExtPlaces::State;

const std::string esrCompat = "[Compatibility]\nLastVersion=115.6.0_20231211000000/20231211000000\n"
                        "LastPlatformDir=/usr/lib/firefox-esr\nLastAppDir=/usr/lib/firefox-esr/browser\n";
const std::string releaseCompat = "[Compatibility]\nLastVersion=121.0_20231218000000/20231218000000\n"
                            "LastPlatformDir=/usr/lib/firefox\nLastAppDir=/usr/lib/firefox/browser\n";
const std::string ourAddonOn = R"({"schemaVersion":35,"addons":[{"id":"tabs@kettlemoor.marlo.com","active":true}]})";
const std::string ourAddonOff = R"({"schemaVersion":35,"addons":[{"id":"tabs@kettlemoor.marlo.com","active":false}]})";

std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A scratch home with a Firefox profile folder per test and the extension's folder.
class ExtensionHome : public ::testing::Test {
protected:
    ExtensionHome() {
        fs::remove_all(home);
        writeFile(extension / "manifest.json", R"({"manifest_version": 3, "name": "tabs"})");
        writeFile(extension / "background.js", "chrome.runtime.connectNative('com.marlo.kettlemoor.tabs');\n");
    }
    ~ExtensionHome() override { fs::remove_all(home); }

    // One relative profile "work" at firefox/<folder> with these files in it.
    fs::path profile(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& files) {
        writeFile(firefox / "profiles.ini", "[General]\nStartWithLastProfile=1\n\n[Profile0]\nName=work\nIsRelative=1\nPath=" +
                                            folder + "\nDefault=1\n");
        fs::create_directories(firefox / folder);
        for (const auto& [name, text] : files) writeFile(firefox / folder / name, text);
        return firefox / folder;
    }
    std::vector<ExtPlaces::Place> find(ExtPlaces::Programs programs = {.firefoxEsr = true}) const {
        return ExtPlaces::find(homes, programs);
    }

    const fs::path home = fs::temp_directory_path() / ("extension-places-" + std::to_string(::getpid()));
    const fs::path firefox = home / ".mozilla/firefox";
    const fs::path extension = home / "BrowserTabs";
    const DriftTabHosts::Homes homes{home, home / ".config"};
};

TEST_F(ExtensionHome, AFirefoxProfileSaysWhetherTheExtensionLastsThereAndWhatTheUserMustDo) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        ExtPlaces::Programs programs;
        PlaceBrowser browser;
        PlaceState state;
    };
    const Case cases[] = {
        {"ESR, nothing set", {{"compatibility.ini", esrCompat}}, {.firefoxEsr = true}, PlaceBrowser::firefoxEsr, PlaceState::canInstall},
        {"ESR, the user turned the check on in user.js",
         {{"compatibility.ini", esrCompat}, {"user.js", "user_pref(\"xpinstall.signatures.required\", true);\n"}},
         {.firefoxEsr = true}, PlaceBrowser::firefoxEsr, PlaceState::signatureOn},
        {"ESR, the user turned it on in about:config",
         {{"compatibility.ini", esrCompat}, {"prefs.js", "user_pref(\"xpinstall.signatures.required\", true);\n"}},
         {.firefoxEsr = true}, PlaceBrowser::firefoxEsr, PlaceState::signatureOn},
        {"ESR, user.js, read last, turns it off again",
         {{"compatibility.ini", esrCompat},
          {"prefs.js", "user_pref(\"xpinstall.signatures.required\", true);\n"},
          {"user.js", "user_pref(\"xpinstall.signatures.required\", false);\n"}},
         {.firefoxEsr = true}, PlaceBrowser::firefoxEsr, PlaceState::canInstall},
        {"ESR, the package and the setting in place",
         {{"compatibility.ini", esrCompat},
          {"user.js", "user_pref(\"xpinstall.signatures.required\", false);\n"},
          {"extensions/tabs@kettlemoor.marlo.com.xpi", "PK"}},
         {.firefoxEsr = true}, PlaceBrowser::firefoxEsr, PlaceState::added},
        {"ESR, Firefox has it switched off still",
         {{"compatibility.ini", esrCompat},
          {"user.js", "user_pref(\"xpinstall.signatures.required\", false);\n"},
          {"extensions/tabs@kettlemoor.marlo.com.xpi", "PK"},
          {"extensions.json", ourAddonOff}},
         {.firefoxEsr = true}, PlaceBrowser::firefoxEsr, PlaceState::added},
        {"ESR with it on", {{"compatibility.ini", esrCompat}, {"extensions.json", ourAddonOn}}, {.firefoxEsr = true},
         PlaceBrowser::firefoxEsr, PlaceState::inPlace},
        {"release Firefox", {{"compatibility.ini", releaseCompat}}, {.firefox = true, .firefoxEsr = true}, PlaceBrowser::firefox,
         PlaceState::sessionOnly},
        {"release Firefox with it loaded for the session", {{"compatibility.ini", releaseCompat}, {"extensions.json", ourAddonOn}},
         {.firefox = true}, PlaceBrowser::firefox, PlaceState::inPlace},
        {"never started, only ESR installed", {}, {.firefoxEsr = true}, PlaceBrowser::firefoxEsr, PlaceState::canInstall},
        {"never started, releaseCompat Firefox installed", {}, {.firefox = true, .firefoxEsr = true}, PlaceBrowser::firefox,
         PlaceState::sessionOnly},
        {"a broken extensions.json", {{"compatibility.ini", esrCompat}, {"extensions.json", "{\"addons\": [1, "}},
         {.firefoxEsr = true}, PlaceBrowser::firefoxEsr, PlaceState::canInstall},
    };
    for (const auto& c : cases) {
        fs::remove_all(home / ".mozilla");
        const auto folder = profile("ab12.default-esrCompat", c.files);
        const auto places = find(c.programs);
        ASSERT_EQ(places.size(), 1u) << c.what;
        EXPECT_EQ(places[0], (ExtPlaces::Place{c.browser, "work", folder, c.state})) << c.what;
    }
}

TEST_F(ExtensionHome, ProfilesIniNamesRelativeAndAbsoluteProfilesAndChromiumItsFolders) {
    const auto elsewhere = home / "elsewhere/cd34.second";
    fs::create_directories(elsewhere);
    fs::create_directories(firefox / "ab12.default");
    writeFile(firefox / "profiles.ini", "[Install4F96D1932A9F858E]\nDefault=ab12.default\nLocked=1\n\n"
                                    "[Profile1]\r\nName=second\r\nIsRelative=0\r\nPath=" + elsewhere.string() + "\r\n\r\n"
                                    "[Profile0]\nName = default\nIsRelative=1\nPath=ab12.default\n\n"
                                    "[Profile2]\nName=gone\nIsRelative=1\nPath=missing.folder\n\n[General]\nVersion=2\n");
    writeFile(home / ".config/chromium/Default/Preferences",
          R"({"extensions":{"settings":{"oacipofeijpoealpnabkjonomgfolomf":{"location":4}}}})");
    writeFile(home / ".config/chromium/Profile 1/Preferences", R"({"extensions":{"settings":{}}})");
    writeFile(home / ".config/chromium/Profile 2/Secure Preferences",
          R"({"extensions":{"settings":{"oacipofeijpoealpnabkjonomgfolomf":{}}}})");
    writeFile(home / ".config/chromium/Profile 2/Preferences", "{}");
    fs::create_directories(home / ".config/chromium/Crashpad");
    writeFile(home / ".config/chromium/System Profile/Preferences", "{}");
    writeFile(home / ".config/chromium/Guest Profile/Preferences", "{}");

    const std::vector<ExtPlaces::Place> expected{
        {PlaceBrowser::firefoxEsr, "second", elsewhere, PlaceState::canInstall},
        {PlaceBrowser::firefoxEsr, "default", firefox / "ab12.default", PlaceState::canInstall},
        {PlaceBrowser::chromium, "Default", home / ".config/chromium/Default", PlaceState::inPlace},
        {PlaceBrowser::chromium, "Profile 1", home / ".config/chromium/Profile 1", PlaceState::loadUnpacked},
        {PlaceBrowser::chromium, "Profile 2", home / ".config/chromium/Profile 2", PlaceState::inPlace},
    };
    EXPECT_EQ(find(), expected);
    EXPECT_TRUE(ExtPlaces::find({"", ""}, {}).empty()) << "no home, no places";
}

TEST_F(ExtensionHome, InstallPutsThePackageInAndTheSettingOffWithoutTouchingWhatTheUserSet) {
    const auto folder = profile("ab12.default-esrCompat", {{"compatibility.ini", esrCompat}, {"user.js", "user_pref(\"browser.startup.page\", 3);"}});
    std::string why;
    ASSERT_TRUE(ExtPlaces::install(find()[0], extension, why)) << why;

    const auto xpi = fileText(folder / "extensions/tabs@kettlemoor.marlo.com.xpi");
    const auto entries = ZipReader::entries(xpi);
    ASSERT_EQ(entries.size(), 2u);
    for (const auto& entry : entries) {
        const auto contents = fileText(extension / entry.name);
        EXPECT_EQ(ZipReader::read(entry, xpi, 1 << 20), contents) << entry.name;
        EXPECT_EQ(entry.crc32, crc32(0, reinterpret_cast<const Bytef*>(contents.data()), static_cast<uInt>(contents.size())))
            << entry.name;
    }
    EXPECT_EQ(entries[0].name, "manifest.json");
    EXPECT_EQ(fileText(folder / "user.js"), "user_pref(\"browser.startup.page\", 3);\n"
                                        "// Kettlemoor: keeps its unsigned tab extension installed\n"
                                        "user_pref(\"xpinstall.signatures.required\", false);\n");
    EXPECT_EQ(find()[0].state, PlaceState::added);
    EXPECT_FALSE(ExtPlaces::install(find()[0], extension, why)) << "nothing more to install";
    EXPECT_FALSE(why.empty());

    // The user turned the check off in about:config: the package goes in, no user.js is made.
    fs::remove_all(home / ".mozilla");
    const auto own = profile("ef56.own", {{"compatibility.ini", esrCompat}, {"prefs.js", "user_pref(\"xpinstall.signatures.required\", false);\n"}});
    ASSERT_TRUE(ExtPlaces::install(find()[0], extension, why)) << why;
    EXPECT_TRUE(fs::exists(own / "extensions/tabs@kettlemoor.marlo.com.xpi"));
    EXPECT_FALSE(fs::exists(own / "user.js"));

    // ExtPlaces that take no install are left as they are.
    for (const auto& files : {std::vector<std::pair<std::string, std::string>>{{"compatibility.ini", releaseCompat}},
                              {{"compatibility.ini", esrCompat}, {"user.js", "user_pref(\"xpinstall.signatures.required\", true);\n"}}}) {
        fs::remove_all(home / ".mozilla");
        const auto untouched = profile("gh78.other", files);
        EXPECT_FALSE(ExtPlaces::install(find({.firefox = true, .firefoxEsr = true})[0], extension, why));
        EXPECT_FALSE(fs::exists(untouched / "extensions"));
    }
    // A missing extension folder is said, not half installed.
    fs::remove_all(home / ".mozilla");
    const auto bare = profile("ij90.bare", {{"compatibility.ini", esrCompat}});
    EXPECT_FALSE(ExtPlaces::install(find()[0], home / "nowhere", why));
    EXPECT_NE(why.find("nowhere"), std::string::npos) << why;
    EXPECT_FALSE(fs::exists(bare / "extensions"));
    EXPECT_FALSE(fs::exists(bare / "user.js"));
}

TEST_F(ExtensionHome, InstallAddsTheLineWhereUserJsLeadsAndNeverReplacesOneThatCannotBeRead) {
    const std::string own = "user_pref(\"browser.startup.page\", 3);\n";
    const std::string withLine = own + "// Kettlemoor: keeps its unsigned tab extension installed\n"
                                       "user_pref(\"xpinstall.signatures.required\", false);\n";
    const auto dotfile = home / "dotfiles/user.js";
    struct Case {
        const char* label;
        std::function<void(const fs::path& userJs)> make;
        bool installed;
        fs::path written;  // the file that holds the line afterwards (the link's target for a link)
    };
    std::vector<Case> cases = {
        {"a plain file", [&](const fs::path& userJs) { writeFile(userJs, own); }, true, {}},
        {"a link to the user's dotfile",
         [&](const fs::path& userJs) {
             writeFile(dotfile, own);
             fs::create_symlink(fs::relative(dotfile, userJs.parent_path()), userJs);
         },
         true, dotfile},
        {"a folder in its place", [](const fs::path& userJs) { fs::create_directories(userJs / "inside"); }, false, {}},
        {"a link that leads to itself", [](const fs::path& userJs) { fs::create_symlink("user.js", userJs); }, false, {}},
    };
    // Modes do not keep root from reading.
    if (::geteuid() != 0) {
        cases.push_back({"a file without read permission",
                         [&](const fs::path& userJs) {
                             writeFile(userJs, own);
                             fs::permissions(userJs, fs::perms::owner_write);
                         },
                         false, {}});
    }
    for (const auto& c : cases) {
        fs::remove_all(home / ".mozilla");
        fs::remove_all(home / "dotfiles");
        const auto folder = profile("ab12.default-esr", {{"compatibility.ini", esrCompat}});
        const auto userJs = folder / "user.js";
        c.make(userJs);
        const auto before = fs::symlink_status(userJs).type();
        std::string why;
        EXPECT_EQ(ExtPlaces::install(find()[0], extension, why), c.installed) << c.label << ": " << why;
        EXPECT_EQ(fs::symlink_status(userJs).type(), before) << c.label;
        if (c.installed) {
            EXPECT_EQ(fileText(c.written.empty() ? userJs : c.written), withLine) << c.label;
        } else {
            EXPECT_NE(why.find(userJs.string()), std::string::npos) << c.label << ": " << why;
            EXPECT_FALSE(fs::exists(folder / "extensions")) << c.label << ": an add-on went in all the same";
        }
    }
}

TEST_F(ExtensionHome, AUserJsLeadingIntoAMissingFolderGetsNoPackageAndTheRowSaysWhy) {
    const auto folder = profile("ab12.default-esr", {{"compatibility.ini", esrCompat}, {"prefs.js", "user_pref(\"a\", 1);\n"}});
    const auto userJs = folder / "user.js";
    const auto gone = home / "dotfiles-gone/firefox/user.js";
    fs::create_symlink(gone, userJs);
    ASSERT_EQ(find()[0].state, PlaceState::prefsUnwritable) << "the row offers no press that cannot work";

    std::string why;
    EXPECT_FALSE(ExtPlaces::install(find()[0], extension, why));
    EXPECT_NE(why.find(userJs.string()), std::string::npos) << why;
    EXPECT_NE(why.find(gone.string()), std::string::npos) << why;
    EXPECT_FALSE(fs::exists(folder / "extensions")) << "the package went in all the same";
    EXPECT_TRUE(fs::is_symlink(userJs));
    EXPECT_FALSE(fs::exists(home / "dotfiles-gone"));
    EXPECT_EQ(fileText(folder / "prefs.js"), "user_pref(\"a\", 1);\n");
    EXPECT_EQ(find()[0].state, PlaceState::prefsUnwritable);

    // Once the folder the link leads to is there, the press puts both in.
    fs::create_directories(gone.parent_path());
    ASSERT_EQ(find()[0].state, PlaceState::canInstall);
    ASSERT_TRUE(ExtPlaces::install(find()[0], extension, why)) << why;
    EXPECT_TRUE(fs::exists(folder / "extensions/tabs@kettlemoor.marlo.com.xpi"));
    EXPECT_NE(fileText(gone).find("user_pref(\"xpinstall.signatures.required\", false);"), std::string::npos);
    EXPECT_EQ(find()[0].state, PlaceState::added);
}

}  // namespace
}  // namespace kettlemoor
