#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Updates/Sponsors/SponsorCheck.hpp"
#include "Kettlemoor/Updates/Release/ManifestTestSupport.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Kettlemoor/Updates/Seasons/SeasonSponsorTestSupport.hpp"

namespace kettlemoor {
namespace {

using nlohmann::json;
using SponsorCheck::Failure;

json card(const std::string& id) {
    return {{"id", id},
            {"emoji", "🍵"},
            {"color", "#5AAEF5"},
            {"url", "https://tea.example/cup?x=1"},
            {"title", {{"ko", "차 한 잔"}, {"en", "A cup of tea"}}},
            {"pitch", {{"ko", "쉬어 가요"}, {"en", "Take a break"}}},
            {"cta", {{"ko", "보기"}, {"en", "Open"}}}};
}

json sponsorDocument(json cards = json::array({card("tea")})) {
    return {{"serial", 4}, {"enabled", true}, {"hosts", {"tea.example", "Shop.Example"}}, {"cards", std::move(cards)}};
}

using manifesttest::failureOf;
using manifesttest::repeated;

using Edit = std::function<void(json&)>;

TEST(SponsorCheck, ParseRefusesABadTopLevel) {
    const std::pair<const char*, Edit> cases[] = {
        {"negative serial", [](json& d) { d["serial"] = -1; }},
        {"serial missing", [](json& d) { d.erase("serial"); }},
        {"enabled missing", [](json& d) { d.erase("enabled"); }},
        {"enabled as 1", [](json& d) { d["enabled"] = 1; }},
        {"21 hosts", [](json& d) { d["hosts"] = std::vector<std::string>(21, "tea.example"); }},
        {"a host that is no text", [](json& d) { d["hosts"] = {"tea.example", 5}; }},
        {"cards not an array", [](json& d) { d["cards"] = card("tea"); }},
        {"maxPerDay as text", [](json& d) { d["maxPerDay"] = "2"; }},
        {"minHoursBetween as text", [](json& d) { d["minHoursBetween"] = "3"; }},
    };
    for (const auto& [name, edit] : cases) {
        auto document = sponsorDocument();
        edit(document);
        EXPECT_EQ(failureOf([&] { SponsorCheck::parse(document.dump()); }), Failure::badManifest) << name;
    }
    for (const char* text : {"", "[]", "not json", R"({"serial": 1, "enabled": true, "minHoursBetween": 1e999})"}) {
        EXPECT_EQ(failureOf([&] { SponsorCheck::parse(text); }), Failure::badManifest) << text;
    }
}

TEST(SponsorCheck, ParseFillsDefaultsAndClamps) {
    struct Case {
        const char* name;
        Edit edit;
        int maxPerDay;
        double minHoursBetween;
    };
    const Case cases[] = {
        {"absent", [](json&) {}, 2, 3},
        {"null counts as absent", [](json& d) { d["maxPerDay"] = nullptr, d["minHoursBetween"] = nullptr; }, 2, 3},
        {"above the range", [](json& d) { d["maxPerDay"] = 5, d["minHoursBetween"] = 500; }, 2, 168},
        {"below the range", [](json& d) { d["maxPerDay"] = -1, d["minHoursBetween"] = 0.5; }, 0, 1},
        {"inside", [](json& d) { d["maxPerDay"] = 1, d["minHoursBetween"] = 2.5; }, 1, 2.5},
    };
    for (const auto& c : cases) {
        auto document = sponsorDocument();
        c.edit(document);
        const auto manifest = SponsorCheck::parse(document.dump()).manifest;
        EXPECT_EQ(manifest.maxPerDay, c.maxPerDay) << c.name;
        EXPECT_EQ(manifest.minHoursBetween, c.minHoursBetween) << c.name;
    }
    auto bare = sponsorDocument();
    bare.erase("hosts"), bare.erase("cards");
    const auto parsed = SponsorCheck::parse(bare.dump());
    EXPECT_TRUE(parsed.manifest.hosts.empty() && parsed.manifest.cards.empty());
    EXPECT_EQ(parsed.rejected, 0);
    EXPECT_EQ(SponsorCheck::parse(sponsorDocument().dump()).manifest.hosts,
              (std::vector<std::string>{"tea.example", "shop.example"}));
}

TEST(SponsorCheck, ACardIsKeptOnlyWhenEveryFieldPasses) {
    const auto set = [](const char* key, json value) -> Edit { return [=](json& c) { c[key] = value; }; };
    const auto text = [](const char* key, const char* language, std::string value) -> Edit {
        return [=](json& c) { c[key][language] = value; };
    };
    struct Case { const char* name; Edit edit; bool kept; };
    const Case cases[] = {
        {"as given", [](json&) {}, true},
        {"id of 32 letters, digits and hyphens", set("id", "a-1" + std::string(29, 'z')), true},
        {"id with a capital", set("id", "Tea"), false},
        {"id with an underscore", set("id", "green_tea"), false},
        {"empty id", set("id", ""), false},
        {"id of 33", set("id", std::string(33, 'a')), false},
        {"colour in mixed case", set("color", "#aBcDeF"), true},
        {"colour without #", set("color", "5AAEF5"), false},
        {"colour of five digits", set("color", "#5AAEF"), false},
        {"colour of seven digits", set("color", "#5AAEF51"), false},
        {"empty emoji", set("emoji", ""), false},
        {"five emoji", set("emoji", "🍵🍵🍵🍵🍵"), false},
        {"a family of several code points is one", set("emoji", "👨‍👩‍👧‍👦🇰🇷🍵☕"), true},
        {"Korean title of 40", text("title", "ko", repeated("차", 40)), true},
        {"Korean title of 41", text("title", "ko", repeated("차", 41)), false},
        {"pitch of 120 with spaces around", text("pitch", "en", " " + std::string(118, 'p') + " "), true},
        {"pitch of 121 counting its spaces", text("pitch", "en", " " + std::string(119, 'p') + " "), false},
        {"cta of spaces only", text("cta", "ko", "   "), false},
        {"cta of 16", text("cta", "en", std::string(16, 'c')), true},
        {"cta of 17", text("cta", "en", std::string(17, 'c')), false},
        {"paid", set("paid", true), true},
        {"paid as text", set("paid", "yes"), false},
        {"title without en", [](json& c) { c["title"].erase("en"); }, false},
        {"url missing", [](json& c) { c.erase("url"); }, false},
        {"plain http", set("url", "http://tea.example/"), false},
        {"url on a host listed in capitals", set("url", "https://shop.example/"), true},
        {"url on a host not listed", set("url", "https://coffee.example/"), false},
    };
    for (const auto& c : cases) {
        auto element = card("tea");
        c.edit(element);
        const auto parsed = SponsorCheck::parse(sponsorDocument(json::array({element})).dump());
        EXPECT_EQ(parsed.manifest.cards.size(), c.kept ? 1u : 0u) << c.name;
        EXPECT_EQ(parsed.rejected, c.kept ? 0 : 1) << c.name;
    }
}

TEST(SponsorCheck, AllowedLinksAreHttpsOnAListedHostWithoutPortOrUser) {
    const SponsorCheck::Hosts hosts{"tea.example"};
    const std::pair<const char*, bool> cases[] = {
        {"https://tea.example/cup?x=1#top", true},
        {"https://TEA.Example/cup", true},
        {"https://tea.example", true},
        {"http://tea.example/", false},
        {"HTTPS://tea.example/", false},
        {"https://tea.example:443/", false},
        {"https://guest@tea.example/", false},
        {"https://guest:secret@tea.example/", false},
        {"https://cups.tea.example/", false},
        {"https://tea.example.evil/", false},
        {"https:///cup", false},
        {"https://tea.example/a cup", false},
        {"https://tea.example/%zz", false},
        {"tea.example/cup", false},
        {"", false},
    };
    for (const auto& [url, allowed] : cases) {
        EXPECT_EQ(SponsorCheck::allowed(url, hosts).has_value(), allowed) << url;
    }
    EXPECT_EQ(SponsorCheck::allowed("https://TEA.example/Cup", hosts), "https://TEA.example/Cup");
}

TEST(SponsorCheck, CardsAreKeptInOrderFirstValidIdWinsAndTwentyAtMost) {
    auto broken = card("tea");
    broken["color"] = "blue";
    auto second = card("tea");
    second["emoji"] = "☕";
    const auto kept = SponsorCheck::parse(
        sponsorDocument(json::array({7, broken, card("mint"), second, json::object(), card("mint")})).dump());
    ASSERT_EQ(kept.manifest.cards.size(), 2u);
    EXPECT_EQ(kept.manifest.cards[0].id, "mint");
    EXPECT_EQ(kept.manifest.cards[1].emoji, "☕");
    EXPECT_EQ(kept.rejected, 4);

    json many = json::array();
    for (int i = 0; i < 25; ++i) many.push_back(card("card-" + std::to_string(i)));
    const auto capped = SponsorCheck::parse(sponsorDocument(many).dump());
    ASSERT_EQ(capped.manifest.cards.size(), 20u);
    EXPECT_EQ(capped.manifest.cards.back().id, "card-19");
    EXPECT_EQ(capped.rejected, 5);
}

TEST(SponsorCheck, TheBuiltInManifestKeepsAllItsCards) {
    const auto& bundled = SponsorManifest::bundled();
    EXPECT_EQ(bundled.serial, 1);
    EXPECT_TRUE(bundled.enabled);
    EXPECT_EQ(bundled.maxPerDay, 2);
    EXPECT_EQ(bundled.minHoursBetween, 3);
    EXPECT_EQ(bundled.hosts.size(), 6u);
    EXPECT_EQ(bundled.cards.size(), 6u);
    EXPECT_FALSE(bundled.fetchedAt);
    EXPECT_TRUE(std::none_of(bundled.cards.begin(), bundled.cards.end(), [](const SponsorCard& c) { return c.paid; }));
}

class SignedSponsors : public testing::Test {
protected:
    updatetest::SigningKey maker;
    updatetest::SigningKey stranger;
    std::string key = manifesttest::rawPublicKey(maker);

