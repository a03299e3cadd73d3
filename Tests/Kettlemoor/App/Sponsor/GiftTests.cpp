/*
 * Checks how SponsorGifts reads and extends the list of opened gifts, which is kept as JSON text
 * under one settings key. Each test puts a SponsorGifts over a memory store, seeds or reads the
 * raw text through data() and stored(), and compares it with the object's answers. The
 * constructor's second argument makes all gifts count as open without touching the stored list.
 */
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Kettlemoor/App/Sponsor/GiftChoice.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

namespace kettlemoor {
namespace {

using G = SponsorGift;

platform::SettingsValue::Data data(std::string_view text) { return {text.begin(), text.end()}; }

// A missing key gives "(none)", so it can't be mistaken for a stored empty list.
std::string stored(const platform::SettingsStore& store) {
    const auto bytes = store.data(SponsorGifts::settingsKey);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "(none)";
}

TEST(SponsorGifts, ReadsTheStoredListInGiftOrderOnceEach) {
    auto store = std::make_shared<platform::MemorySettingsStore>();
    const SponsorGifts gifts(store, false);
    struct Case {
        const char* stored;
        std::vector<G> unlocked;
        std::optional<G> next;
    };
    // The next gift is the first missing one in gift order, not the one after the last opened.
    // With peach and rugStars stored, rugHearts is still missing, so it comes next.
    const Case cases[] = {
        {R"(["rugStars","peach","peach","confetti",3])", {G::peach, G::rugStars}, G::rugHearts},
        {R"(["rugHearts","peach"])", {G::rugHearts, G::peach}, G::cloud},
        {R"(not json)", {}, G::rugHearts},
        {R"({"peach":true})", {}, G::rugHearts},
        {R"(["rugRainbow","cocoa","rugStars","ribbon","party","cloud","peach","rugHearts"])",
         {G::rugHearts, G::peach, G::cloud, G::party, G::ribbon, G::rugStars, G::cocoa, G::rugRainbow}, std::nullopt},
    };
    for (const auto& c : cases) {
        // The list changes under an object that already exists, so its answers must come from the
        // store at each call.
        store->set(SponsorGifts::settingsKey, data(c.stored));
        EXPECT_EQ(gifts.unlocked(), c.unlocked) << c.stored;
        EXPECT_EQ(gifts.next(), c.next) << c.stored;
        EXPECT_EQ(gifts.openCount(), static_cast<int>(c.unlocked.size())) << c.stored;
        EXPECT_EQ(gifts.isOpen(G::peach), std::find(c.unlocked.begin(), c.unlocked.end(), G::peach) != c.unlocked.end());
    }
}

TEST(SponsorGifts, UnlockOpensOneGiftAtATimeInOrderAndStopsAfterTheLast) {
    auto store = std::make_shared<platform::MemorySettingsStore>();
    SponsorGifts gifts(store, false);
    std::vector<G> opened;
    while (const auto gift = gifts.unlock()) opened.push_back(*gift);
    EXPECT_EQ(opened, (std::vector<G>{G::rugHearts, G::peach, G::cloud, G::party, G::ribbon, G::rugStars, G::cocoa,
                                      G::rugRainbow}));
    EXPECT_EQ(stored(*store),
              R"(["rugHearts","peach","cloud","party","ribbon","rugStars","cocoa","rugRainbow"])");

    int writes = 0;
    // Counting starts after the eight unlocks, so zero means that the ninth call, with nothing
    // left to open, wrote nothing.
    const auto watch = store->observe(std::string(SponsorGifts::settingsKey), [&] { ++writes; });
    EXPECT_EQ(gifts.unlock(), std::nullopt);
    EXPECT_EQ(writes, 0);

    // A list with a gap is filled from the first missing gift, and damaged entries are dropped.
    store->set(SponsorGifts::settingsKey, data(R"(["peach","confetti"])"));
    EXPECT_EQ(gifts.unlock(), G::rugHearts);
    EXPECT_EQ(stored(*store), R"(["rugHearts","peach"])");
}

TEST(SponsorGifts, AllOpenCountsEveryGiftOpenAndNeverUnlocks) {
    auto store = std::make_shared<platform::MemorySettingsStore>();
    store->set(SponsorGifts::settingsKey, data(R"(["cocoa"])"));
    SponsorGifts gifts(store, true);
    for (const G gift : tessel::allCases<G>()) EXPECT_TRUE(gifts.isOpen(gift)) << rawValue(gift);
    EXPECT_EQ(gifts.openCount(), 8);
    EXPECT_EQ(gifts.next(), std::nullopt);
    EXPECT_EQ(gifts.unlock(), std::nullopt);
    // unlocked() still gives the stored list, although isOpen() and openCount() report all eight
    // gifts.
    EXPECT_EQ(gifts.unlocked(), std::vector<G>{G::cocoa});
    EXPECT_EQ(stored(*store), R"(["cocoa"])");
}

}  // namespace
}  // namespace kettlemoor
