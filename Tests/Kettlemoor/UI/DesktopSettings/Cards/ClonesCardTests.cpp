/*
 * Drives the clones card by clicking its controls and reading back what was stored. The Card
 * fixture puts the settings, the clone store and the card over one memory store, so a click's
 * effect can be seen either in ClonePrefs or under a plain key. Its helpers rebuild the host
 * before looking for an element, because the rows depend on the current preferences.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Kettlemoor/App/Clones/CloneStore.hpp"
#include "Kettlemoor/Services/Bubbles/PoseCard.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/ClonesCard.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Host/ViewHost.hpp"

using namespace kettlemoor;

namespace {

// The clones card alone over a memory settings store.
struct Card {
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    CustomCharacterStore customs;
    AppSettings settings{store, customs, std::nullopt};
    platform::ManualQueue queue;
    CardKit kit{settings, queue, {[] { return false; }, [](PoseCard) {}}};
    CloneStore clones{store};
    int added = 0;
    // The add callback just counts, so pressing the button leaves the list of clones as it was.
    ClonesCard card{kit, {clones, store, [this] { ++added; }}};
    viewkit::ViewHost host{[this] { return card.body(); }};

    Card() {
        qtTestApp();
        host.setSize({420, 1400});
    }
    // Starts from the current preferences and replaces the switch, the motion and the list,
    // leaving other fields alone. The index becomes the last digit of each id, so ids keep their
    // usual length for up to ten spots.
    void set(bool on, int spots, bool moves = true) {
        ClonePrefs prefs = clones.prefs.get();
        prefs.on = on;
        prefs.moves = moves;
        prefs.clones.clear();
        for (int i = 0; i < spots; ++i)
            prefs.clones.push_back({"00000000-0000-4000-8000-00000000000" + std::to_string(i), std::nullopt, 0.5, 0});
        clones.prefs.set(prefs);
    }
    bool shows(const std::string& id) {
        host.rebuild();
        return host.find(id) != nullptr;
    }
    // Clicks the middle of the element. A failed ASSERT leaves this helper but not the calling
    // test, which goes on with the failure recorded.
    void press(const std::string& id) {
        host.rebuild();
        auto* element = host.find(id);
        ASSERT_NE(element, nullptr) << id;
        host.pointerDown(element->frame.center());
        host.pointerUp(element->frame.center());
    }
};

TEST(ClonesCard, TheSwitchOnlyPutsTheClonesOutAndShowsTheirRows) {
    Card c;
    EXPECT_FALSE(c.shows("clones.options"));
    c.press("switch." + std::to_string(rawValue(DesktopTool::clones)));
    // Compares against default preferences with one field changed, so the case fails if the switch
    // also adds clones or alters another option.
    ClonePrefs expected;
    expected.on = true;
    EXPECT_EQ(c.clones.prefs.get(), expected);
    EXPECT_TRUE(c.shows("clones.options") && c.shows("clones.count") && c.shows("details.clones"));
}

TEST(ClonesCard, TheButtonsFollowTheCountAgainstTheLimit) {
    struct Case {
        int spots;
        bool adds;
        bool clears;
    };
    // No clones, a middle count, and eight, where adding is refused. A fresh card per case keeps
    // the added counter at zero to begin with.
    for (const Case k : {Case{0, true, false}, Case{3, true, true}, Case{8, false, true}}) {
        Card c;
        c.set(true, k.spots);
        c.press("clones.add");
        EXPECT_EQ(c.added, k.adds ? 1 : 0) << k.spots;
        c.press("clones.clear");
        // With no spots the list is empty whatever the button does, so the check has weight at 3
        // and 8, where it must really be emptied.
        EXPECT_EQ(c.clones.prefs.get().clones.empty(), k.clears || k.spots == 0) << k.spots;
        EXPECT_TRUE(c.clones.prefs.get().on) << "clearing keeps the switch";
    }
}

TEST(ClonesCard, TheGamesNeedMotionAndMixingAndTheDanceIsThePagesValue) {
    Card c;
    c.set(true, 2, false);
    c.press("clones.tag");
    EXPECT_FALSE(c.clones.prefs.get().tag) << "disabled while the clones stand still";
    // Turning motion on enables the games, and the same click on tag that was ignored above now
    // takes effect.
    c.press("clones.moves");
    EXPECT_TRUE(c.clones.prefs.get().moves);
    c.press("clones.tag");
    c.press("clones.train");
    EXPECT_TRUE(c.clones.prefs.get().tag && c.clones.prefs.get().train);
    c.press("clones.dance");
    // The dance is read from the store under its own key, not from ClonePrefs like the two games.
    EXPECT_EQ(c.store->boolean("friends.dance"), true);
}

}  // namespace
