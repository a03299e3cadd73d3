/*
 * Checks the steps voice takes between float samples and playback: the codec turns floats into
 * 16-bit little-endian bytes and back, the chunker cuts a byte stream into 640-byte chunks, and
 * the jitter buffer puts the first arrivals in order. Each is tested alone, with plain values and
 * no clock.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "Kettlemoor/Social/Voice/VoiceChunker.hpp"
#include "Kettlemoor/Social/Voice/VoiceCodec.hpp"
#include "Kettlemoor/Social/Voice/VoiceJitter.hpp"

namespace kettlemoor {
namespace {

// Each byte goes through uint8_t first, since a signed char such as 0xff would sign-extend and
// overwrite the high byte. Writing i + 1 < size avoids the unsigned underflow of size - 1 on empty
// input.
std::vector<std::int16_t> samplesOf(const std::string& bytes) {
    std::vector<std::int16_t> out;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        out.push_back(std::int16_t(std::uint16_t(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8)));
    return out;
}

// The chunk numbers a sequence of pushes releases, one chunk's bytes being its own number.
std::vector<std::string> releases(VoiceJitter& jitter, std::initializer_list<std::uint32_t> seqs) {
    std::vector<std::string> out;
    for (std::uint32_t seq : seqs)
        for (std::string& pcm : jitter.push(seq, std::to_string(seq))) out.push_back(std::move(pcm));
    return out;
}

}  // namespace

// The scale is 32767: 0.5 gives 16383.5, cut to 16383, or 0x3fff. NaN has to be caught before the
// cast, which is undefined for it, and comes out as 32767.
TEST(VoiceCodec, EncodesClampedTruncatedLittleEndianSamples) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> in{1.5f, -1.5f, 0.5f, -0.00001f, 1.0f, nan, -1.0f};
    EXPECT_EQ(samplesOf(VoiceCodec::encode(in)), (std::vector<std::int16_t>{32767, -32767, 16383, 0, 32767, 32767, -32767}));
    EXPECT_EQ(VoiceCodec::encode(std::vector<float>{}), "");
    EXPECT_EQ(VoiceCodec::encode(std::vector<float>{0.5f}), std::string("\xff\x3f", 2)) << "low byte first";
}

TEST(VoiceCodec, DecodesPairsAndIgnoresAnOddByte) {
    const auto low = VoiceCodec::decode(std::string("\x00\x80", 2));
    ASSERT_EQ(low.size(), 1u);
    EXPECT_FLOAT_EQ(low[0], -32768.0f / 32767.0f);
    EXPECT_EQ(VoiceCodec::decode(std::string("\xff\x7f\x01", 3)), std::vector<float>{1.0f});
    EXPECT_TRUE(VoiceCodec::decode("").empty());
}

// The rest carries over between pushes: 1000 leaves 360, 100 more makes 460, and 180 more
// completes 640 exactly.
TEST(VoiceChunker, CutsWhole640ByteChunksAndKeepsTheRest) {
    VoiceChunker chunker;
    const struct {
        std::size_t pushed;
        std::size_t chunks;
        std::size_t pending;
    } steps[] = {{1000, 1, 360}, {100, 0, 460}, {180, 1, 0}, {640 * 3 + 1, 3, 1}, {0, 0, 1}};
    char fill = 'a';
    for (const auto& step : steps) {
        const auto chunks = chunker.push(std::string(step.pushed, fill++));
        EXPECT_EQ(chunks.size(), step.chunks) << step.pushed;
        for (const auto& chunk : chunks) EXPECT_EQ(chunk.size(), VoiceCodec::chunkBytes);
        EXPECT_EQ(chunker.pending(), step.pending) << step.pushed;
    }
    chunker.clear();
    EXPECT_EQ(chunker.pending(), 0u);
}

// Nothing plays until three chunks are in, so two alone release nothing. In the first case 5, 4, 6
// come out sorted; then 3 is behind 6 and dropped, 8 plays, and 7 is now too late.
TEST(VoiceJitter, OrdersTheFirstThreeThenPlaysNewerChunksAtOnce) {
    const struct {
        std::initializer_list<std::uint32_t> pushed;
        std::vector<std::string> played;
    } cases[] = {
        {{5, 4, 6, 3, 8, 7}, {"4", "5", "6", "8"}},
        {{1, 2, 3, 3, 2, 10}, {"1", "2", "3", "10"}},
        {{7, 7, 7, 7, 8}, {"7", "7", "7", "8"}},  // equal numbers keep their order; repeats after start drop
        {{9, 9}, {}},
    };
    for (const auto& c : cases) {
        VoiceJitter jitter;
        EXPECT_EQ(releases(jitter, c.pushed), c.played);
    }
}

}  // namespace kettlemoor
