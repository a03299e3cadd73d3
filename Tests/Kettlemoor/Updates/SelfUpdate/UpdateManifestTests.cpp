#include <gtest/gtest.h>

#include "Platform/Crypto/SelfUpdateCrypto.hpp"
#include "Kettlemoor/Updates/SelfUpdate/SelfUpdateManifest.hpp"
#include "UpdateTestSupport.hpp"

using namespace kettlemoor;

TEST(UpdateManifest, ParseNeedsAnIntegerBuildAndATextDigest) {
    struct Case { const char* json; std::optional<UpdateManifest> expected; };
    const Case cases[] = {
        {R"({"build": 7, "sha256": "ab"})", UpdateManifest{7, "ab"}},
        {R"({"build": -3, "sha256": "ab", "notes": [1, 2]})", UpdateManifest{-3, "ab"}},
        {R"({"build": 7})", std::nullopt},
        {R"({"sha256": "ab"})", std::nullopt},
        {R"({"build": "7", "sha256": "ab"})", std::nullopt},
        {R"({"build": 7.5, "sha256": "ab"})", std::nullopt},
        {R"({"build": true, "sha256": "ab"})", std::nullopt},
        {R"({"build": 7, "sha256": 12})", std::nullopt},
        {R"({"build": 18446744073709551615, "sha256": "ab"})", std::nullopt},
        {R"([7, "ab"])", std::nullopt},
        {R"({"build": 7, "sha256": "ab")", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(UpdateManifest::parse(c.json), c.expected) << c.json;
}

TEST(UpdateManifest, VerifiedNeedsTheMakersSignatureOverTheExactBytes) {
    const updatetest::SigningKey maker, stranger;
    const std::string json = R"({"build": 9, "sha256": "00"})";
    const std::string good = maker.sign(json);
    const std::string half = good.substr(0, 40) + "\n" + good.substr(40);
    struct Case { std::string name, json, signature, key; bool accepted; };
    const Case cases[] = {
        {"as served", json, good, maker.publicKeyBase64(), true},
        {"white space around it", json, "  " + good + "\r\n\n", maker.publicKeyBase64(), true},
        {"line break inside", json, half, maker.publicKeyBase64(), false},
        {"another key", json, good, stranger.publicKeyBase64(), false},
        {"bytes changed after signing", R"({"build": 9, "sha256": "00" })", good, maker.publicKeyBase64(), false},
        {"not Base64", json, "not a signature", maker.publicKeyBase64(), false},
        {"not UTF-8", json, "\xff\xfe", maker.publicKeyBase64(), false},
        {"broken key", json, good, "AAAA", false},
        {"signed but unusable", R"({"build": 9})", maker.sign(R"({"build": 9})"), maker.publicKeyBase64(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UpdateManifest::verified(c.json, c.signature, c.key).has_value(), c.accepted) << c.name;
    }
}

TEST(UpdateManifest, DigestIsComparedWithoutRegardToCase) {
    const std::string archive = "abc";
    const std::string lower = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    std::string upper = lower;
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(updatecrypto::sha256Hex(archive), lower);
    EXPECT_TRUE((UpdateManifest{1, upper}.matches(archive)));
    EXPECT_FALSE((UpdateManifest{1, lower}.matches("abd")));
}

TEST(UpdateCrypto, Base64AcceptsOnlyTheCanonicalPaddedForm) {
    struct Case { const char* text; std::optional<std::string> bytes; };
    const Case cases[] = {
        {"", std::string()},
        {"Zg==", std::string("f")},
        {"Zm8=", std::string("fo")},
        {"Zm9v", std::string("foo")},
        {"+/8=", std::string("\xfb\xff")},
        {"+/+/", std::string("\xfb\xff\xbf")},
        {"Zg", std::nullopt},        // padding missing
        {"Zh==", std::nullopt},      // stray bits
        {"Zm9v\n", std::nullopt},
        {"Zm 9", std::nullopt},
        {"Zg=a", std::nullopt},
        {"Z=g=", std::nullopt},
        {"Z===", std::nullopt},
        {"-_8=", std::nullopt},      // the URL alphabet
        {"Zg==Zg==", std::nullopt},  // padding in the middle
    };
    for (const auto& c : cases) {
        EXPECT_EQ(updatecrypto::decodeBase64(c.text), c.bytes) << c.text;
        if (c.bytes) {
            EXPECT_EQ(updatecrypto::encodeBase64(*c.bytes), c.text) << "encoding " << c.text;
        }
    }
}
