/*
 * Drives a CursorFriendLaunch over memory-backed settings, a hand-advanced queue and services that
 * write down each call, so a whole start can be checked without windows or files. Launch bundles
 * these parts. A test puts choices into the stores, calls launch(), then reads back the call list,
 * the stored settings or the rebuild count. The static ranking and sorting of packs are checked
 * first, on their own. The later tests cover the start order, the fallback for a missing choice,
 * the first-run defaults and the delayed rebuild. Time moves only through queue.advance(), so the
 * delays are exact.
 */
#include "Kettlemoor/App/Buddy/CursorFriendLaunch.hpp"

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Kettlemoor/App/StatusMenu/StatusMenuTestSupport.hpp"
#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Platform/ManualQueue.hpp"

namespace kettlemoor {
namespace {

using namespace std::chrono_literals;
using testing::ids;
using testing::packs;
using tessel::SpriteCharacter;

// The cursor friend's stores over one memory store, with these custom characters.
struct Stores {
    // Members are built in declaration order, and that order matters: settings takes both defaults
    // and customs, and motion takes defaults. Settings and motion share one store, so a second
    // AppSettings or MotionStore opened over it sees what the first one saved.
    std::shared_ptr<platform::MemorySettingsStore> defaults = std::make_shared<platform::MemorySettingsStore>();
    CustomCharacterStore customs;
    AppSettings settings{defaults, customs, std::nullopt};
    MotionStore motion{defaults};

    // Sets customs alone; the other members use their initializers above, which run in declaration
    // order whatever this list says.
    explicit Stores(std::vector<CustomCharacter> characters) : customs(std::move(characters)) {}
};

// A launch over memory stores that records what it started, in order.
struct Launch {
    // The launch comes last among the members because it refers to the stores and the queue, and
    // its callbacks write to calls, rebuilds and bundle. They therefore exist before it is built
    // and outlive it when the struct is destroyed.
    Stores stores;
    platform::ManualQueue queue;
    std::vector<AnimatedCharacterPtr> bundle;
    std::vector<std::string> calls;
    int rebuilds = 0;
    CursorFriendLaunch launch{*stores.defaults, stores.settings, stores.motion, queue, services()};

    // The default IDs are already in rank order, so a test of the sorting has to pass its own
    // list.
    explicit Launch(std::vector<std::string> packIDs = {"x-nubbinpom", "x-tabbin"},
                    std::vector<CustomCharacter> customs = {})
        : stores(std::move(customs)), bundle(packs(packIDs)) {}

