#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <QByteArray>
#include <QCryptographicHash>
#include <nlohmann/json.hpp>

#include "Kettlemoor/Drift/Tabs/DriftScript.hpp"

namespace kettlemoor {
namespace {

using Browser = DriftRuleBook::Browser;
using Family = DriftScript::Family;

TEST(DriftScript, ReadsTheFrontTabReply) {
    struct Case {
        const char* name;
        std::string out;
        std::optional<DriftDesk::Tab> tab;
    };
    const Case cases[] = {
        {"no window", "", std::nullopt},
        {"an address and a title", "https://a.com/x\x1e" "A title", DriftDesk::Tab{"https://a.com/x", "A title"}},
        {"no separator", "https://a.com/", DriftDesk::Tab{"https://a.com/", ""}},
        {"a separator and nothing", "https://a.com/\x1e", DriftDesk::Tab{"https://a.com/", ""}},
        {"an empty new tab", "\x1eNew Tab", std::nullopt},
        {"an address without a scheme", "about:blank\x1e", std::nullopt},
        {"a second separator stays in the title", "https://a.com/\x1e" "a\x1e" "b", DriftDesk::Tab{"https://a.com/", "a\x1e" "b"}},
        {"line breaks around", "\r\nhttps://a.com/\x1e t \n", DriftDesk::Tab{"https://a.com/", " t "}},
        {"Korean text", "https://a.com/\x1e유튜브 보기", DriftDesk::Tab{"https://a.com/", "유튜브 보기"}},
    };
    for (const auto& c : cases) EXPECT_EQ(DriftScript::parseTab(c.out), c.tab) << c.name;
}

TEST(DriftScript, PutsAnAddressIntoARequestOnlyAsData) {
    struct Case {
        const char* name;
        std::string request;
        std::string op;
        std::optional<std::string> url;
    };
    const std::string hostile = "https://a.com/\"}\n{\"op\":\"close\",\"url\":\"x\\";
    const Case cases[] = {
        {"front", DriftScript::frontTab(), "front", std::nullopt},
        {"show", DriftScript::showTab("https://a.com/?q=1"), "show", "https://a.com/?q=1"},
        {"close", DriftScript::closeTab("https://a.com/"), "close", "https://a.com/"},
        {"quotes, a line break and a backslash", DriftScript::closeTab(hostile), "close", hostile},
        {"Korean text", DriftScript::showTab("https://a.com/검색"), "show", "https://a.com/검색"},
        {"bytes that are not UTF-8", DriftScript::showTab("https://a.com/\xff"), "show", "https://a.com/\xef\xbf\xbd"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.request.find('\n'), std::string::npos) << c.name << ": one line";
        const auto message = nlohmann::json::parse(c.request);
        EXPECT_EQ(message.at("op"), c.op) << c.name;
        EXPECT_EQ(message.size(), c.url ? 2u : 1u) << c.name;
        if (c.url) {
            EXPECT_EQ(message.at("url"), *c.url) << c.name;
        }
    }
}

TEST(DriftScript, KnowsEachBrowsersFamilyAndHostFolder) {
    struct Case {
        Browser browser;
        std::optional<Family> family;
        std::optional<std::string> manifests;
    };
    const Case cases[] = {
        {Browser::chrome, Family::chromium, "/c/google-chrome/NativeMessagingHosts"},
        {Browser::chromium, Family::chromium, "/c/chromium/NativeMessagingHosts"},
        {Browser::edge, Family::chromium, "/c/microsoft-edge/NativeMessagingHosts"},
        {Browser::brave, Family::chromium, "/c/BraveSoftware/Brave-Browser/NativeMessagingHosts"},
        {Browser::vivaldi, Family::chromium, "/c/vivaldi/NativeMessagingHosts"},
        {Browser::whale, Family::chromium, "/c/naver-whale/NativeMessagingHosts"},
        {Browser::firefox, Family::firefox, "/h/.mozilla/native-messaging-hosts"},
        {Browser::safari, std::nullopt, std::nullopt},
        {Browser::arc, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto name = DriftRuleBook::rawValue(c.browser);
        EXPECT_EQ(DriftScript::family(c.browser), c.family) << name;
        const auto folder = DriftScript::hostFolder(c.browser, "/h", "/c");
        ASSERT_EQ(folder.has_value(), c.manifests.has_value()) << name;
        if (folder) {
            EXPECT_EQ(folder->manifests.string(), *c.manifests) << name;
            EXPECT_EQ(folder->manifests.parent_path(), folder->browserHome) << name;
        }
    }
}

TEST(DriftScript, LetsOnlyOurExtensionStartTheHost) {
    const auto chromium = nlohmann::json::parse(DriftScript::hostManifest(Family::chromium, "/opt/k/kettlemoor-tab-host"));
    EXPECT_EQ(chromium.at("name"), "com.marlo.kettlemoor.tabs");
    EXPECT_EQ(chromium.at("path"), "/opt/k/kettlemoor-tab-host");
    EXPECT_EQ(chromium.at("type"), "stdio");
    EXPECT_EQ(chromium.at("allowed_origins"), nlohmann::json::array({"chrome-extension://oacipofeijpoealpnabkjonomgfolomf/"}));
    EXPECT_FALSE(chromium.contains("allowed_extensions"));

    const auto firefox = nlohmann::json::parse(DriftScript::hostManifest(Family::firefox, "/opt/k/kettlemoor-tab-host"));
    EXPECT_EQ(firefox.at("allowed_extensions"), nlohmann::json::array({"tabs@kettlemoor.marlo.com"}));
    EXPECT_FALSE(firefox.contains("allowed_origins"));
}

std::string shipped(const char* name) {
    std::ifstream in(std::string(BW_SOURCE_DIR "/Resources/BrowserTabs/") + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The browsers name an unpacked extension after its manifest's key: the first 32 hex digits of
// the key's SHA-256, written with the letters a to p.
TEST(DriftScript, ShipsTheExtensionItsHostManifestsName) {
    const auto manifest = nlohmann::json::parse(shipped("manifest.json"));
    EXPECT_EQ(manifest.at("manifest_version"), 3);
    EXPECT_EQ(manifest.at("permissions"), nlohmann::json::array({"tabs", "nativeMessaging"}));
    EXPECT_FALSE(manifest.contains("host_permissions"));
    EXPECT_EQ(manifest.at("browser_specific_settings").at("gecko").at("id"), tabhost::TabExtension::firefoxId);

    const auto key = QByteArray::fromBase64(QByteArray::fromStdString(manifest.at("key").get<std::string>()));
    const auto digest = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32).toStdString();
    std::string id;
    for (const char digit : digest) id += static_cast<char>('a' + std::stoi(std::string(1, digit), nullptr, 16));
    EXPECT_EQ("chrome-extension://" + id + "/", tabhost::TabExtension::chromiumOrigin);

    EXPECT_NE(shipped("background.js").find('"' + std::string(tabhost::TabExtension::hostName) + '"'), std::string::npos);
}

}  // namespace
}  // namespace kettlemoor
