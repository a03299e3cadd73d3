/*
 * Drives BreathCenter through its stages (idle, ready, breathing, done) on a queue whose time the
 * tests move with advance. Fixture supplies the settings store, the flags the center asks for
 * through its Environment, and counters for the bonuses, celebrations, panel calls and bowl
 * strikes it causes. Tests usually store settings first, then call make, act on the center and
 * advance. A break lasts 32 seconds, its praise 6 and an untouched offer 20, so the tests stop
 * just short of such a limit and then cross it.
 */
#include "Kettlemoor/App/Breath/BreathCenter.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

namespace kettlemoor {
namespace {

using namespace std::chrono_literals;
using Kind = BreathStage::Kind;

// The callbacks given to the center capture this, so a fixture must not be copied or moved once
// make has run. The center is the last data member and is therefore destroyed first, while the
// store, queue and flags it refers to still exist.
struct Fixture {
    platform::MemorySettingsStore store;
    platform::ManualQueue queue;
    // Read through callbacks whenever the center asks, so a change after make takes effect too.
    bool quiet = false, polite = false, soundsOn = true;
    int bonuses = 0, shows = 0, hides = 0;
    std::vector<PoseCard> celebrations;
    std::vector<std::size_t> strikeLengths;
    std::vector<double> volumes;
    // Set when a Strike is built and cleared when one is destroyed, so it shows whether the center
    // still holds a player.
    std::shared_ptr<bool> sounding = std::make_shared<bool>(false);
    std::unique_ptr<BreathCenter> center;

