/*
 * Checks the chime on three levels: the WAV bytes put around raw samples, the synthesised bell
 * tone, and the object that decides when a note rings. The byte tests read the header and the
 * samples back through small little-endian readers. The playing tests drive a chime object with a
 * hand-set clock, two switches and fake players, so a ring shows up as a recorded pair of rate and
 * volume.
 */
#include "Kettlemoor/App/Kit/ChimeSound.hpp"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Clock.hpp"
#include "Kettlemoor/App/Kit/FakeAudioPlayer.hpp"

using namespace kettlemoor;

namespace {

// Joins the bytes lowest first, as RIFF stores its numbers, whatever the byte order of the
// machine. Nothing checks the range: at + 3 must lie inside b, so the tests assert the size before
// reading.
std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t u16(const std::vector<std::uint8_t>& b, std::size_t at) { return std::uint16_t(b[at] | b[at + 1] << 8); }
std::string text(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t n) {
    return {reinterpret_cast<const char*>(b.data() + at), n};
}
// The header takes 44 bytes and a mono sample two; the cast to int16_t brings the sign back, so
// 0xFFFF reads as -1.
std::int16_t sample(const std::vector<std::uint8_t>& wav, std::size_t i) { return std::int16_t(u16(wav, 44 + 2 * i)); }

}  // namespace

TEST(ChimeSound, WritesTheWavHeaderAroundTheSamples) {
    const std::vector<std::uint8_t> samples{0x01, 0x02, 0xFF, 0x7F};
    const auto wav = ChimeSound::wav(samples, 22050);
    ASSERT_EQ(wav.size(), 48u);
    EXPECT_EQ(text(wav, 0, 4), "RIFF");
    // The RIFF size leaves out the tag and the size field itself: 48 - 8 = 40.
    EXPECT_EQ(u32(wav, 4), 40u);
    EXPECT_EQ(text(wav, 8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(wav, 16), 16u);
    EXPECT_EQ(u16(wav, 20), 1u);
    EXPECT_EQ(u16(wav, 22), 1u);
    EXPECT_EQ(u32(wav, 24), 22050u);
    // Bytes per second: 22050 samples of 2 bytes on one channel.
    EXPECT_EQ(u32(wav, 28), 44100u);
    EXPECT_EQ(u16(wav, 32), 2u);
    EXPECT_EQ(u16(wav, 34), 16u);
    EXPECT_EQ(text(wav, 36, 4), "data");
    EXPECT_EQ(u32(wav, 40), 4u);
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), wav.begin() + 44));

    const auto empty = ChimeSound::wav({}, 44100);
    ASSERT_EQ(empty.size(), 44u);
    EXPECT_EQ(u32(empty, 4), 36u);
    EXPECT_EQ(u32(empty, 40), 0u);
}

TEST(ChimeSound, SynthesisesTheBellTone) {
    const auto wav = ChimeSound::make(ChimeSound::notes[0], ChimeSound::bell, 1.6, 44100);
    // 70,560 samples of 2 bytes plus the 44 header bytes make 141,164.
    ASSERT_EQ(wav.size(), 141164u) << "70,560 samples";
    EXPECT_EQ(sample(wav, 0), 0);
    int loudest = 0;
    for (std::size_t i = 0; i < 70560; ++i) loudest = std::max(loudest, std::abs(int(sample(wav, i))));
    EXPECT_LE(loudest, 30000);
    EXPECT_GT(loudest, 20000);
    // Sample 100 by the formula, past the 2 ms fade-in.
    const double t = 100.0 / 44100, f = 1318.5;
    double s = 0;
    for (const auto& p : ChimeSound::bell) s += p.amp * std::exp(-p.decay * t) * std::sin(2 * M_PI * f * p.ratio * t);
    // The sum is divided, clamped, scaled and then cut toward zero; rounding instead could be off
    // by one and fail this exact comparison.
    EXPECT_EQ(sample(wav, 100), std::int16_t(std::trunc(std::clamp(s / 1.7, -1.0, 1.0) * 30000)));
}

