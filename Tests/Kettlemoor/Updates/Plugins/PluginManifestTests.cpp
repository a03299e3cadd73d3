/*
 * Checks how a plugin manifest is parsed and how the command that checks a published one reports
 * on it. The parsing tests vary a small valid document and look at the failure code, the releases
 * and the profile link. The command tests write a signed manifest into a temporary folder, run the
 * check on it and compare both the exit status and the printed text. One test goes through the
 * program's own option table instead, where the test key is not the one expected.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>

#include "Kettlemoor/Updates/Plugins/PluginCheckCommand.hpp"
#include "Kettlemoor/Updates/Plugins/PluginManifest.hpp"
#include "Kettlemoor/Updates/Release/ManifestTestSupport.hpp"

using namespace kettlemoor;
using nlohmann::json;
using plugins::PluginID;

namespace {

// The smallest valid document used here, with an empty plugin list. Tests change one part of it,
// so a refusal can be traced to that part.
json document(json plugins = json::array()) {
    return {{"serial", 3}, {"instagram", {{"handle", "bramblewick"}}}, {"plugins", std::move(plugins)}};
}

// Returns nullopt when the text parses. Only PluginCheck::Failure is caught, so an exception of
// another type escapes and fails the test.
std::optional<PluginCheck::Failure::Code> parseFailure(const std::string& text) {
    try {
        PluginCheck::parse(text);
    } catch (const PluginCheck::Failure& failure) {
        return failure.code();
    }
    return std::nullopt;
}

}  // namespace

TEST(PluginManifestParse, RefusesABrokenDocument) {
    // Replaces or adds one top-level value and leaves the rest valid.
    const auto with = [](const char* key, json value) {
        auto d = document();
        d[key] = std::move(value);
        return d.dump();
    };
    const auto handle = [](json value) {
        auto d = document();
        d["instagram"]["handle"] = std::move(value);
        return d.dump();
    };
    auto noPlugins = document();
    noPlugins.erase("plugins");
    struct Case {
        const char* what;
        std::string text;
        bool valid;
    };
    // Valid and broken cases sit on both sides of each limit: serial 0 against -1, and a handle of
    // 30 letters against 31. An absent or null plugin list is accepted, but one of the wrong type
    // is not. The handle ending in a line break shows that the whole text has to match, not just
    // its start.
    const Case cases[] = {
        {"good", document().dump(), true},
        {"plugins absent", noPlugins.dump(), true},
        {"plugins null", with("plugins", nullptr), true},
        {"serial 0", with("serial", 0), true},
        {"handle of 30", handle(std::string(30, 'a')), true},
        {"handle with dot and underscore", handle("a.b_c9"), true},
        {"plugins an object", with("plugins", json::object()), false},
        {"serial -1", with("serial", -1), false},
        {"serial as text", with("serial", "3"), false},
        {"handle of 31", handle(std::string(31, 'a')), false},
        {"empty handle", handle(""), false},
        {"handle with a hyphen", handle("bramble-wick"), false},
        {"handle with a newline", handle("bramblewick\n"), false},
        {"handle a number", handle(7), false},
        {"instagram missing", json{{"serial", 1}}.dump(), false},
        {"not an object", "[]", false},
        {"not JSON", "{\"serial\": 1", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseFailure(c.text), c.valid ? std::nullopt : std::optional(PluginCheck::Failure::badManifest))
            << c.what;
    }
}

// A broken entry is skipped without failing the document and without taking its plugin's place:
// office fails with "2026-1-04" and is then read from "2026-12-04". After a good entry later ones
// are ignored, so wardrobe keeps the sixth. Cursor is dropped because it is not weekly, and flying
// because it is unknown.
TEST(PluginManifestParse, KeepsTheFirstWellFormedEntryOfEachWeeklyPlugin) {
    const auto manifest = PluginCheck::parse(document({
                                                          7,
                                                          {{"id", "nearby"}},
                                                          {{"id", "cursor"}, {"release", "2026-01-01"}},
                                                          {{"id", "flying"}, {"release", "2026-01-01"}},
                                                          {{"id", "wardrobe"}, {"release", "2026-11-06"},
                                                           {"post", "https://www.instagram.com/p/first/"}},
                                                          {{"id", "wardrobe"}, {"release", "2026-11-07"}},
                                                          {{"id", "office"}, {"release", "2026-1-04"}},
                                                          {{"id", "office"}, {"release", "2026-12-04"}},
                                                          {{"id", "netPlay"}, {"release", "2026-13-40"}},
                                                          {{"id", "nearby"}, {"release", "2026-11-13"}, {"post", 5}},
                                                          {{"id", "remoteHelp"}, {"release", "2026-12-11"},
                                                           {"post", "http://instagram.com/p/x/"}},
                                                      })
                                                 .dump());
    // Nearby is missing because one entry has no release and the other has a number as its post. A
    // post that is text but not an accepted link costs only the link, so remoteHelp stays.
    // NetPlay's "2026-13-40" shows that a day is checked for its shape, not against the calendar.
    const std::map<PluginID, PluginRelease> expected{
        {PluginID::wardrobe, {"2026-11-06", "https://www.instagram.com/p/first/"}},
        {PluginID::office, {"2026-12-04", std::nullopt}},
        {PluginID::netPlay, {"2026-13-40", std::nullopt}},
        {PluginID::remoteHelp, {"2026-12-11", std::nullopt}},
    };
    EXPECT_EQ(manifest.releases, expected);
    // The document gives no url, so the profile link is built from the handle.
    EXPECT_EQ(manifest.profile, "https://www.instagram.com/bramblewick/");
}

TEST(PluginManifestParse, LinksMustBePlainHttpsOnTheSocialNetwork) {
    struct Case {
        const char* url;
        bool kept;
    };
    // The host is compared without regard to case, but an accepted link keeps its spelling. A
    // port, a user name, another subdomain or plain http is enough to refuse it.
    const Case cases[] = {
        {"https://www.instagram.com/bramblewick/", true},
        {"https://instagram.com/p/abc", true},
        {"https://WWW.Instagram.com/p/abc", true},
        {"http://instagram.com/p/abc", false},
        {"https://instagram.com:443/p/abc", false},
        {"https://me@instagram.com/p/abc", false},
        {"https://m.instagram.com/p/abc", false},
        {"https://other.example/p/abc", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PluginCheck::instagram(std::string(c.url)), c.kept ? std::optional<std::string>(c.url) : std::nullopt)
            << c.url;
        auto d = document();
        // The same link is tried as the profile address. A refused one does not fail the document:
        // the profile falls back to the link made from the handle.
        d["instagram"]["url"] = c.url;
        EXPECT_EQ(PluginCheck::parse(d.dump()).profile,
                  c.kept ? std::string(c.url) : "https://www.instagram.com/bramblewick/")
            << c.url;
    }
    EXPECT_EQ(PluginCheck::instagram(std::nullopt), std::nullopt);
}

// From 30 October to 11 December is 42 days, which gives seven Fridays with both ends counted.
TEST(PluginManifest, TheBundledManifestHoldsTheSevenFridays) {
    const auto& bundled = PluginManifest::bundled();
    EXPECT_EQ(bundled.serial, 1);
    ASSERT_EQ(bundled.releases.size(), 7u);
    EXPECT_EQ(bundled.releases.at(PluginID::playMoves), (PluginRelease{"2026-10-30", std::nullopt}));
    EXPECT_EQ(bundled.releases.at(PluginID::remoteHelp), (PluginRelease{"2026-12-11", std::nullopt}));
}

// GoogleTest builds a new fixture for each test, so each starts with an empty folder and its own
// key.
class PluginCheckMode : public testing::Test {
protected:
    // Checks against the fixture's own public key, so whatever publish wrote passes the signature
    // test.
    std::pair<int, std::string> check() const {
        std::ostringstream out;
        const int status = PluginCheck::runCheck(folder_.path(), updatetest::rawPublicKey(key_), out);
        return {status, out.str()};
    }
    // Writes both plugins.json and its .sig file, replacing earlier ones. A test that wants a bad
    // signature file has to write it after this call.
    void publish(const std::string& manifest) const { updatetest::writeSigned(folder_, key_, "plugins.json", manifest); }

    updatetest::TemporaryFolder folder_;
    updatetest::SigningKey key_;
};

TEST_F(PluginCheckMode, ReportsEveryWeeklyPlugin) {
    publish(document({{{"id", "wardrobe"}, {"release", "2026-11-06"}, {"post", "https://www.instagram.com/p/w/"}}}).dump());
    // A weekly plugin absent from the document is still listed, as not in the list, and the status
    // stays 0.
    EXPECT_EQ(check(), std::pair(0, std::string("서명 확인됨 · serial 3 · 인스타 @bramblewick\n"
                                                "  playMoves: 목록에 없음\n"
                                                "  wardrobe: 2026-11-06 · 게시물 https://www.instagram.com/p/w/\n"
                                                "  nearby: 목록에 없음\n"
                                                "  netPlay: 목록에 없음\n"
                                                "  walkieTalkie: 목록에 없음\n"
                                                "  office: 목록에 없음\n"
                                                "  remoteHelp: 목록에 없음\n")));
}

TEST_F(PluginCheckMode, TheBundledDocumentPublishedUnchangedListsSevenDays) {
    // A null post and an absent one are reported alike: playMoves has the first, remoteHelp the
    // second.
    publish(R"({"serial": 1, "instagram": {"handle": "bramblewick"}, "plugins": [
        {"id": "playMoves", "release": "2026-10-30", "post": null}, {"id": "wardrobe", "release": "2026-11-06"},
        {"id": "nearby", "release": "2026-11-13"}, {"id": "netPlay", "release": "2026-11-20"},
        {"id": "walkieTalkie", "release": "2026-11-27"}, {"id": "office", "release": "2026-12-04"},
        {"id": "remoteHelp", "release": "2026-12-11"}]})");
    const auto [status, output] = check();
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(output.starts_with("서명 확인됨 · serial 1 · 인스타 @bramblewick\n  playMoves: 2026-10-30 · 게시물 없음\n"))
        << output;
    EXPECT_TRUE(output.ends_with("  remoteHelp: 2026-12-11 · 게시물 없음\n")) << output;
}

TEST_F(PluginCheckMode, RefusesOversizedFilesFromAFolder) {
    const auto padded = [](std::size_t size) {
        std::string text = document().dump();
        // The spaces go in before the closing brace, where JSON ignores them, so the document
        // stays valid at the chosen size. That size must not be less than the unpadded text, or
        // the unsigned subtraction would wrap around.
        text.insert(text.size() - 1, std::string(size - text.size(), ' '));
        return text;
    };
    // The limit is inclusive: 32,768 bytes pass and one more is refused, although both files are
    // correctly signed.
    publish(padded(32'768));
    EXPECT_EQ(check().first, 0);
    publish(padded(32'769));
    EXPECT_EQ(check(), std::pair(1, "실패: " + (folder_.path() / "plugins.json").string() +
                                        " 파일이 너무 커요. 32768바이트까지만 받아요.\n"));
    // Puts an acceptable manifest back, so the signature file, one byte over its limit of 256, is
    // all that is left to refuse.
    publish(document().dump());
    folder_.write("plugins.json.sig", std::string(257, ' '));
    EXPECT_EQ(check(), std::pair(1, "실패: " + (folder_.path() / "plugins.json.sig").string() +
                                        " 파일이 너무 커요. 256바이트까지만 받아요.\n"));
}

TEST_F(PluginCheckMode, TheRowNamesTheFileAndWhatIsWrong) {
    // Goes through the option's row in the mode table, which is given only the folder and not the
    // test key. A manifest signed with that key therefore fails here.
    const auto run = [&] { return updatetest::runCheckRow("--check-plugins", folder_.path()); };
    const std::string manifest = (folder_.path() / "plugins.json").string();
    const std::string signature = manifest + ".sig";
    publish(document().dump());
    EXPECT_EQ(run(), std::pair(1, "실패: " + manifest + " 파일의 서명이 맞지 않아요. 브램블윅이 서명한 그대로의 파일이 "
                                                       "아니에요(서명 파일: " + signature + ").\n"))
        << "signed with the test key";
    // The signature goes first, so that its own message is seen. Once both files are gone, the
    // manifest is the one named.
    std::filesystem::remove(signature);
    EXPECT_EQ(run(), std::pair(1, "실패: " + signature + " 파일을 읽지 못했어요. 파일이 없거나 읽을 수 없어요.\n"));
    std::filesystem::remove(manifest);
    EXPECT_EQ(run(), std::pair(1, "실패: " + manifest + " 파일을 읽지 못했어요. 파일이 없거나 읽을 수 없어요.\n"));
}
