/*
 * Drives ThrowCenter over a settings store in memory and a clock the test sets, then checks which
 * of its four callbacks ran and with what values. Hits go in through hitAt, which moves the clock
 * before each one, so the stun rule sees just the uptimes a test lists. The choice of what to
 * throw is checked apart from any centre, from settings and owned items alone. ThrowSound comes
 * last, with a player that counts its starts instead of making noise.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Kettlemoor/App/Throw/ThrowCenter.hpp"
#include "Kettlemoor/App/Throw/ThrowSound.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

namespace kettlemoor {
namespace {

// A centre over a memory store and a virtual clock, with the game on; everything it does is
// recorded.
struct Thrown {
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    platform::ManualClock clock;
    std::vector<std::int64_t> sounds, bonks, told;
    std::vector<std::pair<double, std::string>> knockOuts;
    // Declared last because it is built from the store and the clock, and its callbacks fill the
    // vectors above. The callbacks hold this, so a Thrown has to stay where it was made: those of
    // a copy would still write into the first object.
    ThrowCenter center{store, clock,
                       {.sound = [this](std::int64_t wire) { sounds.push_back(wire); },
                        .bonked = [this](std::int64_t wire) { bonks.push_back(wire); },
                        .knockedOut = [this](double seconds, const std::string& by) { knockOuts.emplace_back(seconds, by); },
                        .tell = [this](std::int64_t seconds) { told.push_back(seconds); }}};

    Thrown() { store->set(ThrowCenter::onKey, true); }

    // Hits with the item at the given uptimes, from the same friend.
    void hitAt(const std::vector<double>& moments, std::int64_t item = 1) {
        for (const double at : moments) {
            clock.setUptime(at);
            center.hit(item, "보리");
        }
    }
};

TEST(ThrowCenter, TheFifthHitWithinTenSecondsKnocksOutAndTellsEveryone) {
    Thrown t;
    t.hitAt({0, 1, 2, 3});
    EXPECT_EQ(t.bonks, (std::vector<std::int64_t>{1, 1, 1, 1}));
    EXPECT_TRUE(t.knockOuts.empty());
    t.hitAt({4});
    // The same stun length arrives twice: as a double with the friend's name for the character,
    // and as a whole number for the others. The knocking hit still makes its sound, hence five
    // sounds below.
    EXPECT_EQ(t.knockOuts, (std::vector<std::pair<double, std::string>>{{6, "보리"}}));
    EXPECT_EQ(t.told, std::vector<std::int64_t>{6});
    EXPECT_TRUE(t.center.stunned());
    EXPECT_EQ(t.sounds.size(), 5u);
}

TEST(ThrowCenter, AFloodOfHitsIsCountedByTheStunRuleOnly) {
    Thrown t;
    std::vector<double> flood;
    // The hits run from 0 to 1.99. The fifth, at 0.04, starts a stun of 6 seconds that ends at
    // 6.04, so the other 195 fall inside it and the hits from 6.5 on come after it.
    for (int i = 0; i < 200; ++i) flood.push_back(0.01 * i);  // two seconds of hits
    t.hitAt(flood);
    EXPECT_EQ(t.knockOuts.size(), 1u) << "hits during the stun do not count";
    EXPECT_EQ(t.told, std::vector<std::int64_t>{6});
    EXPECT_EQ(t.bonks.size(), 4u);
    t.hitAt({6.5, 6.6, 6.7, 6.8, 6.9});
    EXPECT_EQ(t.knockOuts.size(), 2u) << "counting starts afresh after the stun";
}

TEST(ThrowCenter, IgnoresHitsThatMeanNothingOrArriveWhileTheGameIsOff) {
    struct Case {
        const char* name;
        bool on;
        std::int64_t item;
        bool heard;
    };
    const Case cases[] = {
        {"an unknown wire number", true, 77, false},
        {"a negative number", true, -1, false},
        {"the game is off", false, 1, false},
        {"a bump", true, 0, true},
        {"the walking scare", true, 90, true},
        {"the walking kiss", true, 91, true},
    };
    for (const auto& c : cases) {
        Thrown t;
        // Replaces the true that the Thrown constructor stored. Five hits follow, so an accepted
        // item gives five sounds and one knock-out, while an ignored one gives neither.
        t.store->set(ThrowCenter::onKey, c.on);
        t.hitAt({0, 1, 2, 3, 4}, c.item);
        EXPECT_EQ(t.sounds.size(), c.heard ? 5u : 0u) << c.name;
        EXPECT_EQ(t.knockOuts.size(), c.heard ? 1u : 0u) << c.name;
    }
}

TEST(ThrowCenter, TheGuardKeepsTheCharacterStanding) {
    Thrown t;
    t.store->set(ThrowCenter::guardKey, true);
    t.hitAt({0, 1, 2, 3, 4, 5});
    // All six hits bonk, the fifth included, where without the guard the fifth would knock out
    // instead.
    EXPECT_EQ(t.bonks.size(), 6u);
    EXPECT_TRUE(t.knockOuts.empty());
    EXPECT_TRUE(t.told.empty());
}

TEST(ThrowCenter, AThrowSendsTheChosenMoveOrTheChosenUsableItem) {
    struct Case {
        const char* move;
        std::optional<std::int64_t> item;
        std::set<std::string> owned;
        std::int64_t wire;
    };
    // A known move wins over the item, and an unknown one such as "dance" counts as no move.
    // Without a stored item the throw falls back to 1, and so does item 5 until "t-snowball" is
    // owned.
    const Case cases[] = {
        {"scare", 3, {}, 90},
        {"kiss", 3, {}, 91},
        {nullptr, 3, {}, 3},
        {"dance", 4, {}, 4},
        {nullptr, std::nullopt, {}, 1},
        {nullptr, 5, {}, 1},
        {nullptr, 5, {"t-snowball"}, 5},
    };
    for (const auto& c : cases) {
        platform::MemorySettingsStore store;
        if (c.move) store.set(ThrowCenter::moveKey, std::string(c.move));
        if (c.item) store.set(ThrowCenter::itemKey, *c.item);
        EXPECT_EQ(ThrowCenter::throwWire(store, c.owned), c.wire) << (c.move ? c.move : "no move");
    }
}

class CountingPlayer final : public desktop::AudioPlayer {
public:
    // Counts through a reference because the sound takes the player over as a unique_ptr; the
    // test's own counter has to outlive both.
    explicit CountingPlayer(int& plays) : plays_(plays) {}
    double duration() const override { return 0.1; }
    bool isPlaying() const override { return false; }
    void playFromStart(double, double) override { ++plays_; }

private:
    int& plays_;
};

TEST(ThrowSound, PlaysWhileSoundsAreOnAndNotMutedAtMostOncePerGap) {
    platform::ManualClock clock;
    bool soundsOn = true, muted = false;
    int plays = 0;
    ThrowSound sound({clock, [&] { return soundsOn; }, [&] { return muted; },
                      [&](const std::vector<std::uint8_t>&) { return std::make_unique<CountingPlayer>(plays); }});
    sound.play(0);
    sound.play(0);
    EXPECT_EQ(plays, 1) << "the same noise within its gap";
    // The clock has not moved, so this rings just because the gap is kept for each noise
    // separately.
    sound.play(90);
    sound.play(91);
    EXPECT_EQ(plays, 2) << "another noise rings; the kiss is silent";
    clock.advance(ThrowSound::gap);
    sound.play(0);
    EXPECT_EQ(plays, 3);
    // Without more time since the last play, the gap alone could silence both plays below and the
    // two switches would go untested.
    clock.advance(1);
    soundsOn = false;
    sound.play(0);
    soundsOn = true;
    muted = true;
    sound.play(0);
    EXPECT_EQ(plays, 3);
}

}  // namespace
}  // namespace kettlemoor