TEST(ChimeSound, QuietPartialsAreNotAmplified) {
    // A single partial of amplitude 0.5 without decay should peak near 0.5 * 30000 = 15000; a tone
    // scaled up to full level would break the upper bound below.
    const ChimeSound::Partial soft[] = {{1, 0.5, 0}};
    const auto wav = ChimeSound::make(1000, soft, 0.01, 44100);
    ASSERT_EQ(wav.size(), 44u + 2 * 441);
    int loudest = 0;
    for (std::size_t i = 0; i < 441; ++i) loudest = std::max(loudest, std::abs(int(sample(wav, i))));
    EXPECT_LE(loudest, 15000);
    EXPECT_GT(loudest, 14000);
    EXPECT_EQ(ChimeSound::make(1000, soft, 0, 44100).size(), 44u);
}

namespace {

// The chime object comes last because it is built from the members above it. Its lambdas hold this
// and read the switches at the time of the call, so a test may flip them later, but a Bells must
// stay where it was built.
struct Bells {
    platform::ManualClock clock;
    bool soundsOn = true;
    bool muted = false;
    test::FakeAudioPlayers made;
    ChimeSound chimes{{clock, [this] { return soundsOn; }, [this] { return muted; }, made.maker()}};
};

}  // namespace

TEST(ChimeSound, RingsTheNoteOfItsIndexAtMostOnceEveryFifteenHundredths) {
    Bells bells;
    bells.clock.setUptime(0.5);
    // Indexes wrap in both directions: 5 gives 1318.5, the pitch of notes[0], and 7 shares its
    // player with 2, which fits a list of five where -1 is the last.
    bells.chimes.play(-1, 0.5);
    ASSERT_EQ(bells.made.players.size(), 1u);
    EXPECT_EQ(bells.made.players[0]->bytes, ChimeSound::make(2217.5, ChimeSound::bell, 1.6, 44100));
    EXPECT_EQ(bells.made.players[0]->plays, (std::vector<std::pair<double, double>>{{1, 0.5}}));

    bells.clock.setUptime(0.5 + 0.1);
    bells.chimes.play(5, 0.5);
    EXPECT_EQ(bells.made.players.size(), 1u) << "0.1 s after the last: silent";
    // Exactly 0.15 s is enough. The refused play at 0.1 s must not count as a ring, or only 0.05 s
    // would have passed here.
    bells.clock.setUptime(0.5 + 0.15);
    bells.chimes.play(5, 0.5);
    ASSERT_EQ(bells.made.players.size(), 2u);
    EXPECT_EQ(bells.made.players[1]->bytes, ChimeSound::make(1318.5, ChimeSound::bell, 1.6, 44100));

    bells.clock.advance(1);
    // A volume of 3 is cut to 1, as the recorded plays show.
    bells.chimes.play(7, 3);
    bells.clock.advance(1);
    bells.chimes.play(2, 3);
    ASSERT_EQ(bells.made.players.size(), 3u) << "one player per note, made once";
    EXPECT_EQ(bells.made.players[2]->plays, (std::vector<std::pair<double, double>>{{1, 1}, {1, 1}}));
}

TEST(ChimeSound, StaysSilentWithoutLeavingATrace) {
    struct Case {
        const char* name;
        double volume;
        bool soundsOn, muted;
    };
    const Case cases[] = {{"volume 0", 0, true, false}, {"sounds off", 1, false, false}, {"muted", 1, true, true}};
    for (const Case& c : cases) {
        Bells bells;
        bells.soundsOn = c.soundsOn;
        bells.muted = c.muted;
        bells.chimes.play(1, c.volume);
        EXPECT_TRUE(bells.made.players.empty()) << c.name;
        // A refused play must not start the gap, or it would silence the next wanted one.
        EXPECT_EQ(bells.chimes.lastRing(), 0) << c.name;
    }
}

TEST(ChimeSound, ANoteWhosePlayerCannotBeMadeIsTriedAgainLater) {
    Bells bells;
    bells.made.fail = true;
    bells.chimes.play(0, 1);
    EXPECT_GT(bells.chimes.lastRing(), 0) << "the ring still counts";
    bells.made.fail = false;
    // The failed ring started the 0.15 s gap, so the retry has to wait it out.
    bells.clock.advance(0.2);
    bells.chimes.play(0, 1);
    EXPECT_EQ(bells.made.players.size(), 1u);
}
