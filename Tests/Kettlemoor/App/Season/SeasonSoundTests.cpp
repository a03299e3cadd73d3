/*
 * Checks the generated WAV sounds sample by sample and then the player that decides whether to
 * sound them. The first test needs no player, while the second uses fake ones that record what
 * they were given and can be told to fail.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "Kettlemoor/App/Kit/FakeAudioPlayer.hpp"
#include "Kettlemoor/App/Season/SeasonSound.hpp"

namespace kettlemoor {
namespace {

using Kind = SeasonSound::Kind;

// Samples are 16-bit, low byte first, after a 44-byte WAV header. The cast back to a signed type
// restores negative values.
std::int16_t sampleAt(const std::vector<std::uint8_t>& wav, std::size_t index) {
    const std::size_t at = 44 + 2 * index;
    return static_cast<std::int16_t>(wav[at] | (wav[at + 1] << 8));
}

TEST(SeasonSound, MakesTheSameShortSoundsEveryTime) {
    struct Case {
        Kind kind;
        std::size_t samples;
        std::vector<std::size_t> silentAt;
    };
    // At 22,050 samples a second these last 0.12, 0.32 and 0.36 s. The prize is two notes of 0.18
    // s, so the second begins at sample 3,969.
    const Case cases[] = {
        {Kind::lift, 2'646, {0}},
        {Kind::rip, 7'056, {0}},
        {Kind::prize, 7'938, {0, 3'969}},  // each note starts at sin 0
    };
    for (const auto& c : cases) {
        const auto wav = SeasonSound::make(c.kind);
        ASSERT_EQ(wav.size(), 44 + 2 * c.samples) << int(c.kind);
        EXPECT_EQ(wav, SeasonSound::make(c.kind)) << int(c.kind);
        for (const auto index : c.silentAt) EXPECT_EQ(sampleAt(wav, index), 0) << int(c.kind) << " at " << index;
        std::int16_t loudest = 0;
        for (std::size_t i = 0; i < c.samples; ++i) loudest = std::max<std::int16_t>(loudest, std::abs(sampleAt(wav, i)));
        EXPECT_GT(loudest, 1'000) << int(c.kind);
        EXPECT_LE(loudest, 26'000) << int(c.kind);
    }
    // The chime's first note, 784 Hz, a quarter period in (7 samples at 22,050 Hz is close to it).
    EXPECT_GT(sampleAt(SeasonSound::make(Kind::prize), 7), 8'000);
}

TEST(SeasonSound, PlaysOnlyWhileSoundsAreAllowedAndKeepsOnePlayerPerSound) {
    bool on = false, muted = false;
    test::FakeAudioPlayers players;
    // The switches are captured by reference and asked at each play, so the same object obeys
    // changes made later in the test.
    SeasonSound sounds({[&] { return on; }, [&] { return muted; }, players.maker()});

    sounds.play(Kind::rip);
    EXPECT_TRUE(players.players.empty()) << "switched off: nothing is made";
    on = true;
    muted = true;
    sounds.play(Kind::rip);
    EXPECT_TRUE(players.players.empty()) << "muted";

    muted = false;
    // A failed attempt must leave nothing behind that would block the next one; the two plays
    // after it share one player.
    players.fail = true;
    sounds.play(Kind::rip);
    players.fail = false;
    sounds.play(Kind::rip);
    sounds.play(Kind::rip);
    ASSERT_EQ(players.players.size(), 1u) << "a failed player is not kept, a made one is reused";
    EXPECT_EQ(players.players[0]->bytes, SeasonSound::make(Kind::rip));
    EXPECT_EQ(players.players[0]->plays, (std::vector<std::pair<double, double>>{{1, 0.5}, {1, 0.5}}));
}

}  // namespace
}  // namespace kettlemoor