    // The reference stays valid until the fixture ends or make is called again, which replaces the
    // center.
    BreathCenter& make() {
        BreathCenter::Environment env;
        env.quiet = [this] { return quiet; };
        env.polite = [this] { return polite; };
        env.soundsOn = [this] { return soundsOn; };
        env.bonus = [this] { ++bonuses; };
        env.celebrate = [this](PoseCard card) { celebrations.push_back(card); };
        // The expectations sit inside the callback, so the sound format of each strike is checked
        // in each test that rings the bowl.
        env.player = [this](desktop::PCM pcm) -> std::unique_ptr<desktop::AudioPlayer> {
            EXPECT_EQ(pcm.sampleRate, 44'100);
            EXPECT_EQ(pcm.channels, 1);
            strikeLengths.push_back(pcm.samples.size());
            return std::make_unique<Strike>(*this);
        };
        env.showPanel = [this](BreathCenter&) { ++shows; };
        env.hidePanel = [this] { ++hides; };
        center = std::make_unique<BreathCenter>(store, queue, std::move(env));
        return *center;
    }
    // Taken from the queue's clock, not the system's, so the key matches the day the center sees.
    std::string today() { return BreathTally::key(queue.clock().now()); }
    // The clock counts in seconds, and 86,400 of them make one day.
    std::string yesterday() { return BreathTally::key(queue.clock().now() - 86'400); }

    // One strike of the bowl; while it is held, the bowl sounds (a dropped player is silent).
    struct Strike final : desktop::AudioPlayer {
        explicit Strike(Fixture& f) : f_(f) { *f_.sounding = true; }
        ~Strike() override { *f_.sounding = false; }
        double duration() const override { return 5; }
        bool isPlaying() const override { return true; }
        // Nothing is played; only the volume is noted, and the start position is ignored.
        void playFromStart(double, double volume) override { f_.volumes.push_back(volume); }
        Fixture& f_;
    };
};

TEST(BreathCenter, ReadsItsSettingsWithTheirFallbacks) {
    struct Case {
        const char* name;
        platform::SettingsValue::Dictionary stored;
        BreathScene scene;
        bool sound, offer;
    };
    // A value of the wrong type counts as not stored: sound falls back to on and the offer to off.
    // Even the number 0 does not switch the sound off, since only a real boolean does.
    const Case cases[] = {
        {"nothing stored", {}, BreathScene::dusk, true, false},
        {"all set", {{"breath.scene", "lateOffice"}, {"breath.sound", false}, {"breath.offer", true}},
         BreathScene::lateOffice, false, true},
        {"rain", {{"breath.scene", "rainForest"}}, BreathScene::rainForest, true, false},
        {"unknown scene, sound not a boolean", {{"breath.scene", "sunset"}, {"breath.sound", "no"}},
         BreathScene::dusk, true, false},
        {"sound as a number", {{"breath.sound", 0}, {"breath.offer", "yes"}}, BreathScene::dusk, true, false},
    };
    for (const auto& c : cases) {
        Fixture f;
        // Stored before make, so the center is built with these values already in place.
        for (const auto& [key, value] : c.stored) f.store.set(key, value);
        auto& center = f.make();
        EXPECT_EQ(center.scene(), c.scene) << c.name;
        EXPECT_EQ(center.sound(), c.sound) << c.name;
        EXPECT_EQ(center.offerAfterFocus(), c.offer) << c.name;
        EXPECT_EQ(center.stage(), BreathStage::idle()) << c.name;
    }
}

TEST(BreathCenter, StoresEachSettingAtOnce) {
    Fixture f;
    auto& center = f.make();
    int changes = 0;
    auto watch = center.changed.connect([&] { ++changes; });
    center.setScene(BreathScene::rainForest);
    center.setSound(false);
    center.setOfferAfterFocus(true);
    EXPECT_EQ(f.store.string("breath.scene"), "rainForest");
    EXPECT_EQ(f.store.boolean("breath.sound"), false);
    EXPECT_EQ(f.store.boolean("breath.offer"), true);
    // Three setters with new values give three signals, one for each.
    EXPECT_EQ(changes, 3);
}

TEST(BreathCenter, AFullBreakRingsTwiceCountsPraisesAndClosesItself) {
    Fixture f;
    auto& center = f.make();
    center.open();
    EXPECT_EQ(center.stage(), BreathStage::ready(false));
    EXPECT_EQ(f.shows, 1);

    // Time stands still until advance, so this is exactly the start time the breathing stage has
    // to carry.
    const double started = f.queue.clock().now();
    center.start();
    EXPECT_EQ(center.stage(), BreathStage::breathing(started));
    // Five seconds at 44,100 samples a second make 220,500 samples.
    EXPECT_EQ(f.strikeLengths, std::vector<std::size_t>{220'500});
    EXPECT_EQ(f.volumes, std::vector<double>{0.6});

    f.queue.advance(31.9s);
    EXPECT_EQ(center.stage().kind, Kind::breathing);
    // The count is written when the break completes, not when it starts.
    EXPECT_FALSE(f.store.has("breath.count"));
    f.queue.advance(0.1s);
    EXPECT_EQ(center.stage(), BreathStage::done("숨 한 번 잘 골랐어. 어깨가 조금 내려갔지?"));
    EXPECT_EQ(f.store.string("breath.day"), f.today());
    EXPECT_EQ(f.store.integer("breath.count"), 1);
    EXPECT_EQ(center.todayCount(), 1);
    EXPECT_EQ(f.bonuses, 1);
    EXPECT_EQ(f.celebrations, std::vector<PoseCard>{PoseCard::proud});
    EXPECT_EQ(f.volumes.size(), 2u);
    // The closing strike must still sound here. If its player were built before the first one was
    // dropped, the first one's destructor would have cleared the flag again.
    EXPECT_TRUE(*f.sounding);

    f.queue.advance(5.9s);
    EXPECT_EQ(center.stage().kind, Kind::done);
    // Together with the 5.9 seconds above this makes the 6 seconds of praise, after which the
    // center hides the panel and lets go of the bowl by itself.
    f.queue.advance(0.1s);
    EXPECT_EQ(center.stage(), BreathStage::idle());
    EXPECT_EQ(f.hides, 1);
    EXPECT_FALSE(*f.sounding);
    // No timer may be left behind that could act on a later break.
    EXPECT_EQ(f.queue.scheduledCount(), 0u);
}

TEST(BreathCenter, PraiseFollowsTheDaysCountAndThePersona) {
    struct Case {
        const char* name;
        bool storedToday;
        int storedCount;
        bool polite;
        int count;
        const char* line;
    };
    // A count stored under yesterday's key is worth nothing today, so 5 from yesterday leads to 1,
    // whereas 3 from today leads to 4 and appears as a number in the praise.
    const Case cases[] = {
        {"first after yesterday's", false, 5, false, 1, "숨 한 번 잘 골랐어. 어깨가 조금 내려갔지?"},
        {"first, polite", false, 0, true, 1, "숨 한 번 잘 골랐어요. 어깨가 조금 내려갔죠?"},
        {"second", true, 1, false, 2, "오늘 두 번째야. 아까보다 편해 보여."},
        {"second, polite", true, 1, true, 2, "오늘 두 번째예요. 아까보다 편해 보여요."},
        {"fourth", true, 3, false, 4, "오늘 4번째 숨 고르기. 나를 잘 챙기고 있네!"},
        {"fourth, polite", true, 3, true, 4, "오늘 4번째 숨 고르기. 나를 잘 챙기고 있어요!"},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.polite = c.polite;
        f.store.set("breath.day", c.storedToday ? f.today() : f.yesterday());
        f.store.set("breath.count", c.storedCount);
        auto& center = f.make();
        EXPECT_EQ(center.todayCount(), c.storedToday ? c.storedCount : 0) << c.name;
        // Starting straight from idle works as well; the panel need not have been opened first.
        center.start();
        f.queue.advance(32s);
        EXPECT_EQ(center.stage(), BreathStage::done(c.line)) << c.name;
        EXPECT_EQ(f.store.integer("breath.count"), c.count) << c.name;
        EXPECT_EQ(f.store.string("breath.day"), f.today()) << c.name;
    }
}

TEST(BreathCenter, StoppingEarlyCountsNothingAndSilencesTheBowl) {
    Fixture f;
    f.store.set("breath.day", f.yesterday());
    f.store.set("breath.count", 4);
    auto& center = f.make();
    center.open();
    center.start();
    f.queue.advance(10s);
    EXPECT_TRUE(*f.sounding);
    center.close();
    EXPECT_EQ(center.stage(), BreathStage::idle());
    EXPECT_FALSE(*f.sounding);
    // Goes well past the moment the break would have ended, so a completion timer that survived
    // close would show up in the count, the bonus or the stage.
    f.queue.advance(60s);
    EXPECT_EQ(center.stage(), BreathStage::idle());
    // Yesterday's record stays as it was: an abandoned break neither adds to it nor resets it for
    // the new day.
    EXPECT_EQ(f.store.integer("breath.count"), 4);
    EXPECT_EQ(f.store.string("breath.day"), f.yesterday());
    EXPECT_EQ(f.bonuses, 0);
    EXPECT_TRUE(f.celebrations.empty());
}

TEST(BreathCenter, OffersOnlyWhenSwitchedOnIdleAndNotQuiet) {
    struct Case {
        const char* name;
        bool offerOn, quiet, alreadyOpen;
        bool offered;
    };
    // Each refusing row breaks one condition and keeps the others met, so a failure points to the
    // check that caused it.
    const Case cases[] = {
        {"on", true, false, false, true},
        {"switched off", false, false, false, false},
        {"quiet", true, true, false, false},
        {"panel already shows", true, false, true, false},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.store.set("breath.offer", c.offerOn);
        f.quiet = c.quiet;
        auto& center = f.make();
        if (c.alreadyOpen) center.open();
        // Opening the panel beforehand has already counted one show, so only the difference
        // belongs to the offer.
        const int shows = f.shows;
        center.offer();
        EXPECT_EQ(center.stage() == BreathStage::ready(true), c.offered) << c.name;
        EXPECT_EQ(f.shows - shows, c.offered ? 1 : 0) << c.name;
    }
}

TEST(BreathCenter, AnOfferExpiresAfterTwentySecondsUnlessTheUserActed) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*act)(BreathCenter&);
        Kind at30s;
    };
    const Case cases[] = {
        {"left alone", [](BreathCenter&) {}, Kind::idle},
        {"started", [](BreathCenter& c) { c.start(); }, Kind::breathing},
        {"opened from the menu", [](BreathCenter& c) { c.open(); }, Kind::ready},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.store.set("breath.offer", true);
        auto& center = f.make();
        center.offer();
        f.queue.advance(19.9s);
        EXPECT_EQ(center.stage(), BreathStage::ready(true)) << c.name;
        // The user acts 0.1 seconds before the offer would expire. The next step passes that limit
        // and ends at 30 seconds, when a started break is 10.1 seconds old and still running.
        c.act(center);
        f.queue.advance(10.1s);
        EXPECT_EQ(center.stage().kind, c.at30s) << c.name;
        // The panel is hidden by the expiry alone; a user who acted keeps it.
        EXPECT_EQ(f.hides, c.at30s == Kind::idle ? 1 : 0) << c.name;
    }

    // A break started from the offer runs its whole 32 seconds.
    Fixture f;
    // Started 10 seconds into the offer, the break ends at 42 seconds. An expiry timer left
    // running would cut it off at 20, after only 10 seconds of breathing.
    f.store.set("breath.offer", true);
    auto& center = f.make();
    center.offer();
    f.queue.advance(10s);
    center.start();
    f.queue.advance(31.9s);
    EXPECT_EQ(center.stage().kind, Kind::breathing);
    f.queue.advance(0.1s);
    EXPECT_EQ(center.stage().kind, Kind::done);
}

TEST(BreathCenter, TheMenuChangesNothingDuringABreak) {
    Fixture f;
    f.store.set("breath.offer", true);
    auto& center = f.make();
    center.open();
    center.start();
    // The whole stage is kept, including its start time, so a restart of the break would be
    // noticed as well.
    const BreathStage running = center.stage();
    const int shows = f.shows;
    center.open();
    center.offer();
    EXPECT_EQ(center.stage(), running);
    EXPECT_EQ(f.shows, shows);
    // The break still ends 32 seconds after its start; the calls in between did not put it off.
    f.queue.advance(32s);
    EXPECT_EQ(center.stage().kind, Kind::done);
}

TEST(BreathCenter, TheBowlRingsOnlyWithEverySoundAllowed) {
    struct Case {
        const char* name;
        bool sound, friendSounds, quiet;
        std::size_t strikes, celebrations;
    };
    // A strike needs all three permissions, and a full break has two, at its start and its end.
    // Quiet also suppresses the celebration, while the two sound switches leave it alone. In each
    // row the break itself runs to its end.
    const Case cases[] = {
        {"all allowed", true, true, false, 2, 1},
        {"break's sound off", false, true, false, 0, 1},
        {"friends' sounds off", true, false, false, 0, 1},
        {"quiet", true, true, true, 0, 0},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.store.set("breath.sound", c.sound);
        f.soundsOn = c.friendSounds;
        f.quiet = c.quiet;
        auto& center = f.make();
        center.open();
        center.start();
        f.queue.advance(32s);
        EXPECT_EQ(center.stage().kind, Kind::done) << c.name;
        EXPECT_EQ(f.strikeLengths.size(), c.strikes) << c.name;
        EXPECT_EQ(f.celebrations.size(), c.celebrations) << c.name;
    }
}

TEST(BreathCenter, SeedSetsTheStageAndTodaysCountWithoutStoring) {
    Fixture f;
    auto& center = f.make();
    // Puts the center into a given state directly: the count lives in memory only, no setting is
    // written and no panel is shown.
    center.seed(BreathStage::ready(true), 2);
    EXPECT_EQ(center.stage(), BreathStage::ready(true));
    EXPECT_EQ(center.todayCount(), 2);
    EXPECT_TRUE(f.store.keys().empty());
    EXPECT_EQ(f.shows, 0);
}

}  // namespace
}  // namespace kettlemoor
