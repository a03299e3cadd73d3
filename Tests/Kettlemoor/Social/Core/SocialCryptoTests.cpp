/*
 * Holds the key derivations to fixed bytes and the random values and key agreement to their
 * properties. Derivation tests feed inputs built by sequence into SocialCrypto and compare with
 * digests read by fromHex; where the output is random, the tests check its length, alphabet and
 * difference instead. The tests share only friendKeyBytes, the bytes 0 to 31, and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "Kettlemoor/Social/Core/SocialCrypto.hpp"

using namespace kettlemoor;

namespace {

// The cast wraps past 255, so any start is valid: sequence(0xA0, 32) runs from 0xA0 to 0xBF, and
// sequence(250, 8) would end 255, 0, 1.
Bytes sequence(std::uint8_t from, std::size_t count) {
    Bytes out(count);
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::uint8_t>(from + i);
    return out;
}

// Takes two digits per byte, so "0015d694" gives 00 15 d6 94. A lone last digit is dropped without
// notice, and a pair such as "zz" makes std::stoi throw, which fails the test.
Bytes fromHex(std::string_view hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

// An empty text passes too, because all_of holds on an empty range; callers therefore check the
// length as well.
bool isLowerHex(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

const Bytes friendKeyBytes = sequence(0, 32);

}  // namespace

// Values computed outside the program from the published formulas: a second copy of the program
// must derive the very same bytes, so any change of a label or of a formula breaks them.
TEST(SocialCrypto, DerivationsMatchTheirFormulasByteForByte) {
    EXPECT_EQ(SocialCrypto::tag(friendKeyBytes, "0123456789abcdef"), "0199a49ae3e3");
    EXPECT_EQ(SocialCrypto::tag(friendKeyBytes, "fedcba9876543210"), "0d41e8da30f9");
    EXPECT_EQ(SocialCrypto::pairKey("123456"),
              fromHex("6b3f8a1c1d5f77d1736f45eace11fc8abd5fca61f3e483635ac90b6aa16c9dd3"));
    EXPECT_EQ(SocialCrypto::pairKey("000000"),
              fromHex("68904530ba733aa44f47a99bfe6555e1c0950491f3c9398dd4c8e44727c38c3e"));
    EXPECT_EQ(SocialCrypto::proof(friendKeyBytes, sequence(0xA0, 32)),
              fromHex("5418ee0392c95a97c02e7127039b23c7e81b0afa4052154bba20c14e621afdfd"));
    // The ids stand in reverse alphabetical order here. Together with the order test below, which
    // uses the same secret and code, this one digest fixes the result for both orders.
    EXPECT_EQ(SocialCrypto::friendKey(Bytes(32, 0x42), "123456", {"zeta", "alpha"}),
              fromHex("1f3918f5f598fe2bda374885b0aea491afd5d44114ea3e8c0396f523341ac260"));
    EXPECT_EQ(SocialCrypto::sha256(Bytes{'a', 'b', 'c'}),
              fromHex("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
}

TEST(SocialCrypto, FriendKeyIsTheSameWhicheverOrderTheIdsCome) {
    const Bytes shared(32, 0x42);
    EXPECT_EQ(SocialCrypto::friendKey(shared, "123456", {"alpha", "zeta"}),
              SocialCrypto::friendKey(shared, "123456", {"zeta", "alpha"}));
    // Only the last digit of the code differs, so a derivation that left the code out would fail
    // here.
    EXPECT_NE(SocialCrypto::friendKey(shared, "123456", {"alpha", "zeta"}),
              SocialCrypto::friendKey(shared, "123457", {"alpha", "zeta"}));
}

TEST(SocialCrypto, CheckShowsSixDigitsInTwoGroupsWithLeadingZeros) {
    struct Case { const char* what; Bytes key; std::string shown; };
    // The second key is four chosen bytes and 28 zero bytes, 32 in all. Its value 4217 has to be
    // padded to 004217 before it is split into 004 and 217; without the padding two digits would
    // be missing.
    const Case cases[] = {
        {"an ordinary value", friendKeyBytes, "594 734"},
        {"the value 4217", fromHex("0015d694" + std::string(56, '0')), "004 217"},
    };
    for (const auto& c : cases) EXPECT_EQ(SocialCrypto::check(c.key), c.shown) << c.what;
}

TEST(SocialCrypto, TagsDependOnKeyAndSalt) {
    // The salt is new on each run, so no fixed tag can be expected. The tags are compared with
    // each other: equal inputs repeat, and another salt or another key gives another tag.
    const std::string salt = SocialCrypto::newSalt();
    const std::string tag = SocialCrypto::tag(friendKeyBytes, salt);
    EXPECT_EQ(tag.size(), 12U);
    EXPECT_TRUE(isLowerHex(tag)) << tag;
    EXPECT_EQ(SocialCrypto::tag(friendKeyBytes, salt), tag);
    EXPECT_NE(SocialCrypto::tag(friendKeyBytes, SocialCrypto::newSalt()), tag);
    EXPECT_NE(SocialCrypto::tag(sequence(1, 32), salt), tag);
}

TEST(SocialCrypto, RandomValuesHaveTheirShapeAndDiffer) {
    std::set<std::string> salts;
    std::set<std::string> codes;
    for (int i = 0; i < 200; ++i) {
        const std::string salt = SocialCrypto::newSalt();
        EXPECT_EQ(salt.size(), 16U);
        EXPECT_TRUE(isLowerHex(salt)) << salt;
        salts.insert(salt);
        const std::string code = SocialCrypto::newCode();
        EXPECT_EQ(code.size(), 6U);
        EXPECT_TRUE(std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; })) << code;
        codes.insert(code);
    }
    // Sixteen hex digits hold 64 bits, so even one repeat among 200 salts points to a broken
    // generator.
    EXPECT_EQ(salts.size(), 200U);
    // 200 draws form 19,900 pairs, which gives about 0.02 expected repeats; the bound still lets
    // nine pass, so chance does not fail the test.
    EXPECT_GT(codes.size(), 190U);  // 200 draws of a million values rarely repeat
}

TEST(SocialCrypto, SameBytesComparesContentAndSize) {
    const Bytes proof = sequence(7, 32);
    Bytes lastDiffers = proof;
    // Flips the lowest bit of the last byte, 38 to 39, which a comparison that stops early would
    // miss.
    lastDiffers.back() ^= 1;
    struct Case { const char* what; Bytes other; bool same; };
    const Case cases[] = {
        {"equal", proof, true},
        {"the last byte differs", lastDiffers, false},
        {"a prefix", Bytes(proof.begin(), proof.end() - 1), false},
        {"empty", Bytes{}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(SocialCrypto::sameBytes(proof, c.other), c.same) << c.what;
    // Two empty values count as the same, so a true result does not show that there was any
    // content.
    EXPECT_TRUE(SocialCrypto::sameBytes(Bytes{}, Bytes{}));
}

TEST(SocialCrypto, AgreementKeysMeetOnOneSharedSecret) {
    const SocialCrypto::AgreementKey host;
    const SocialCrypto::AgreementKey joiner;
    ASSERT_EQ(host.publicKey().size(), 32U);
    EXPECT_NE(host.publicKey(), joiner.publicKey());
    // Each side combines its own key with the other's public key; neither passes its secret on.
    const auto hostSide = host.shared(joiner.publicKey());
    const auto joinerSide = joiner.shared(host.publicKey());
    ASSERT_TRUE(hostSide && joinerSide);
    EXPECT_EQ(*hostSide, *joinerSide);
    EXPECT_EQ(hostSide->size(), 32U);
}

TEST(SocialCrypto, AgreementRefusesPublicKeysThatGiveNoSecret) {
    const SocialCrypto::AgreementKey key;
    struct Case { const char* what; Bytes peer; };
    // The zero key has the right length and must be refused for its content, the other three for
    // their size. Refusal shows as an empty result, not as an exception.
    const Case cases[] = {
        {"all zero, a low-order point", Bytes(32, 0)},
        {"31 bytes", Bytes(31, 9)},
        {"33 bytes", Bytes(33, 9)},
        {"empty", Bytes{}},
    };
    for (const auto& c : cases) EXPECT_FALSE(key.shared(c.peer)) << c.what;
}
