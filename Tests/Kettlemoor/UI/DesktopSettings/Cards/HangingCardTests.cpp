/*
 * Checks the hanging friends' card: which rows it shows, when its wind note appears, which sound
 * controls are enabled, and how a choice of friend changes a slot. Stores holds the memory
 * settings and a weather window, and Card builds the hanging store, the card and its host on top
 * of them. Most tests change the preferences through set() and then look views up with find(),
 * both of which lay the page out again. The last test calls the card's own functions on plain
 * slots and needs no host.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/App/Hanging/HangingPrefs.hpp"
#include "Kettlemoor/Services/Bubbles/PoseCard.hpp"
#include "Kettlemoor/App/Weather/WeatherWindow.hpp"
#include "Kettlemoor/Metrics/Weather/WeatherService.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/HangingCard.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Host/ViewHost.hpp"

using namespace kettlemoor;

namespace {

// The stores the card reads, in memory, with a weather window that never loads.
struct Stores {
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    CustomCharacterStore customs;
    AppSettings settings{store, customs, std::nullopt};
    platform::ManualQueue queue;
    // Answers each request at once with an empty reply, so no test waits for a forecast.
    WeatherService forecast{store, [](const WeatherRequest&, auto reply) { reply({}); }, queue};
    WeatherWindow weather{{.defaults = store,
                           .queue = queue,
                           .service = forecast,
                           .reduceMotion = [] { return false; },
                           .say = [](const std::string&, SpeechAnchor) {},
                           .pick = [](std::size_t) { return std::size_t(0); },
                           .mainVisibleFrame = [] { return std::optional<desktop::Rect>(); },
                           .askCityName = [] { return std::optional<std::string>(); },
                           .cityNotFound = [](const std::string&) {},
                           .searchCity = [](std::string, std::function<void(std::optional<WeatherCity>)>) {
                               return platform::Cancellable();
                           }}};
};

// The hanging friends' card alone.
struct Card {
    Card() {
        qtTestApp();
        host.setSize({420, 3000});
    }

    // Has to come first: the hanging store, the kit and the card are all built from what it holds,
    // and members are destroyed in reverse order, so it also outlives them.
    Stores page;
    HangingStore store{page.store};
    CardKit kit{page.settings, page.queue, {[] { return false; }, [](PoseCard) {}}};
    // What the picture chooser returns; without a value it acts as a cancelled pick.
    std::optional<std::string> pickAnswer;
    int picks = 0;
    int samples = 0;
    HangingCard card{kit, {store, page.weather, page.settings,
                           [this] {
                               ++picks;
                               return pickAnswer;
                           },
                           [this] { ++samples; }}};
    viewkit::ViewHost host{[this] { return card.body(); }};

    // Lets the caller edit a copy of the preferences, stores it in one write and lays the page out
    // again, so fields the caller leaves alone keep their values.
    void set(const std::function<void(HangPrefs&)>& change) {
        HangPrefs prefs = store.prefs.get();
        change(prefs);
        store.prefs.set(prefs);
        host.rebuild();
    }
    // Lays the page out before looking, so the result reflects the latest change; null when no
    // view has the id.
    viewkit::Element* find(const std::string& id) {
        host.rebuild();
        return host.find(id);
    }
    // Counts upwards from slot1 and stops at the first missing id, so the rows must be numbered
    // without gaps to be counted in full.
    int slotRows() {
        int rows = 0;
        while (find("hanging.slot" + std::to_string(rows + 1))) ++rows;
        return rows;
    }
};

}  // namespace

TEST(HangingCard, ShowsOneRowPerShownFriendOnlyWhileOn) {
    Card c;
    EXPECT_FALSE(c.find("hanging.options")) << "off: only the head and the tagline";
    struct Step { std::int64_t count; std::size_t slots; int rows; };
    // The expected rows are the smaller of count and slots, and never below zero: 3 of 5 gives 3,
    // 5 of 2 gives 2, and -2 of 5 gives 0.
    const Step steps[] = {{3, 5, 3}, {5, 5, 5}, {5, 2, 2}, {0, 5, 0}, {-2, 5, 0}};
    // One card goes through all the steps, so going from 5 rows to 2 also checks that surplus rows
    // disappear.
    for (const Step& s : steps) {
        c.set([&](HangPrefs& p) {
            p.on = true;
            p.count = s.count;
            p.slots.resize(s.slots, HangSlot{});
        });
        // The options stay on the page even when the count leaves no row to show.
        EXPECT_TRUE(c.find("hanging.options"));
        EXPECT_EQ(c.slotRows(), s.rows) << s.count << " of " << s.slots;
    }
}

TEST(HangingCard, TheWindNoteShowsForTheTownsWindOnlyWithoutTheWeatherWindow) {
    Card c;
    c.set([](HangPrefs& p) { p.on = true; });
    EXPECT_FALSE(c.find("hanging.windNote"));
    c.set([](HangPrefs& p) { p.wind = WindLevel::local; });
    EXPECT_TRUE(c.find("hanging.windNote"));
    // The wind is still local here; turning on the weather window alone is enough to take the note
    // away.
    c.page.weather.setOn(true);
    EXPECT_FALSE(c.find("hanging.windNote"));
}

TEST(HangingCard, TheVolumeNeedsTheChimeAndTheSampleAlsoTheFriendSounds) {
    struct Case { bool sound, friendSounds, volume, sample; };
    // The middle case tells the two controls apart: with the chime on but the friend sounds off,
    // the volume can be set while the sample stays disabled.
    const Case cases[] = {{false, true, false, false}, {true, false, true, false}, {true, true, true, true}};
    for (const Case& k : cases) {
        Card c;
        c.page.settings.friendSounds.set(k.friendSounds);
        c.set([&](HangPrefs& p) {
            p.on = true;
            p.sound = k.sound;
        });
        // Both controls remain on the page when they cannot be used; only their enabled flag
        // changes.
        EXPECT_EQ(c.find("hanging.volume")->environment.enabled, k.volume) << k.sound << k.friendSounds;
        EXPECT_EQ(c.find("hanging.sample")->environment.enabled, k.sample) << k.sound << k.friendSounds;
    }
}

TEST(HangingCard, ChoosingWhoHangsKeepsOrDropsThePicture) {
    HangSlot mochi;
    mochi.character = "mochi";
    HangSlot framed = mochi;
    framed.imagePath = "/pics/a.png";
    EXPECT_EQ(HangingCard::who(HangSlot{}), "");
    EXPECT_EQ(HangingCard::who(mochi), "mochi");
    EXPECT_EQ(HangingCard::who(framed), "@photo") << "a picture wins over the character";

    std::optional<std::string> answer;
    // Holds answer by reference, so assigning to answer later changes what the next pick returns.
    const auto pick = [&answer] { return answer; };
    std::vector<HangSlot> slots{mochi};
    // The result tells whether the slots were changed: a cancelled pick gives false and leaves the
    // slot as it was.
    EXPECT_FALSE(HangingCard::choose(slots, 0, "@photo", pick)) << "cancelled";
    EXPECT_EQ(slots[0], mochi);
    answer = "/pics/b.png";
    EXPECT_TRUE(HangingCard::choose(slots, 0, "@photo", pick));
    EXPECT_EQ(slots[0].imagePath, "/pics/b.png");
    EXPECT_EQ(slots[0].character, "mochi") << "the character stays";
    EXPECT_TRUE(HangingCard::choose(slots, 0, "", pick));
    EXPECT_EQ(slots[0], HangSlot{}) << "the own character clears both";
    // The list has a single slot, so index 3 is refused before anything is written.
    EXPECT_FALSE(HangingCard::choose(slots, 3, "", pick)) << "no such slot";
}
