/*
 * Pins the framing of messages on a link: a four-byte big-endian length, then the body. Building a
 * frame and reading its header must agree on the length and on the same limit of 65,536 bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "Kettlemoor/Social/Core/SocialWire.hpp"

using namespace kettlemoor;

TEST(SocialWire, FramePutsTheBigEndianLengthBeforeTheBody) {
    struct Case { const char* what; std::string body; Bytes header; };
    // 0x1234 has two different bytes, so a swapped order would show. 65,536 is 0x00010000 and
    // needs the third byte from the right.
    const Case cases[] = {
        {"empty", "", {0, 0, 0, 0}},
        {"short", "{}", {0, 0, 0, 2}},
        {"over one byte of length", std::string(0x1234, 'x'), {0, 0, 0x12, 0x34}},
        {"the largest", std::string(65'536, 'x'), {0, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        const auto frame = SocialWire::frame(c.body);
        // The lines below dereference the frame, so the test stops here if there is none.
        ASSERT_TRUE(frame) << c.what;
        EXPECT_EQ(Bytes(frame->begin(), frame->begin() + 4), c.header) << c.what;
        EXPECT_EQ(std::string(frame->begin() + 4, frame->end()), c.body) << c.what;
        EXPECT_EQ(SocialWire::length(std::span(*frame).first(4)), c.body.size()) << c.what;
    }
}

// The peer would close the link on a larger body, so it is never sent.
TEST(SocialWire, FrameRefusesABodyOverTheLimit) {
    EXPECT_FALSE(SocialWire::frame(std::string(65'537, 'x')));
    // The string and the byte overload must both keep the limit.
    EXPECT_FALSE(SocialWire::frame(Bytes(65'537, 0)));
}

TEST(SocialWire, LengthReadsOnlyFourByteHeadersWithinTheLimit) {
    struct Case { const char* what; Bytes header; std::optional<std::size_t> length; };
    // {1, 0, 0, 0} means 16,777,216. A reader that dropped the top byte would take it for 0 and
    // accept it.
    const Case cases[] = {
        {"zero", {0, 0, 0, 0}, 0},
        {"65,536 is allowed", {0, 1, 0, 0}, 65'536},
        {"65,537 is not", {0, 1, 0, 1}, std::nullopt},
        {"the top byte counts", {1, 0, 0, 0}, std::nullopt},
        {"all ones", {0xFF, 0xFF, 0xFF, 0xFF}, std::nullopt},
        {"three bytes", {0, 0, 1}, std::nullopt},
        {"five bytes", {0, 0, 0, 1, 0}, std::nullopt},
        {"nothing", {}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(SocialWire::length(c.header), c.length) << c.what;
}
