/*
 * Checks the toy box card alone, without the settings page, through a small Card fixture that
 * wires it to a memory store. A test fills the box with put() or the card's own switches, presses
 * controls by id, and compares the toy list in ToyStore with the rows and the count label. The
 * rules covered are the starter pair, the limit of six, taking in a whole kind at once, and when
 * the cloud is offered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/App/Sponsor/GiftChoice.hpp"
#include "Kettlemoor/Services/Bubbles/PoseCard.hpp"
#include "Kettlemoor/App/ToyBox/ToyStore.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/ToyBoxCard.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/HostLabels.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Host/ViewHost.hpp"
#include "Support/HostElements.hpp"

using namespace kettlemoor;

namespace {

// Keeps order and duplicates, so comparisons also check where a toy sits in the box.
std::vector<ToyKind> kinds(const ToyPrefs& prefs) {
    std::vector<ToyKind> out;
    for (const Toy& toy : prefs.toys) out.push_back(toy.kind);
    return out;
}

// The toy box card alone, over a memory settings store, with the sponsor's cloud gift locked.
struct Card {
    // The members must stay in this order, since each is built from ones above it: settings from
    // the store and customs, the kit from settings and queue, the card from kit, toys and gifts.
    // The host's lambda holds `this`, so a Card must not be moved after it is built.
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    CustomCharacterStore customs;
    AppSettings settings{store, customs, std::nullopt};
    platform::ManualQueue queue;
    CardKit kit{settings, queue, {[] { return false; }, [](PoseCard) {}}};
    ToyStore toys{store};
    SponsorGifts gifts{store, false};
    ToyBoxCard card{kit, {toys, gifts}};
    viewkit::ViewHost host{[this] { return card.body(); }};

    Card() {
        qtTestApp();
        host.setSize({420, 1400});
    }
    bool shows(const std::string& id) { return hostelements::shows(host, id); }
    bool press(const std::string& id) { return hostelements::press(host, id); }
    bool pressSwitch() { return press("switch." + std::to_string(rawValue(DesktopTool::toys))); }
    // Compares whole labels, so "2/6" is not found inside a longer text.
    bool says(const std::string& text) {
        for (const auto& label : hostlabels::labels(host)) {
            if (label == text) return true;
        }
        return false;
    }
    // The kinds whose rows the card lists.
    std::vector<ToyKind> rows() {
        // Walks the kinds in their declared order, so the result tells which rows exist but not
        // how they are arranged on screen.
        std::vector<ToyKind> listed;
        for (ToyKind kind : tessel::allCases<ToyKind>()) {
            if (shows("toys.kind." + std::string(rawValue(kind)))) listed.push_back(kind);
        }
        return listed;
    }
    // Replaces whatever was in the box and bypasses the card, so no starter toys are added. The
    // same kind may be given several times.
    void put(std::vector<ToyKind> out) {
        ToyPrefs prefs;
        prefs.on = true;
        for (ToyKind kind : out) prefs.add(kind);
        toys.prefs.set(prefs);
    }
};

// The kinds offered without a gift, in the order both rows() and offered() give them.
const std::vector<ToyKind> kFreeKinds{ToyKind::trampoline, ToyKind::ball, ToyKind::cushion, ToyKind::slide};

}  // namespace

TEST(ToyBoxCard, OffItShowsOnlyTheHeaderAndTagline) {
    Card c;
    EXPECT_TRUE(c.says("고른 장난감을 상자에 모아 둬요. 바탕화면에는 꺼내 두지 않아요"));
    EXPECT_TRUE(c.rows().empty());
    EXPECT_FALSE(c.shows("toys.count"));
    EXPECT_FALSE(c.shows("toys.clear"));
    EXPECT_FALSE(c.card.on());
}

TEST(ToyBoxCard, SwitchingOnWithNoToysPutsOutATrampolineAndABallOnlyOnce) {
    Card c;
    ASSERT_TRUE(c.pressSwitch());
    EXPECT_TRUE(c.toys.prefs.get().on);
    // The box was empty, so the first switch-on fills it with this pair.
    EXPECT_EQ(kinds(c.toys.prefs.get()), (std::vector{ToyKind::trampoline, ToyKind::ball}));
    EXPECT_TRUE(c.store->has("desktopToys"));
    EXPECT_EQ(c.rows(), kFreeKinds);
    EXPECT_TRUE(c.says("2/6"));
    EXPECT_TRUE(c.shows("toys.more.trampoline"));
    EXPECT_TRUE(c.shows("toys.more.ball"));
    // The button for one more appears for kinds that are already out, and no cushion is.
    EXPECT_FALSE(c.shows("toys.more.cushion"));

    ASSERT_TRUE(c.pressSwitch());  // off keeps the toys
    EXPECT_FALSE(c.toys.prefs.get().on);
    EXPECT_EQ(c.toys.prefs.get().toys.size(), 2u);
    ASSERT_TRUE(c.pressSwitch());
    // The box already holds two toys, so no second pair is added, which would have made four.
    EXPECT_EQ(c.toys.prefs.get().toys.size(), 2u);
}

TEST(ToyBoxCard, KindSwitchesPutOneOutOrTakeEveryToyOfTheKindIn) {
    Card c;
    // The balls stand on both sides of the slide, so removing just the first, or just a run of
    // neighbours, would leave one behind.
    c.put({ToyKind::ball, ToyKind::slide, ToyKind::ball, ToyKind::ball});
    ASSERT_TRUE(c.press("toys.kind.ball"));
    EXPECT_EQ(kinds(c.toys.prefs.get()), std::vector{ToyKind::slide});
    EXPECT_FALSE(c.shows("toys.more.ball"));
    ASSERT_TRUE(c.press("toys.kind.cushion"));
    ASSERT_TRUE(c.press("toys.more.cushion"));
    EXPECT_EQ(kinds(c.toys.prefs.get()), (std::vector{ToyKind::slide, ToyKind::cushion, ToyKind::cushion}));
    EXPECT_TRUE(c.says("3/6"));
}

TEST(ToyBoxCard, WithSixToysOutNothingMoreCanBeAddedButKindsCanBeTakenIn) {
    Card c;
    c.put({ToyKind::ball, ToyKind::ball, ToyKind::slide, ToyKind::slide, ToyKind::trampoline, ToyKind::ball});
    const ToyPrefs six = c.toys.prefs.get();
    // None of these three presses may change a full box, whether the kind is new to it or already
    // out. The presses still return true, so the unchanged list is the real check.
    ASSERT_TRUE(c.press("toys.kind.cushion"));
    ASSERT_TRUE(c.press("toys.more.ball"));
    ASSERT_TRUE(c.press("toys.more.slide"));
    EXPECT_EQ(c.toys.prefs.get(), six);
    EXPECT_TRUE(c.says("6/6"));
    ASSERT_TRUE(c.press("toys.kind.slide"));
    // Both slides go, and the other four keep their order.
    EXPECT_EQ(kinds(c.toys.prefs.get()), (std::vector{ToyKind::ball, ToyKind::ball, ToyKind::trampoline, ToyKind::ball}));
}

TEST(ToyBoxCard, TidyingUpTakesEveryToyInAndKeepsTheBoxOn) {
    Card c;
    c.put({ToyKind::trampoline, ToyKind::ball});
    ASSERT_TRUE(c.press("toys.clear"));
    EXPECT_TRUE(c.toys.prefs.get().on);
    EXPECT_TRUE(c.toys.prefs.get().toys.empty());
    EXPECT_TRUE(c.says("0/6"));
    EXPECT_FALSE(c.shows("toys.more.trampoline"));
    EXPECT_FALSE(c.shows("toys.more.ball"));
    int writes = 0;
    // Connected after the first tidy-up, so the count covers the second press alone.
    auto watch = c.toys.willChange.connect([&] { ++writes; });
    ASSERT_TRUE(c.press("toys.clear"));
    EXPECT_EQ(writes, 0) << "the button is disabled at 0/6";
}

TEST(ToyBoxCard, TheCloudIsOfferedOnceItsGiftIsOpenOrWhileOneIsOut) {
    auto store = std::make_shared<platform::MemorySettingsStore>();
    // Both read the same empty store, so the flag is the one difference between them.
    const SponsorGifts locked(store, false), open(store, true);
    struct Case {
        const char* what;
        std::vector<ToyKind> out;
        // A reference, so the gifts must be declared before the cases and outlive them.
        const SponsorGifts& gifts;
        bool cloud;
    };
    const Case cases[] = {
        {"locked, none out", {ToyKind::ball}, locked, false},
        {"locked, a cloud out", {ToyKind::cloud}, locked, true},
        {"open", {}, open, true},
    };
    for (const auto& c : cases) {
        ToyPrefs prefs;
        for (ToyKind kind : c.out) prefs.add(kind);
        auto expected = kFreeKinds;
        // The cloud comes after the free kinds. While locked, it keeps its row as long as one is
        // out, so that it can still be taken in.
        if (c.cloud) expected.push_back(ToyKind::cloud);
        EXPECT_EQ(ToyBoxCard::offered(prefs, c.gifts), expected) << c.what;
    }
    Card card;
    // The fixture's gifts are locked, so the row can come just from the cloud in the box.
    card.put({ToyKind::cloud});
    EXPECT_TRUE(card.shows("toys.kind.cloud"));
    EXPECT_TRUE(card.says("구름 쿠션"));
}