    // Runs while the launch member is being initialized, so it may only use members declared above
    // it. The callbacks capture this, which ties them to this one object. Every callback adds a
    // word to calls, so a single comparison checks both order and count. The observed list names
    // the two signals, one per store, whose changes should lead to a rebuild.
    CursorFriendLaunch::Services services() {
        return {
            .loadPacks = [this] { calls.push_back("packs"); return bundle; },
            .addOriginal = [this](const AnimatedCharacterPtr& pack) { calls.push_back("catalogue " + pack->id()); },
            .startBuddy = [this] { calls.push_back("buddy"); },
            .startRug = [this] { calls.push_back("rug"); },
            .createStatusItem = [this] { calls.push_back("item"); },
            .rebuild = [this] { ++rebuilds; calls.push_back("rebuild"); },
            .startUpdate = [this] { calls.push_back("update"); },
            .observed = {&stores.settings.willChange, &stores.motion.willChange},
        };
    }
};

TEST(CursorFriendLaunch, RanksAPackByTheFirstListedNameThatFollowsADash) {
    struct Case { const char* id; int rank; };
    // A name counts only right after a dash and in exact case; anything else ranks 99. When
    // several names match, the list order decides and not the place in the ID: "a-lopsy-nubbinpom"
    // holds ranks 2 and 0 and gets 0. In "xnubbinpom-" the dash comes after the name, so it ranks
    // 99.
    const Case cases[] = {
        {"x-nubbinpom", 0}, {"pack-tabbin", 1}, {"a-lopsy", 2}, {"b-sailpuff-2", 3}, {"c-dumplo", 4},
        {"d-pebblo", 5},    {"a-lopsy-nubbinpom", 0}, {"nubbinpom", 99}, {"x-Nubbinpom", 99}, {"", 99},
        {"xnubbinpom-", 99}, {"--tabbin", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(CursorFriendLaunch::order(c.id), c.rank) << c.id;
}

TEST(CursorFriendLaunch, SortsPacksByRankKeepingTheLoaderOrderWithinARank) {
    // The ranks are 1, 99, 0 and 5, so the unlisted "y" moves to the end.
    EXPECT_EQ(ids(CursorFriendLaunch::inPackOrder(packs({"x-tabbin", "y", "x-nubbinpom", "z-pebblo"}))),
              (std::vector<std::string>{"x-nubbinpom", "x-tabbin", "z-pebblo", "y"}));
    // Both lopsy packs rank 2, and q and p both rank 99. Equal ranks keep their input order, which
    // an unstable sort would not promise; sorting by ID would put a-lopsy first.
    EXPECT_EQ(ids(CursorFriendLaunch::inPackOrder(packs({"q", "b-lopsy", "p", "a-lopsy"}))),
              (std::vector<std::string>{"b-lopsy", "a-lopsy", "q", "p"}));
}

// The loader returns tabbin first, so the catalogue calls show that the packs are sorted before
// they are added. The second launch() must add nothing to the list.
TEST(CursorFriendLaunch, StartsEverythingOnceInOrder) {
    Launch l({"x-tabbin", "x-nubbinpom"});
    l.launch.launch();
    l.launch.launch();
    EXPECT_EQ(l.calls, (std::vector<std::string>{"packs", "catalogue x-nubbinpom", "catalogue x-tabbin", "buddy", "rug",
                                                 "item", "rebuild", "update"}));
    EXPECT_EQ(ids(l.launch.packs()), (std::vector<std::string>{"x-nubbinpom", "x-tabbin"}));
}

TEST(CursorFriendLaunch, KeepsAChoiceThatExistsAndOtherwiseChoosesTheFirstPack) {
    const std::string custom = "8F3C2A44-1B6D-4E2A-9C1F-2D4B6A8E0C11";
    const std::string gone = "0B7E5D33-6A2C-4F19-8E4D-3C5A7B9D1E22";
    // The first entries of the catalogues stand for a cat and a built-in original that exist.
    // Taking them from the catalogue keeps the test valid when the IDs there change; at(0) throws
    // if a catalogue is empty.
    const std::string cat = CatCatalog::all().at(0)->id();
    const std::string builtIn = OriginalCatalog::all().at(0)->id();
    const std::vector<std::string> two{"x-nubbinpom", "x-tabbin"};
    struct Case {
        const char* name;
        SpriteCharacter character;
        std::optional<std::string> id;  // the chosen kind's own id
        std::vector<std::string> packs;
        SpriteCharacter shown;
        std::optional<std::string> originalID;
    };
    // A choice that resolves is kept, with or without packs. One that doesn't becomes an original
    // with the first pack's ID. With no packs to fall back on, the kind is still original, but the
    // stale "x-gone" is cleared to no ID.
    const Case cases[] = {
        {"a dog look", SpriteCharacter::dog, std::nullopt, two, SpriteCharacter::dog, std::nullopt},
        {"a dog look, no packs", SpriteCharacter::dog, std::nullopt, {}, SpriteCharacter::dog, std::nullopt},
        {"a cat", SpriteCharacter::cat, cat, two, SpriteCharacter::cat, std::nullopt},
        {"a cat that is gone", SpriteCharacter::cat, "no-such-cat", two, SpriteCharacter::original, "x-nubbinpom"},
        {"a custom character", SpriteCharacter::custom, custom, two, SpriteCharacter::custom, std::nullopt},
        {"a custom character that is gone", SpriteCharacter::custom, gone, two, SpriteCharacter::original, "x-nubbinpom"},
        {"the second pack", SpriteCharacter::original, "x-tabbin", two, SpriteCharacter::original, "x-tabbin"},
        {"a built-in original", SpriteCharacter::original, builtIn, two, SpriteCharacter::original, builtIn},
        {"a pack that is gone", SpriteCharacter::original, "x-gone", two, SpriteCharacter::original, "x-nubbinpom"},
        {"an original without id", SpriteCharacter::original, std::nullopt, two, SpriteCharacter::original,
         "x-nubbinpom"},
        {"a pack that is gone, no packs", SpriteCharacter::original, "x-gone", {}, SpriteCharacter::original,
         std::nullopt},
    };
    for (const auto& c : cases) {
        Launch l(c.packs, {CustomCharacter(custom, "mine")});
        auto& settings = l.stores.settings;
        settings.character.set(c.character);
        // Sets the ID of the chosen kind alone. A dog look has no ID here, so its choice holds
        // even when there are no packs.
        switch (c.character) {
            case SpriteCharacter::cat: settings.catID.set(c.id); break;
            case SpriteCharacter::custom: settings.customCharacterID.set(c.id); break;
            case SpriteCharacter::original: settings.originalID.set(c.id); break;
            case SpriteCharacter::dog: break;
        }
        l.launch.launch();
        EXPECT_EQ(settings.character.get(), c.shown) << c.name;
        // originalID matters only when an original is shown. For the other kinds shownCharacter()
        // must agree with the stored kind, which shows that the choice really resolves.
        if (c.shown == SpriteCharacter::original) EXPECT_EQ(settings.originalID.get(), c.originalID) << c.name;
        else EXPECT_EQ(settings.shownCharacter(), c.shown) << c.name;
        // What the launch chose is stored, so the next start finds it.
        AppSettings reopened(l.stores.defaults, l.stores.customs, std::nullopt);
        EXPECT_EQ(reopened.character.get(), c.shown) << c.name;
    }
    // A first start has no choice stored: the first pack.
    Launch first(two);
    first.launch.launch();
    EXPECT_EQ(first.stores.settings.character.get(), SpriteCharacter::original);
    EXPECT_EQ(first.stores.settings.originalID.get(), "x-nubbinpom");
}

TEST(CursorFriendLaunch, AppliesTheFirstRunDefaultsOnlyWhileTheKeyIsAbsent) {
    Launch first;
    // Switched off beforehand, so the check below proves that the first-run defaults write over an
    // existing value when the key is absent.
    first.stores.motion.cursorBuddy.set(false);
    first.launch.launch();
    EXPECT_TRUE(first.stores.motion.cursorBuddy.get());
    EXPECT_EQ(first.stores.motion.buddySize.get(), BuddySize::large);
    EXPECT_EQ(first.stores.motion.buddyBoost.get(), BuddyBoost::big);
    EXPECT_EQ(first.stores.defaults->boolean("nubbin.firstRun"), true);

    // The user's later choice survives the next start over the same store.
    first.stores.motion.buddySize.set(BuddySize::small);
    MotionStore reopened(first.stores.defaults);
    platform::ManualQueue queue;
    // The empty services give no callbacks and no packs, so this start has to get by without them;
    // only the stored values matter here.
    CursorFriendLaunch again(*first.stores.defaults, first.stores.settings, reopened, queue, {});
    again.launch();
    EXPECT_EQ(reopened.buddySize.get(), BuddySize::small);

    // The presence of the key decides, not its value: a stored false blocks the defaults just as
    // true does, and is left as false. The buddy then stays off and its size stays at medium.
    for (const bool stored : {true, false}) {
        Launch later;
        later.stores.defaults->set("nubbin.firstRun", stored);
        later.stores.motion.cursorBuddy.set(false);
        later.launch.launch();
        EXPECT_FALSE(later.stores.motion.cursorBuddy.get()) << stored;
        EXPECT_EQ(later.stores.motion.buddySize.get(), BuddySize::medium) << stored;
        EXPECT_EQ(later.stores.defaults->boolean("nubbin.firstRun"), stored);
    }
}

TEST(CursorFriendLaunch, RebuildsOnce150MillisecondsAfterABurstOfChanges) {
    Launch l;
    l.launch.launch();
    ASSERT_EQ(l.rebuilds, 1);
    // Ten changes, 10 ms apart and alternating between the two stores, so both signals feed one
    // shared delay. The last comes at 90 ms and flips friendSounds from false to true; no time
    // passes after it inside the loop.
    for (int i = 0; i < 10; ++i) {
        if (i % 2 == 0) l.stores.motion.buddySize.set(BuddySize::huge);
        else l.stores.settings.friendSounds.set(i % 4 == 1);
        if (i < 9) l.queue.advance(10ms);
    }
    // This is 239 ms after the first change but 149 ms after the last. A delay counted from the
    // first change would already have fired, so each change must restart the wait. Two more
    // milliseconds pass the 150 ms mark, and the extra second shows that no second rebuild is left
    // waiting.
    l.queue.advance(149ms);
    EXPECT_EQ(l.rebuilds, 1);
    l.queue.advance(2ms);
    EXPECT_EQ(l.rebuilds, 2);
    l.queue.advance(1s);
    EXPECT_EQ(l.rebuilds, 2);
}

// Building the object must not subscribe to the stores; launch() does that. Otherwise this change
// would cause a rebuild before the packs are loaded.
TEST(CursorFriendLaunch, NothingIsObservedBeforeTheLaunch) {
    Launch l;
    l.stores.motion.buddySize.set(BuddySize::huge);
    l.queue.advance(1s);
    EXPECT_EQ(l.rebuilds, 0);
}

}  // namespace
}  // namespace kettlemoor