    static std::string document(std::int64_t serial, bool enabled = true) {
        auto d = sponsorDocument(json::array({card("tea"), card("mint"), card("Bad")}));
        d["serial"] = serial, d["enabled"] = enabled;
        return d.dump(2);
    }
};

TEST_F(SignedSponsors, VerifyChecksTheSizeThenTheSignatureThenTheFormat) {
    const auto good = document(4);
    const auto atLimit = std::string(good).append(65'536 - good.size(), '\n');
    const auto overLimit = atLimit + " ";
    const std::string broken = R"({"serial": -4, "enabled": true})";
    struct Case {
        const char* name;
        std::string bytes;
        std::string signature;
        std::optional<Failure> failure;
    };
    const Case cases[] = {
        {"valid", good, maker.sign(good), std::nullopt},
        {"signature with a trailing newline", good, maker.sign(good) + "\n", std::nullopt},
        {"exactly 65,536 bytes", atLimit, maker.sign(atLimit), std::nullopt},
        {"65,537 bytes", overLimit, maker.sign(overLimit), Failure::tooBig},
        {"another key", good, stranger.sign(good), Failure::badSignature},
        {"altered after signing", good + " ", maker.sign(good), Failure::badSignature},
        {"not base64", good, "****", Failure::badSignature},
        {"bad document, bad signature", broken, stranger.sign(broken), Failure::badSignature},
        {"signed but invalid", broken, maker.sign(broken), Failure::badManifest},
    };
    for (const auto& c : cases) {
        if (c.failure) {
            EXPECT_EQ(failureOf([&] { SponsorCheck::verify(c.bytes, c.signature, key); }), *c.failure) << c.name;
        } else {
            EXPECT_NO_THROW(SponsorCheck::verify(c.bytes, c.signature, key)) << c.name;
        }
    }
}

TEST_F(SignedSponsors, LoadUsesAVerifiedCopyThatIsNotOlderThanTheFallback) {
    auto fallback = SponsorManifest::bundled();
    fallback.serial = 4;
    const auto older = document(3), same = document(4);
    struct Case {
        const char* name;
        std::optional<std::string> manifest;
        std::optional<std::string> signature;
        bool usesStored;
    };
    const Case cases[] = {
        {"nothing stored", std::nullopt, std::nullopt, false},
        {"no signature", same, std::nullopt, false},
        {"same serial", same, maker.sign(same), true},
        {"lower serial", older, maker.sign(older), false},
        {"altered in the store", same + "\n", maker.sign(same), false},
        {"too big", std::string(same).append(65'537 - same.size(), ' '),
         maker.sign(std::string(same).append(65'537 - same.size(), ' ')), false},
    };
    for (const auto& c : cases) {
        platform::MemorySettingsStore store;
        if (c.manifest) store.set("sponsor.manifest", manifesttest::data(*c.manifest));
        if (c.signature) store.set("sponsor.manifestSig", manifesttest::data(*c.signature));
        const auto manifest = SponsorManifest::load(store, key, fallback);
        EXPECT_EQ(manifest.cards.size(), c.usesStored ? 2u : fallback.cards.size()) << c.name;
        EXPECT_EQ(manifest == fallback, !c.usesStored) << c.name;
    }
}

TEST_F(SignedSponsors, LoadTakesTheFetchDateWhenItIsADate) {
    const auto same = document(1);
    const std::pair<platform::SettingsValue, bool> cases[] = {
        {platform::SettingsValue::Date{1'800'000'000}, true}, {platform::SettingsValue(1'800'000'000.0), false}};
    for (const auto& [stored, isDate] : cases) {
        platform::MemorySettingsStore store;
        store.set("sponsor.manifest", manifesttest::data(same));
        store.set("sponsor.manifestSig", manifesttest::data(maker.sign(same)));
        store.set("sponsor.fetchedAt", stored);
        const auto manifest = SponsorManifest::load(store, key, SponsorManifest::bundled());
        EXPECT_EQ(manifest.fetchedAt.has_value(), isDate);
        if (isDate) {
            EXPECT_EQ(manifest.fetchedAt->secondsSince1970, 1'800'000'000);
        }
    }
}

TEST_F(SignedSponsors, CheckModePrintsTheVerifiedManifest) {
    struct Case {
        const char* name;
        std::string manifest;
        const char* lines;
    };
    auto empty = sponsorDocument(json::array());
    empty["minHoursBetween"] = 2.5, empty["maxPerDay"] = 1;
    const Case cases[] = {
        {"switched on", document(4),
         "서명 확인됨 · serial 4 · 켜짐 · 하루 2번 · 3.0시간 간격\n"
         "카드 2개: tea, mint · 버린 카드 1개\n"},
        {"kill switch", document(5, false),
         "서명 확인됨 · serial 5 · 꺼짐(킬 스위치) · 하루 2번 · 3.0시간 간격\n"
         "카드 2개: tea, mint · 버린 카드 1개\n"},
        {"no cards", empty.dump(),
         "서명 확인됨 · serial 4 · 켜짐 · 하루 1번 · 2.5시간 간격\n"
         "카드 0개:  · 버린 카드 0개\n"},
    };
    for (const auto& c : cases) {
        const auto signature = maker.sign(c.manifest);
        const manifesttest::ManifestFolder folder("sponsors.json", c.manifest, &signature);
        std::ostringstream out;
        EXPECT_EQ(SponsorCheck::runCLI(folder.path(), out, key), 0) << c.name;
        EXPECT_EQ(out.str(), c.lines) << c.name;
    }
}

// A failure names the file at fault and what is wrong with it, in words.
TEST_F(SignedSponsors, CheckModeNamesTheFileAndWhatIsWrong) {
    const auto good = document(4);
    const auto big = std::string(good).append(65'537 - good.size(), ' ');
    const auto bigSignature = maker.sign(big), strangers = stranger.sign(good);
    const struct {
        const char* name;
        std::string manifest;
        const std::string* signature;
        const char* file;
        const char* words;
    } cases[] = {
        {"no signature file", good, nullptr, "sponsors.json.sig", " 파일을 읽지 못했어요. 파일이 없거나 읽을 수 없어요."},
        {"65,537 bytes", big, &bigSignature, "sponsors.json", " 파일이 너무 커요. 65536바이트까지만 받아요."},
        {"another key", good, &strangers, "sponsors.json", " 파일의 서명이 맞지 않아요. "},
    };
    for (const auto& c : cases) {
        const manifesttest::ManifestFolder folder("sponsors.json", c.manifest, c.signature);
        std::ostringstream out;
        EXPECT_EQ(SponsorCheck::runCLI(folder.path(), out, key), 1) << c.name;
        const std::string line = "실패: " + (folder.path() / c.file).string() + c.words;
        EXPECT_TRUE(out.str().starts_with(line) && out.str().ends_with("\n")) << c.name << ": " << out.str();
    }
    const UpdateCheck::TransportOverride network(
        [](const UpdateCheck::Request&) -> std::string { throw UpdateError(UpdateError::badHost); });
    std::ostringstream out;
    EXPECT_EQ(SponsorCheck::runCLI(std::nullopt, out, key), 1);
    EXPECT_EQ(out.str(),
              "실패: https://updates.bramblewick.app/sponsors.json 파일이나 그 서명 파일을 받지 못했어요. 업데이트 주소가 "
              "브램블윅 사이트가 아니에요.\n");
}

// The row itself, with the program's own key: a test key's signature must not pass.
TEST_F(SignedSponsors, TheOptionRowChecksWithTheBuiltInKey) {
    const auto good = document(4);
    const auto signature = maker.sign(good);
    const manifesttest::ManifestFolder signedByTest("sponsors.json", good, &signature);
    const manifesttest::ManifestFolder unsignedFolder("sponsors.json", good, nullptr);
    const std::pair<const manifesttest::ManifestFolder*, const char*> cases[] = {
        {&signedByTest, "sponsors.json 파일의 서명이 맞지 않아요. "},
        {&unsignedFolder, "sponsors.json.sig 파일을 읽지 못했어요. "}};
    for (const auto& [folder, words] : cases) {
        const auto [status, output] = updatetest::runCheckRow("--check-sponsors", folder->path());
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(output.starts_with("실패: " + folder->path().string() + "/" + words)) << output;
    }
}

}  // namespace
}  // namespace kettlemoor
