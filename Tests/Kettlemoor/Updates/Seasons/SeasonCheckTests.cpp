/*
 * Follows a season manifest from its bytes to its use: parsing with its refusals and clamps, the
 * catalogue of ids, the signature check, loading from the store, and the check mode with its
 * printed lines. Most cases start from the valid document of seasonDocument() and change one or
 * two things, so a failing case points at one rule. The signed cases verify with one key pair and
 * use a second one for signatures that have to be refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Updates/Seasons/SeasonCatalog.hpp"
#include "Kettlemoor/Updates/Seasons/SeasonCheck.hpp"
#include "Kettlemoor/Updates/Release/ManifestTestSupport.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "SeasonSponsorTestSupport.hpp"

namespace kettlemoor {
namespace {

using nlohmann::json;
using SeasonCheck::Failure;

// A valid season with its numbers inside all the limits, so parsing returns them unchanged and a
// different result can come only from the edit. Returned by value, so each case alters its own
// copy.
json seasonDocument() {
    return json::parse(R"({
      "serial": 3,
      "season": {
        "id": "spring-2027",
        "title": {"ko": "봄맞이", "en": "Spring"},
        "starts": "2027-03-01", "ends": "2027-03-31",
        "cells": 6,
        "items": ["s-bell", "t-snowball", "chair-bean"],
        "coins": 5, "refund": 12,
        "freePerDay": 1, "ticketPrice": 30, "buyPerDay": 2, "sponsorTickets": 2
      }
    })");
}

// The order matters: the first 12 are the built-in season's items in its own order, and the first
// five are what a board of 5 cells keeps.
const std::vector<std::string> allKnown = {
    "s-earmuffs", "s-snowcap", "s-antlers", "s-starglasses", "s-checkscarf", "s-bell", "s-shirt-snow", "s-shirt-pine",
    "s-shirt-berry", "bubble-snow", "bubble-pine", "bubble-berry", "t-snowball", "t-pinecone", "chair-sofa", "chair-bean"};

using manifesttest::failureOf;

// The syllable is one character but three bytes in UTF-8, so it shows that titles are measured in
// characters: 24 of them pass although they take 72 bytes.
std::string syllables(int count) { return manifesttest::repeated("눈", count); }

using Edit = std::function<void(json&)>;

// Passing nullptr leaves the key in place with a null value, which is a different case from
// erasing it. Key and value are captured by copy because the edit runs long after the table is
// built.
Edit setSeason(const std::string& key, json value) {
    return [key, value](json& document) { document["season"][key] = value; };
}

TEST(SeasonCheck, ParseRefusesDocumentsThatBreakARule) {
    struct Case { const char* name; Edit edit; };
    // The number of cells is refused outside 4 to 24, whereas prices and counts are clamped in the
    // next test. "chair-wood" has a name in the catalogue but is not one of the seasonal ids, so
    // that list ends up with no item. Ids of 33 characters are refused while 32 pass below, and a
    // title of 25 characters is refused while 24 pass.
    const Case cases[] = {
        {"3 cells", setSeason("cells", 3)},
        {"25 cells", setSeason("cells", 25)},
        {"cells as text", setSeason("cells", "6")},
        {"cells with a fraction", setSeason("cells", 6.5)},
        {"negative serial", [](json& d) { d["serial"] = -1; }},
        {"serial missing", [](json& d) { d.erase("serial"); }},
        {"required key null", setSeason("coins", nullptr)},
        {"items absent", [](json& d) { d["season"].erase("items"); }},
        {"no known item", setSeason("items", {"s-unknown", "chair-wood"})},
        {"empty items", setSeason("items", json::array())},
        {"an item that is no text", setSeason("items", {"s-bell", 7})},
        {"ends before starts", setSeason("ends", "2027-02-28")},
        {"one-digit month", setSeason("starts", "2027-3-01")},
        {"day with a trailing newline", setSeason("ends", "2027-03-31\n")},
        {"title of 25 characters", [](json& d) { d["season"]["title"]["ko"] = syllables(25); }},
        {"English title of spaces", [](json& d) { d["season"]["title"]["en"] = "   \n "; }},
        {"title without en", [](json& d) { d["season"]["title"].erase("en"); }},
        {"id with a capital", setSeason("id", "Spring")},
        {"id with a space", setSeason("id", "spring 27")},
        {"id with an underscore", setSeason("id", "spring_27")},
        {"empty id", setSeason("id", "")},
        {"id of 33", setSeason("id", std::string(33, 'a'))},
        {"season not an object", [](json& d) { d["season"] = json::array(); }},
    };
    for (const auto& c : cases) {
        auto document = seasonDocument();
        c.edit(document);
        EXPECT_EQ(failureOf([&] { SeasonCheck::parse(document.dump()); }), Failure::badManifest) << c.name;
    }
    // Text that is no JSON, or JSON of the wrong shape, has to end in the same failure and not in
    // an exception of the JSON library.
    for (const char* text : {"", "not json", "[1, 2]", R"({"serial": 1})"}) {
        EXPECT_EQ(failureOf([&] { SeasonCheck::parse(text); }), Failure::badManifest) << text;
    }
}

TEST(SeasonCheck, ParseClampsNumbersAndFiltersItems) {
    struct Case {
        const char* name;
        Edit edit;
        std::function<bool(const SeasonManifest&)> holds;
    };
    // The huge coins value is the largest signed 64-bit number; cut to 32 bits before the clamp it
    // would become -1 and miss the upper limit of 50. A whole number written 12.0 is accepted,
    // unlike the 6.5 refused above. 2027-02-30 passes, so a day is not looked up in the calendar,
    // and a season may start and end on the same day. Items are cut to the number of cells: 20
    // cells keep all sixteen, 5 cells the first five.
    const Case cases[] = {
        {"ticket price 0 becomes 1", setSeason("ticketPrice", 0), [](auto& m) { return m.ticketPrice == 1; }},
        {"ticket price 9999 becomes 500", setSeason("ticketPrice", 9999), [](auto& m) { return m.ticketPrice == 500; }},
        {"coins 999 become 50", setSeason("coins", 999), [](auto& m) { return m.coins == 50; }},
        {"refund -3 becomes 0", setSeason("refund", -3), [](auto& m) { return m.refund == 0; }},
        {"free 9 becomes 5", setSeason("freePerDay", 9), [](auto& m) { return m.freePerDay == 5; }},
        {"buy 11 becomes 10", setSeason("buyPerDay", 11), [](auto& m) { return m.buyPerDay == 10; }},
        {"sponsor tickets absent are 1", [](json& d) { d["season"].erase("sponsorTickets"); },
         [](auto& m) { return m.sponsorTickets == 1; }},
        {"sponsor tickets null are 1", setSeason("sponsorTickets", nullptr), [](auto& m) { return m.sponsorTickets == 1; }},
        {"sponsor tickets 3 become 2", setSeason("sponsorTickets", 3), [](auto& m) { return m.sponsorTickets == 2; }},
        {"sponsor tickets -1 become 0", setSeason("sponsorTickets", -1), [](auto& m) { return m.sponsorTickets == 0; }},
        {"a huge number is clamped, not wrapped", setSeason("coins", 9223372036854775807LL),
         [](auto& m) { return m.coins == 50; }},
        {"a whole number written 12.0", setSeason("refund", 12.0), [](auto& m) { return m.refund == 12; }},
        {"4 cells", setSeason("cells", 4), [](auto& m) { return m.cells == 4; }},
        {"24 cells", setSeason("cells", 24), [](auto& m) { return m.cells == 24; }},
        {"one-day season", setSeason("ends", "2027-03-01"), [](auto& m) { return m.ends == "2027-03-01"; }},
        {"a day the calendar lacks", setSeason("starts", "2027-02-30"), [](auto& m) { return m.starts == "2027-02-30"; }},
        {"title of 24 characters", [](json& d) { d["season"]["title"]["en"] = syllables(24); },
         [](auto& m) { return m.title.en == syllables(24); }},
        {"spaces count towards the limit and stay", [](json& d) { d["season"]["title"]["ko"] = " " + syllables(22) + " "; },
         [](auto& m) { return m.title.ko == " " + syllables(22) + " "; }},
        {"id of 32", setSeason("id", std::string(32, '7')), [](auto& m) { return m.id == std::string(32, '7'); }},
        {"unknown and repeated ids dropped in first-seen order",
         setSeason("items", {"t-pinecone", "s-nope", "s-bell", "t-pinecone", "s-bell", "chair-wood"}),
         [](auto& m) { return m.items == std::vector<std::string>{"t-pinecone", "s-bell"}; }},
        {"20 cells keep all sixteen", [](json& d) { d["season"]["cells"] = 20, d["season"]["items"] = allKnown; },
         [](auto& m) { return m.items == allKnown; }},
        {"5 cells keep the first five", [](json& d) { d["season"]["cells"] = 5, d["season"]["items"] = allKnown; },
         [](auto& m) { return m.items == std::vector<std::string>(allKnown.begin(), allKnown.begin() + 5); }},
        {"unknown keys ignored", [](json& d) { d["later"] = {1, 2}; }, [](auto& m) { return m.serial == 3; }},
    };
    for (const auto& c : cases) {
        auto document = seasonDocument();
        c.edit(document);
        // An edit that parse() refuses would otherwise end the whole test; caught here, it is
        // reported by name and the remaining cases still run.
        try {
            EXPECT_TRUE(c.holds(SeasonCheck::parse(document.dump()))) << c.name;
        } catch (const SeasonCheck::Error& error) {
            ADD_FAILURE() << c.name << ": " << error.what();
        }
    }
}

TEST(SeasonCheck, ParseReadsEveryField) {
    const auto season = SeasonCheck::parse(seasonDocument().dump());
    // The sponsor tickets are 2 and not the 1 that an absent key gives, so this also shows that
    // the key is really read.
    const SeasonManifest expected{
        .serial = 3, .id = "spring-2027", .title = {"봄맞이", "Spring"}, .starts = "2027-03-01", .ends = "2027-03-31",
        .cells = 6, .items = {"s-bell", "t-snowball", "chair-bean"}, .coins = 5, .refund = 12, .freePerDay = 1,
        .ticketPrice = 30, .buyPerDay = 2, .sponsorTickets = 2};
    EXPECT_EQ(season, expected);
}

TEST(SeasonCheck, TheBuiltInSeasonParsesWithAllItsItems) {
    const auto& season = SeasonManifest::bundled();
    EXPECT_EQ(season.serial, 1);
    EXPECT_EQ(season.id, "first-snow-2026");
    EXPECT_EQ(season.title, (SeasonText{"첫눈 시즌", "First Snow"}));
    EXPECT_EQ(season.cells, 16);
    // Twelve items on 16 cells leave four cells without an item.
    EXPECT_EQ(season.items, std::vector<std::string>(allKnown.begin(), allKnown.begin() + 12));
    // The season center tests count on these numbers: 8 for a coin cell, 15 for a duplicate, 2
    // free tickets a day, 40 coins a ticket, three bought a day and one from the sponsor.
    EXPECT_EQ(std::tie(season.coins, season.refund, season.freePerDay, season.ticketPrice, season.buyPerDay,
                       season.sponsorTickets),
              std::make_tuple(8, 15, 2, 40, 3, 1));
}

TEST(SeasonCatalog, KnowsTheSixteenSeasonalIdsAndNamesAnyId) {
    // known() is expected in sorted order, which allKnown is not, so a sorted copy is compared.
    const auto known = SeasonCatalog::known();
    EXPECT_EQ(std::vector<std::string>(known.begin(), known.end()),
              [] { auto sorted = allKnown; std::sort(sorted.begin(), sorted.end()); return sorted; }());
    // Names reach further than the seasonal ids, as the wooden chair shows, and an id without a
    // name is returned as it is, so there is always something to display.
    const std::pair<const char*, const char*> names[] = {
        {"s-antlers", "사슴뿔"}, {"bubble-pine", "솔잎 말풍선"}, {"t-pinecone", "솔방울"},
        {"chair-wood", "나무 의자"}, {"no-such-item", "no-such-item"}};
    for (const auto& [id, name] : names) EXPECT_EQ(SeasonCatalog::name(id), name) << id;
    EXPECT_EQ(SeasonCatalog::bubble("bubble-berry")->hex, "#F8CFDC");
    // No choice and an id that is no bubble both give a null pointer, so a caller has to test the
    // result before reading hex.
    EXPECT_EQ(SeasonCatalog::bubble(std::nullopt), nullptr);
    EXPECT_EQ(SeasonCatalog::bubble("s-bell"), nullptr);
}

// Gives each test its own two key pairs. The raw public half of maker is the key handed to the
// checks, so what stranger signs has to be refused.
class SignedSeason : public testing::Test {
protected:
    updatetest::SigningKey maker;
    updatetest::SigningKey stranger;
    std::string key = manifesttest::rawPublicKey(maker);

    // Indented with two spaces, so its bytes differ from seasonDocument().dump() although the
    // content at serial 3 is the same. A case below uses that difference, since a signature covers
    // the bytes.
    std::string document(std::int64_t serial = 3) {
        auto d = seasonDocument();
        d["serial"] = serial;
        return d.dump(2);
    }
};

TEST_F(SignedSeason, VerifyChecksSizesThenSignatureThenFormatThenSerial) {
    const auto good = document();
    // JSON allows spaces after the document, so padding changes the size and nothing else. That
    // separates the size limit, 16384 bytes inclusive, from the other checks.
    const auto padded = [](std::string text, std::size_t size) { return text.append(size - text.size(), ' '); };
    const auto atLimit = padded(good, 16'384);
    const auto overLimit = padded(good, 16'385);
    const std::string broken = R"({"serial": 3})";
    struct Case {
        const char* name;
        std::string bytes;
        std::string signature;
        std::int64_t minSerial;
        std::optional<Failure> failure;
    };
    // The table fixes the order of the checks. The broken document signed by the stranger fails on
    // its signature, so the format is judged only after that holds. The signature of 88 characters
    // is filled up with spaces to 257 bytes and is too big, although surrounding spaces are
    // otherwise ignored, so the size is measured before trimming. Serial 3 passes a minimum of 3
    // and is a rollback against 4.
    const Case cases[] = {
        {"valid", good, maker.sign(good), 0, std::nullopt},
        {"signature file with a newline and spaces", good, "  " + maker.sign(good) + "\n", 0, std::nullopt},
        {"document of exactly the limit", atLimit, maker.sign(atLimit), 0, std::nullopt},
        {"equal serial", good, maker.sign(good), 3, std::nullopt},
        {"document one byte over", overLimit, maker.sign(overLimit), 0, Failure::tooBig},
        {"signature of 257 bytes", good, maker.sign(good) + std::string(257 - 88, ' '), 0, Failure::tooBig},
        {"another key", good, stranger.sign(good), 0, Failure::badSignature},
        {"signed before re-formatting", seasonDocument().dump(), maker.sign(good), 0, Failure::badSignature},
        {"empty signature", good, "", 0, Failure::badSignature},
        {"signature not base64", good, "not base64!", 0, Failure::badSignature},
        {"signature not UTF-8", good, "\xff\xfe", 0, Failure::badSignature},
        {"bad format with a bad signature", broken, stranger.sign(broken), 0, Failure::badSignature},
        {"signed but not a season", broken, maker.sign(broken), 0, Failure::badManifest},
        {"older serial", good, maker.sign(good), 4, Failure::rollback},
    };
    for (const auto& c : cases) {
        if (c.failure) {
            EXPECT_EQ(failureOf([&] { SeasonCheck::verify(c.bytes, c.signature, key, c.minSerial); }), *c.failure)
                << c.name;
        } else {
            EXPECT_NO_THROW(SeasonCheck::verify(c.bytes, c.signature, key, c.minSerial)) << c.name;
        }
    }
    // A public key of the wrong length is reported as a bad signature, with no failure of its own.
    EXPECT_EQ(failureOf([&] { SeasonCheck::verify(good, maker.sign(good), std::string(31, 'k'), 0); }),
              Failure::badSignature);
}

TEST_F(SignedSeason, LoadUsesTheStoredCopyOnlyWhenItVerifiesAndIsNotOlder) {
    const auto& bundled = SeasonManifest::bundled();
    struct Case {
        const char* name;
        std::optional<std::string> manifest;
        std::optional<std::string> signature;
        bool usesStored;
    };
    const auto older = document(0), same = document(1), newer = document(2);
    // The built-in serial 1 is the lowest accepted: a stored 0 falls back to the built-in season,
    // while 1 and 2 are used. The altered copy has only a trailing space added, which still
    // parses, so it is the signature that rules it out.
    const Case cases[] = {
        {"nothing stored", std::nullopt, std::nullopt, false},
        {"no signature stored", same, std::nullopt, false},
        {"serial 0 below the built-in 1", older, maker.sign(older), false},
        {"serial 1 like the built-in", same, maker.sign(same), true},
        {"serial 2", newer, maker.sign(newer), true},
        {"altered in the store", newer + " ", maker.sign(newer), false},
        {"signed by another key", newer, stranger.sign(newer), false},
    };
    for (const auto& c : cases) {
        platform::MemorySettingsStore store;
        if (c.manifest) store.set("season.manifest", manifesttest::data(*c.manifest));
        if (c.signature) store.set("season.manifestSig", manifesttest::data(*c.signature));
        const auto season = SeasonManifest::load(store, bundled, key);
        EXPECT_EQ(season.id, c.usesStored ? "spring-2027" : bundled.id) << c.name;
        // Loading must leave the store alone even when the copy in it is unusable. Each
        // has_value() counts as 0 or 1, so the sum is the number of keys put in above.
        EXPECT_EQ(store.keys().size(), std::size_t(c.manifest.has_value()) + c.signature.has_value()) << c.name;
    }
}

TEST_F(SignedSeason, CheckModePrintsTheVerifiedSeason) {
    const auto good = document(7);
    const auto signature = maker.sign(good);
    const manifesttest::ManifestFolder folder("season.json", good, &signature);
    std::ostringstream out;
    EXPECT_EQ(SeasonCheck::runCLI(folder.path(), out, key), 0);
    // The numbers come from seasonDocument(): 6 cells and 3 items, 5 for a coin cell and 12 for a
    // duplicate, then 1 free ticket, 2 a day at 30 coins and 2 from the sponsor.
    EXPECT_EQ(out.str(),
              "서명 확인됨 · serial 7 · spring-2027 봄맞이 · 2027-03-01~2027-03-31\n"
              "판 6칸 · 아이템 3개(s-bell, t-snowball, chair-bean) · 코인 칸 5 · 중복 12\n"
              "무료 하루 1장 · 코인 30에 하루 2장 · 후원 하루 2장\n");
}

// A failure names the file at fault and what is wrong with it, in words.
TEST_F(SignedSeason, CheckModeNamesTheFileAndWhatIsWrong) {
    const auto good = document();
    const auto signature = maker.sign(good), strangers = stranger.sign(good);
    const auto big = std::string(good).append(16'385 - good.size(), ' ');
    const auto bigSignature = maker.sign(big);
    const std::string broken = R"({"serial": 3})";
    const auto brokenSignature = maker.sign(broken);
    struct Case {
        const char* name;
        std::string manifest;
        // A null pointer means that the folder gets no signature file, which is not the same as an
        // empty one.
        const std::string* signature;
        const char* file;
        const char* words;
    };
    // Only the missing signature names the .sig file. When both files could be read but the
    // signature does not match, the message names the manifest.
    const Case cases[] = {
        {"no signature file", good, nullptr, "season.json.sig", " 파일을 읽지 못했어요. 파일이 없거나 읽을 수 없어요."},
        {"too big", big, &bigSignature, "season.json", " 파일이 너무 커요. 16384바이트까지만 받아요."},
        {"signed by another key", good, &strangers, "season.json", " 파일의 서명이 맞지 않아요. "},
        {"signed but not a season", broken, &brokenSignature, "season.json",
         " 파일은 서명은 맞지만 내용을 읽을 수 없어요. 빠졌거나 잘못된 값이 있어요."},
    };
    for (const auto& c : cases) {
        const manifesttest::ManifestFolder folder("season.json", c.manifest, c.signature);
        std::ostringstream out;
        EXPECT_EQ(SeasonCheck::runCLI(folder.path(), out, key), 1) << c.name;
        const std::string line = "실패: " + (folder.path() / c.file).string() + c.words;
        // Just the start is compared, as a message may go on after these words; the line break at
        // the end shows that the line was finished.
        EXPECT_TRUE(out.str().starts_with(line) && out.str().ends_with("\n")) << c.name << ": " << out.str();
    }
    // With the folder itself missing neither file can be read, and the manifest is the one named.
    std::ostringstream out;
    EXPECT_EQ(SeasonCheck::runCLI(std::filesystem::path("/nonexistent/season"), out, key), 1);
    EXPECT_EQ(out.str(), "실패: /nonexistent/season/season.json 파일을 읽지 못했어요. 파일이 없거나 읽을 수 없어요.\n");
}

// The row itself, with the program's own key: a test key's signature must not pass.
TEST_F(SignedSeason, TheOptionRowChecksWithTheBuiltInKey) {
    const auto good = document();
    const auto signature = maker.sign(good);
    const manifesttest::ManifestFolder signedByTest("season.json", good, &signature);
    const manifesttest::ManifestFolder unsignedFolder("season.json", good, nullptr);
    const std::pair<const manifesttest::ManifestFolder*, const char*> cases[] = {
        {&signedByTest, "season.json 파일의 서명이 맞지 않아요. "},
        {&unsignedFolder, "season.json.sig 파일을 읽지 못했어요. "}};
    for (const auto& [folder, words] : cases) {
        // Only the option and the folder are passed, so the test key cannot take the place of the
        // program's own as it does with runCLI.
        const auto [status, output] = updatetest::runCheckRow("--check-season", folder->path());
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(output.starts_with("실패: " + folder->path().string() + "/" + words)) << output;
    }
}

// Without a folder both files come from the manifest host, each with its own limit.
TEST_F(SignedSeason, CheckModeDownloadsBothFilesWithoutAFolder) {
    const auto good = document();
    const auto signature = maker.sign(good);
    std::mutex mutex;
    std::map<std::string, std::size_t> asked;
    // The lock lets the two downloads ask from different threads at once. An address other than
    // the two expected ones is answered as offline, so a wrong one makes the run fail.
    const UpdateCheck::TransportOverride network([&](const UpdateCheck::Request& request) -> std::string {
        const std::lock_guard lock(mutex);
        asked[request.url] = request.maxBytes;
        if (request.url == SeasonCheck::manifestURL) return good;
        if (request.url == SeasonCheck::signatureURL) return signature;
        throw UpdateError(UpdateError::offline);
    });
    std::ostringstream out;
    EXPECT_EQ(SeasonCheck::runCLI(std::nullopt, out, key), 0);
    EXPECT_TRUE(out.str().starts_with("서명 확인됨 · serial 3 · spring-2027 ")) << out.str();
    // The addresses are written out instead of taken from the constants, so a change to a constant
    // is noticed here. Comparing the whole map also shows that nothing else was asked for, and
    // that the size limits match those of verify().
    EXPECT_EQ(asked, (std::map<std::string, std::size_t>{
                         {"https://updates.bramblewick.app/season.json", 16'384},
                         {"https://updates.bramblewick.app/season.json.sig", 256}}));
}

TEST_F(SignedSeason, CheckModeSaysWhyADownloadFailed) {
    // Both requests fail here, and the message covers either case: it gives the manifest's address
    // and adds "or its signature file", followed by the reason.
    const UpdateCheck::TransportOverride network(
        [](const UpdateCheck::Request&) -> std::string { throw UpdateError(UpdateError::offline); });
    std::ostringstream out;
    EXPECT_EQ(SeasonCheck::runCLI(std::nullopt, out, key), 1);
    EXPECT_EQ(out.str(),
              "실패: https://updates.bramblewick.app/season.json 파일이나 그 서명 파일을 받지 못했어요. 업데이트 서버에 "
              "연결하지 못했어요.\n");
}

}  // namespace
}  // namespace kettlemoor
