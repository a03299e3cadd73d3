/*
 * Runs the wardrobe page against an in-memory settings store and checks both what it shows and
 * what it saves. A test presses labelled items in the hosted view or calls the page's methods
 * directly. The resulting outfit lands in `settings.outfits`, keyed by character, and is read back
 * from there. What is shown comes from the host's accessible items, which are rebuilt before each
 * reading. The last two tests compare addresses of the sprite cache that `preview` returns, to
 * tell a kept picture from a rebuilt one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/UI/Wardrobe/WardrobeSettings.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/HostLabels.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor {
namespace {

using Slot = Wardrobe::Slot;

// The page over its own settings (the dog on the menu bar) and a season that gave `owned`.
struct Page {
    // Members are built in this order and destroyed in reverse, and later ones refer to earlier
    // ones: the settings take the store and `customs`, the page takes the settings, and the host's
    // callback calls the page. Reordering them would let one use another before it exists.
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    CustomCharacterStore customs;
    AppSettings settings{store, customs, std::nullopt};
    std::vector<std::string> owned;
    // The callback captures `this` and reads `owned` when it is called, so a test can change what
    // the season gave after the page is built. For the same reason a Page must not be copied or
    // moved, as the callbacks would still point at the old one.
    WardrobeSettings page{WardrobeSettings::Stores{settings, [this] { return owned; }, {}}};
    viewkit::ViewHost host{[this] { return page.body(); }};

    Page() {
        qtTestApp();
        host.setSize({380, 900});
        host.observe(page.changed);
    }

    // Labels of the selected items in the host's order, duplicates kept, so four rows showing "없음"
    // give four entries. The rebuild comes first so that the answer reflects the latest settings.
    std::vector<std::string> selected() {
        host.rebuild();
        std::vector<std::string> on;
        for (const auto& shown : host.accessibleItems()) {
            if (shown.info.selected) on.push_back(shown.info.label);
        }
        return on;
    }
    // Returns a copy keyed by character. An empty map means that no character has an outfit entry.
    std::map<std::string, Outfit> stored() { return settings.outfits.get(); }
    // The name the character picker shows.
    std::string pickerShows() {
        host.rebuild();
        for (const auto& shown : host.accessibleItems()) {
            if (shown.info.isButton && shown.info.label == "캐릭터") return shown.info.value;
        }
        // A text that is no character's name, so a missing picker fails the comparison with a
        // readable message.
        return "no picker";
    }
};

std::vector<std::string> ids(const std::vector<Wardrobe::Item>& items) {
    std::vector<std::string> all;
    for (const auto& item : items) all.push_back(item.id);
    return all;
}

TEST(WardrobeSettings, NothingStoredShowsNothingWornAndEveryPositionAtZero) {
    Page p;
    EXPECT_EQ(p.page.chosenKey(), "dog");
    // The three item rows' "없음" chips and the shirt row's "없음" dot.
    EXPECT_EQ(p.selected(), std::vector<std::string>(4, "없음"));
    // The position labels are counted once nudging is on: one left-right and one up-down value for
    // each of the three item rows, and none for the shirt.
    p.page.setNudging(true);
    const auto labels = hostlabels::labels(p.host);
    EXPECT_EQ(std::ranges::count(labels, "좌우 0"), 3);
    EXPECT_EQ(std::ranges::count(labels, "위아래 0"), 3);
}

TEST(WardrobeSettings, ChipsAndDotsWriteTheOutfitAndEmptyOutfitsAreRemoved) {
    Page p;
    ASSERT_TRUE(hostlabels::press(p.host, "베레모"));
    ASSERT_TRUE(hostlabels::press(p.host, "딸기"));
    Outfit expected;
    expected.head = "beret";
    expected.shirt = "#FF7EA8";  // the colour, not the item's id
    EXPECT_EQ(p.stored(), (std::map<std::string, Outfit>{{"dog", expected}}));
    // Checks the store itself as well, so the outfit has gone past the settings object and been
    // written under its key.
    EXPECT_EQ(p.store->data("outfits").has_value(), true);
    const auto on = p.selected();
    EXPECT_NE(std::ranges::find(on, "베레모"), on.end());
    EXPECT_NE(std::ranges::find(on, "딸기"), on.end());

    // Gives the head a position first, so that stripping has to clear the positions along with the
    // items.
    p.page.setNudge("head", {2, -1});
    ASSERT_TRUE(hostlabels::press(p.host, "다 벗기"));
    EXPECT_TRUE(p.stored().empty());

    // Taking off the last item drops the whole entry, positions included.
    ASSERT_TRUE(hostlabels::press(p.host, "딸기"));
    p.page.setNudge("head", {2, -1});
    // The shirt is the last item worn here. Resetting it leaves an outfit that holds nothing but a
    // position, which must count as empty.
    Outfit none = p.page.outfit();
    none.shirt.reset();
    p.page.setOutfit(none);
    EXPECT_TRUE(p.stored().empty());
}

TEST(WardrobeSettings, SteppersClampAndLeaveNoTraceWithoutAnItem) {
    Page p;
    // Arguments are the slot, whether the move is vertical, and the amount. With nothing worn the
    // step is dropped, so no entry appears that holds only a position.
    p.page.step("head", false, 1);
    EXPECT_TRUE(p.stored().empty());
    EXPECT_EQ(p.page.shown("head", false), 0);

    Outfit hat;
    hat.head = "cap";
    p.page.setOutfit(hat);
    p.page.step("head", true, 1);  // up
    // Up is stored as a negative y but shown as a positive number: one step up stores {0, -1} and
    // shows 1.
    EXPECT_EQ(p.page.nudge("head"), (Outfit::Nudge{0, -1}));
    EXPECT_EQ(p.page.shown("head", true), 1);
    // Twenty steps left stop at -8. The twelve extra steps are not remembered, which is why eight
    // steps right are enough to reach 0 again below.
    for (int i = 0; i < 20; ++i) p.page.step("eyes", false, -1);
    EXPECT_EQ(p.page.nudge("eyes"), (Outfit::Nudge{-8, 0}));

    // Back to 0 on both axes removes the slot, and with no slot left the map goes too.
    p.page.step("head", true, -1);
    for (int i = 0; i < 8; ++i) p.page.step("eyes", false, 1);
    // The dog's entry itself stays, because the cap is still worn; `at` would throw if it had
    // gone.
    EXPECT_EQ(p.stored().at("dog").nudges, std::nullopt);
}

TEST(WardrobeSettings, SeasonItemsAreOfferedOnceGivenOrWhileWorn) {
    Page p;
    const auto head = ids(p.page.offered(Slot::head, std::nullopt));
    EXPECT_EQ(std::ranges::find(head, "s-antlers"), head.end());
    EXPECT_NE(std::ranges::find(head, "beret"), head.end());

    // The page picks this up on the next call to `offered`, with no need to build it again.
    p.owned = {"s-antlers"};
    const auto given = ids(p.page.offered(Slot::head, std::nullopt));
    EXPECT_NE(std::ranges::find(given, "s-antlers"), given.end());
    EXPECT_EQ(std::ranges::find(given, "s-snowcap"), given.end());

    // With nothing owned, wearing the two items is the one reason left for the page to offer them.
    p.owned.clear();
    Outfit worn;
    worn.neck = "s-bell";
    // The shirt is stored as a colour, so the page has to find the season item by that colour to
    // show it as selected.
    worn.shirt = "#B8325A";
    p.page.setOutfit(worn);
    const auto on = p.selected();
    EXPECT_NE(std::ranges::find(on, "방울 목걸이"), on.end());
    EXPECT_NE(std::ranges::find(on, "산딸기"), on.end());
}

TEST(WardrobeSettings, PickerOffersEachCharacterOnceMenuBarFirst) {
    Page p;
    const auto dogFirst = p.page.choices();
    ASSERT_FALSE(dogFirst.empty());
    EXPECT_EQ(dogFirst.front().first, "dog");
    EXPECT_EQ(std::ranges::count_if(dogFirst, [](const auto& c) { return c.first == "dog"; }), 1);
    // Ids ending in "-hd" must not appear as characters of their own in the picker.
    EXPECT_TRUE(std::ranges::none_of(dogFirst, [](const auto& c) { return c.first.ends_with("-hd"); }));

    // `front()` on an empty catalogue would be undefined, so the test stops here if there are no
    // cats.
    ASSERT_FALSE(CatCatalog::all().empty());
    EXPECT_EQ(p.pickerShows(), dogFirst.front().second);
    const std::string cat = CatCatalog::all().front()->id();
    p.page.pick(cat);
    EXPECT_EQ(p.page.chosenKey(), cat);
    EXPECT_EQ(p.pickerShows(), CatCatalog::all().front()->displayName());
    // The cat becomes the menu-bar character elsewhere: it heads the list and "강아지" joins.
    p.settings.catID.set(cat);
    p.settings.character.set(tessel::SpriteCharacter::cat);
    const auto catFirst = p.page.choices();
    EXPECT_EQ(catFirst.front().first, cat);
    EXPECT_EQ(catFirst[1], (std::pair<std::string, std::string>{"dog", "강아지"}));
    // The cat is the menu-bar character at this moment, unlike at the first pick. Switching the
    // menu bar to the dog afterwards tells a followed choice from a remembered cat: a remembered
    // one would still give the cat's key.
    p.page.pick(cat);
    p.settings.character.set(tessel::SpriteCharacter::dog);
    EXPECT_EQ(p.page.chosenKey(), "dog");  // picking the menu-bar character follows it
}

TEST(WardrobeSettings, PreviewIsKeptWhileKeyAndOutfitStay) {
    Page p;
    Outfit hat;
    hat.head = "crown";
    // An equal address on the second call means the same cache object was handed back. The
    // pointers are compared but never followed.
    const DogSpriteCache* first = &WardrobeSettings::preview("dog", hat, p.settings);
    EXPECT_EQ(&WardrobeSettings::preview("dog", hat, p.settings), first);
    Outfit other = hat;
    other.eyes = "sun";
    const DogSpriteCache* second = &WardrobeSettings::preview("dog", other, p.settings);
    EXPECT_EQ(&WardrobeSettings::preview("dog", other, p.settings), second);
}

TEST(WardrobeSettings, PreviewIsRebuiltWhenTheLookChanges) {
    const std::string cat = CatCatalog::all().front()->id();
    struct Case {
        const char* name;
        std::string key;
        std::function<void(AppSettings&)> change;
    };
    // Each change reads a setting, alters the copy and sets it back. Key and outfit stay the same
    // throughout, so a preview kept by those two alone would wrongly survive.
    const Case cases[] = {
        {"the dog's coat", "dog",
         [](AppSettings& settings) {
             auto profile = settings.profile.get();
             profile.baseColor = tessel::RGBColor::fromHex("#102030");
             settings.profile.set(profile);
         }},
        {"the cat's edited look", cat,
         [&cat](AppSettings& settings) {
             auto looks = settings.catLooks.get();
             looks[cat].baseColor = tessel::RGBColor::fromHex("#102030");
             settings.catLooks.set(looks);
         }},
    };
    for (const auto& c : cases) {
        Page p;
        const Outfit none;
        // Used afterwards for its address alone, since the rebuild may have replaced the object it
        // points to.
        const DogSpriteCache* before = &WardrobeSettings::preview(c.key, none, p.settings);
        c.change(p.settings);
        EXPECT_NE(&WardrobeSettings::preview(c.key, none, p.settings), before) << c.name;
    }
}

}  // namespace
}  // namespace kettlemoor
