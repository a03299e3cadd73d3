/*
 * Drives a DogPickerView through an off-screen host: the tests find elements by their accessible
 * label, click the centre of their frames, and check what reached the settings store, the
 * callbacks and the shared PopoverMemory. The Picker fixture owns all that a page borrows and
 * rebuilds the host before each look-up, so labels and frames follow the current state. Settings
 * are prepared first, then open() builds the page and starts counting writes, so the count leaves
 * the preparation out. PopoverMemory outlives a single test, so a test that asks whether a choice
 * ended the page first puts it on the dog page.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "Kettlemoor/App/Shell/PageMemory.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCharacterSet2.hpp"
#include "Kettlemoor/Sprite/Looks/RenderStyleArt.hpp"
#include "Kettlemoor/UI/Picker/DogPickerView.hpp"
#include "Kettlemoor/UI/Components/SpriteHolder.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Platform/WorkerPool.hpp"
#include "Support/HostLabels.hpp"
#include "Support/QtTestApp.hpp"
#include "Support/TempFolder.hpp"
#include "TesselCore/Original/OriginalInfo.hpp"
#include "ViewKit/Host/ViewHost.hpp"

using namespace kettlemoor;
using tessel::SpriteCharacter;

namespace {

namespace fs = std::filesystem;

// The base original and its smooth twin. The two ids differ only by the "-hd" suffix.
const std::string tanCat = "original-tan-cat";
const std::string tanCatHD = "original-tan-cat-hd";

// Keeps the URLs it is asked to open and reports success, so nothing leaves the test process.
// Opening an application is refused.
struct RecordingOpener final : AppOpener {
    std::vector<std::string> urls;
    bool openApplication(std::string_view) override { return false; }
    bool openURL(std::string_view url) override {
        // The argument is only a view, so the text is copied into a string that can be read after
        // the call.
        urls.emplace_back(url);
        return true;
    }
};

// Keeps the menu last shown, so a test can right click, read the titles and then run an action
// itself. Each showMenu replaces the menu before it.
struct Screen final : viewkit::ScreenServices {
    void placeEditors(const std::vector<viewkit::EditorSpec>&) override {}
    void showMenu(const std::vector<viewkit::MenuItem>& shown, const QRectF&) override { menu = shown; }
    std::vector<viewkit::MenuItem> menu;
};

using testsupport::TempFolder;

// A custom character with one plain frame per pose.
CustomCharacter customCharacter(int n) {
    // Room for the 36 characters of the id and the closing zero. With n = 1 the id ends in
    // 000000000001, as %012d pads to twelve digits.
    char id[37];
    std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", n);
    // Number 0 stands for a character without a name, which the default-name test relies on. Any
    // other number is part of the name.
    CustomCharacter c{id, n == 0 ? "" : "내 캐릭터 " + std::to_string(n)};
    for (std::size_t i = 0; i < tessel::allCases<tessel::DogPose>().size(); ++i) {
        c.frames.push_back({tessel::Frame(68 * 40 * 4, 200)});
    }
    return c;
}

// Numbers start at 1, so no character in the list is unnamed and "내 캐릭터 1" exists whenever count
// is above zero.
std::vector<CustomCharacter> customCharacters(int count) {
    std::vector<CustomCharacter> list;
    for (int i = 1; i <= count; ++i) list.push_back(customCharacter(i));
    return list;
}

// The built-in tan cat's twin in smooth art, put in the catalogue once for the whole run.
void ensureTwin() {
    // The catalogue is shared by the tests of a run, so this check lets each test that needs the
    // twin call the function, whichever runs first.
    if (RenderStyleArt::hasOriginal(tanCatHD)) return;
    OriginalCatalog::add(std::make_shared<const OriginalCharacterSet2>(
        tanCatHD, "고해상 치즈냥", "", "", tessel::OriginalInfo::all().front().json, std::nullopt));
}

// A look that matches no breed.
tessel::DogProfile ownLook() {
    // Starts from the default dog and changes the colour, because the look decides whether a breed
    // matches. The name alone would not make it a look of its own.
    tessel::DogProfile look = tessel::DogProfile::defaultDog();
    look.baseColor = tessel::RGBColor{1, 2, 3};
    look.name = "몽이";
    return look;
}

// The picker over settings of its own, hosted off screen, recording its callbacks.
struct Picker {
    // Members are destroyed from the bottom up: the host goes before the page it draws, and the
    // page before the queue, opener, sprites and settings it was given. Keep that order when
    // adding members.
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    // Held by pointer because the constructor body builds it, after qtTestApp(). The settings
    // refer to it, so it is declared before them.
    std::unique_ptr<CustomCharacterStore> customs;
    std::unique_ptr<AppSettings> settings;
    SpriteHolder sprites;
    RecordingOpener opener;
    platform::ManualQueue queue;
    TempFolder folder;
    int creates = 0;
    int backs = 0;
    // Counts change signals from the settings since the last open(), whichever setting they come
    // from.
    int writes = 0;
    std::vector<std::string> edits;
    std::vector<std::string> previews;
    // Empty until open() or a test fills it. The host's builder dereferences it, so nothing may
    // rebuild the host before then.
    std::optional<DogPickerView> page;
    Screen screen;
    // The builder captures this, so a Picker has to stay where it was made.
    viewkit::ViewHost host{[this] { return page->body(); }};
    platform::Subscription counting;

    explicit Picker(std::vector<CustomCharacter> characters = {}) {
        qtTestApp();
        customs = std::make_unique<CustomCharacterStore>(std::move(characters));
        settings = std::make_unique<AppSettings>(store, *customs, std::nullopt);
        host.setScreenServices(&screen);
        host.setSize({400, 3000});
    }

    // Only a path. Nothing in the fixture creates the folder, which is how the packs test can tell
    // that the button did.
    fs::path packs() const { return folder.path() / "Packs"; }

    // Builds the page from the settings as they stand now. Without a tab or species the page picks
    // them from the character shown.
    DogPickerView& open(std::optional<PickerTab> tab = std::nullopt, std::optional<PickerSpecies> species = std::nullopt) {
        // Drops an earlier page before the arguments of the new one are built. emplace alone would
        // destroy it only after that.
        page.reset();
        // The callbacks only record. A preview, for example, adds an id to previews and leaves the
        // settings alone, so any write counted later comes from the page itself.
        page.emplace(*settings, sprites, *customs, GridColumns{3, 10, 8}, [this] { ++creates; },
                     [this](const std::string& id) { edits.push_back(id); },
                     [this](const std::string& id) { previews.push_back(id); }, [this] { ++backs; }, tab, species,
                     DogPickerView::Desk{opener, packs()},
                     GPTPetFlow(PetSheetDialogs{}, folder.path() / "Imported", folder.path() / "Codex", opener,
                                platform::WorkerPool::shared(), queue));
        // Connected last, so neither the test's own preparation nor the building of the page is
        // counted.
        counting = settings->willChange.connect([this] { ++writes; });
        return *page;
    }

    // Rebuilds first, so a look-up after a click sees the new labels and frames instead of those
    // from before it.
    std::vector<viewkit::AccessibleItem> items() {
        host.rebuild();
        return host.accessibleItems();
    }
    // Compares whole labels and returns a copy of the first match, since the list it searches is
    // gone when the call ends.
    std::optional<viewkit::AccessibleItem> item(const std::string& label) {
        for (const auto& it : items()) {
            if (it.info.label == label) return it;
        }
        return std::nullopt;
    }
    // The button of that label, else any element of it.
    std::optional<viewkit::AccessibleItem> control(const std::string& label) {
        // One text can appear twice: with a cat shown, "고양이" is both the subtitle and the species
        // cell. Taking the button first makes clicks and selection checks hit the cell.
        const auto all = items();
        for (const auto& it : all) {
            if (it.info.label == label && it.info.isButton) return it;
        }
        return item(label);
    }
    bool says(const std::string& label) { return item(label).has_value(); }
    // True means that the element was found, not that the click had an effect. A full create cell
    // is pressed with true and still creates nothing.
    bool press(const std::string& label) {
        const auto found = control(label);
        if (!found) return false;
        // Down and up at the same point make one click. The frame is from the rebuild inside
        // control(), so it matches what the host now shows.
        host.pointerDown(found->frame.center());
        host.pointerUp(found->frame.center());
        return true;
    }
    // A right click on the element of that label.
    bool rightClick(const std::string& label) {
        const auto found = control(label);
        // False either when the label is missing or when the host reports that the click was not
        // taken.
        return found && host.secondaryClick(found->frame.center());
    }
    // Also false when no element has the label, so a test that must know the cell is there has to
    // ask says() or press() as well.
    bool selected(const std::string& label) {
        const auto found = control(label);
        return found && found->info.selected;
    }
    // Reads the raw stored bytes instead of the settings object, so it shows what was really
    // saved. A key with no data gives JSON null.
    nlohmann::json stored(const std::string& key) const {
        const auto data = store->data(key);
        if (!data) return nullptr;
        return nlohmann::json::parse(data->begin(), data->end());
    }
};

// Tells whether the shared memory is on the main page. It proves something only if the test has
// set another page beforehand, as an earlier choice may have left it on main.
bool endedChoice() { return PopoverMemory::shared().page == DashboardPage{DashboardPage::Kind::main, {}}; }

}  // namespace

TEST(DogPickerView, EachCellWritesExactlyItsSettingsAndOnlyChoicesEndThePage) {
    const auto& presets = tessel::DogProfile::presets();
    const auto cat = CatCatalog::all().front();
    const CustomCharacter mine = customCharacter(1);
    // setUp runs before the page opens, so its changes are not part of writes, which counts the
    // click alone. ends says whether the click sends PopoverMemory to the main page.
    struct Case {
        const char* name;
        PickerTab tab;
        PickerSpecies species;
        std::function<void(Picker&)> setUp;
        std::string press;
        int writes;
        bool ends;
        std::function<void(Picker&)> check;
    };
    // The counts follow from what each cell saves: the own dog needs only the character, a breed
    // the profile and the character, a cat its id and the character. An original is merely
    // previewed, and create and species save nothing.
    const Case cases[] = {
        {"own dog", PickerTab::animals, PickerSpecies::dog,
         [&](Picker& p) {
             p.settings->profile.set(ownLook());
             // Starting from a shown cat gives the click something to switch: only the character
             // changes, while the profile is already the dog's own.
             p.settings->catID.set(cat->id());
             p.settings->character.set(SpriteCharacter::cat);
         },
         "몽이", 1, true,
         [&](Picker& p) {
             EXPECT_EQ(p.store->string("character"), "dog");
             EXPECT_EQ(p.settings->profile.get(), ownLook()) << "the look stays";
         }},
        {"breed", PickerTab::animals, PickerSpecies::dog,
         [&](Picker& p) {
             tessel::DogProfile named = tessel::DogProfile::defaultDog();
             named.name = "초코";
             p.settings->profile.set(named);
         },
         presets.at(2).name, 2, true,
         [&](Picker& p) {
             // Choosing a breed takes over its whole profile except the name, which stays the one
             // the user gave the dog.
             tessel::DogProfile expected = presets.at(2).profile;
             expected.name = "초코";
             EXPECT_EQ(p.settings->profile.get(), expected);
             EXPECT_EQ(p.stored("profile").at("name"), "초코") << "stored under \"profile\" with the dog's name";
             EXPECT_EQ(p.store->string("character"), "dog");
             EXPECT_EQ(p.settings->characterName(), "초코");
             // The dog is called 초코, not by the breed's name, so the subtitle names the breed.
             EXPECT_EQ(p.page->subtitle(), presets.at(2).name);
         }},
        {"cat", PickerTab::animals, PickerSpecies::cat, [](Picker&) {}, cat->displayName(), 2, true,
         [&](Picker& p) {
             EXPECT_EQ(p.store->string("catID"), cat->id());
             EXPECT_EQ(p.store->string("character"), "cat");
         }},
        {"original", PickerTab::characters, PickerSpecies::dog, [](Picker&) {},
         OriginalCatalog::character(tanCat)->displayName(), 0, false,
         [&](Picker& p) {
             EXPECT_EQ(p.previews, std::vector<std::string>{tanCat});
             // The store has no original yet: the cell hands the id to the preview callback, and
             // saving it is not the cell's job.
             EXPECT_FALSE(p.store->string("originalID"));
         }},
        {"custom", PickerTab::characters, PickerSpecies::dog, [](Picker&) {}, mine.name, 2, true,
         [&](Picker& p) {
             EXPECT_EQ(p.store->string("customCharacterID"), mine.id);
             EXPECT_EQ(p.store->string("character"), "custom");
         }},
        {"create", PickerTab::characters, PickerSpecies::dog, [](Picker&) {}, "새 캐릭터 만들기", 0, false,
         [](Picker& p) { EXPECT_EQ(p.creates, 1); }},
        {"species", PickerTab::animals, PickerSpecies::dog, [](Picker&) {}, "고양이", 0, false,
         [](Picker& p) {
             // The species section is state of the page, so it changes without a write and without
             // ending the page.
             EXPECT_EQ(p.page->species(), PickerSpecies::cat);
             EXPECT_TRUE(p.says("묘종"));
         }},
    };
    for (const auto& c : cases) {
        Picker p({mine});
        c.setUp(p);
        p.open(c.tab, c.species);
        // Set just before the click, so that a main page found afterwards can only come from this
        // case.
        PopoverMemory::shared().page = DashboardPage{DashboardPage::Kind::dog, {}};
        ASSERT_TRUE(p.press(c.press)) << c.name;
        EXPECT_EQ(p.writes, c.writes) << c.name;
        EXPECT_EQ(endedChoice(), c.ends) << c.name;
        c.check(p);
        EXPECT_EQ(p.backs, 0) << c.name;
    }
}

TEST(DogPickerView, TheDogsLookNotItsNameSelectsABreedAndNamesTheSubtitle) {
    const auto& breed = tessel::DogProfile::presets().at(1);
    const auto cat = CatCatalog::all().front();
    struct Case {
        const char* name;
        tessel::DogProfile profile;
        SpriteCharacter shown;
        std::optional<std::string> selected;
        std::string subtitle;
    };
    // Two copies of one breed's look: one with a name of its own, one with the breed's name. They
    // must select the same breed but give different subtitles.
    tessel::DogProfile renamed = breed.profile;
    renamed.name = "초코";
    tessel::DogProfile exact = breed.profile;
    exact.name = breed.name;
    // The fields selected and subtitle vary apart. The breed stays the selected id even while a
    // cat or an original is shown, but the subtitle then describes that character. When the dog
    // already bears the breed's name, the subtitle falls back to "강아지".
    const Case cases[] = {
        {"breed look, own name", renamed, SpriteCharacter::dog, breed.id, breed.name},
        {"breed look, the breed's name", exact, SpriteCharacter::dog, breed.id, "강아지"},
        {"a look of its own", ownLook(), SpriteCharacter::dog, std::nullopt, "직접 꾸민 캐릭터"},
        {"a cat is shown", renamed, SpriteCharacter::cat, breed.id, "고양이"},
        {"an original is shown", renamed, SpriteCharacter::original, breed.id, "오리지널 캐릭터"},
        {"a custom character is shown", renamed, SpriteCharacter::custom, breed.id, "내 그림으로 만든 캐릭터"},
    };
    const CustomCharacter mine = customCharacter(1);
    for (const auto& c : cases) {
        Picker p({mine});
        p.settings->profile.set(c.profile);
        // All ids are set in every case, so the cases differ only in the profile and in which
        // character is shown.
        p.settings->catID.set(cat->id());
        p.settings->originalID.set(tanCat);
        p.settings->customCharacterID.set(mine.id);
        p.settings->character.set(c.shown);
        auto& page = p.open(PickerTab::animals, PickerSpecies::dog);
        EXPECT_EQ(page.selectedID(), c.selected) << c.name;
        EXPECT_EQ(page.subtitle(), c.subtitle) << c.name;
        EXPECT_TRUE(p.says(c.subtitle)) << c.name;
        EXPECT_EQ(p.says("몽이"), !c.selected) << c.name << ": the own dog's cell only for a look of its own";
        const bool dogShown = c.shown == SpriteCharacter::dog;
        // selectedID() follows the profile alone, but the cell is marked only while the dog is the
        // character shown. With a cat shown, the id is still the breed's and the cell is unmarked.
        EXPECT_EQ(p.selected(breed.name), dogShown && c.selected) << c.name;
        if (!c.selected) {
            EXPECT_TRUE(p.selected("몽이")) << c.name;
        }
    }
}

TEST(DogPickerView, OpensOnTheTabAndSpeciesOfTheShownCharacterUnlessTold) {
    const CustomCharacter mine = customCharacter(1);
    struct Case {
        SpriteCharacter shown;
        std::optional<PickerTab> tab;
        std::optional<PickerSpecies> species;
        PickerTab expectedTab;
        PickerSpecies expectedSpecies;
    };
    // An original or a custom character opens the characters tab with the dog section behind it.
    // The last case shows that arguments win over the shown cat.
    const Case cases[] = {
        {SpriteCharacter::dog, std::nullopt, std::nullopt, PickerTab::animals, PickerSpecies::dog},
        {SpriteCharacter::cat, std::nullopt, std::nullopt, PickerTab::animals, PickerSpecies::cat},
        {SpriteCharacter::original, std::nullopt, std::nullopt, PickerTab::characters, PickerSpecies::dog},
        {SpriteCharacter::custom, std::nullopt, std::nullopt, PickerTab::characters, PickerSpecies::dog},
        {SpriteCharacter::cat, PickerTab::characters, PickerSpecies::dog, PickerTab::characters, PickerSpecies::dog},
    };
    for (const auto& c : cases) {
        Picker p({mine});
        p.settings->catID.set(CatCatalog::all().front()->id());
        p.settings->originalID.set(tanCat);
        p.settings->customCharacterID.set(mine.id);
        p.settings->character.set(c.shown);
        const auto& page = p.open(c.tab, c.species);
        EXPECT_EQ(page.tab(), c.expectedTab) << rawValue(c.shown);
        EXPECT_EQ(page.species(), c.expectedSpecies) << rawValue(c.shown);
    }
}

TEST(DogPickerView, TheAnimalCellsMarkTheKindShownWhicheverSectionIsOpen) {
    const CustomCharacter mine = customCharacter(1);
    struct Case {
        SpriteCharacter shown;
        bool dogMarked, catMarked;
    };
    // The cheese tabby of the packs is an original: it is not the cat kind.
    const Case cases[] = {
        {SpriteCharacter::dog, true, false},
        {SpriteCharacter::cat, false, true},
        {SpriteCharacter::original, false, false},
        {SpriteCharacter::custom, false, false},
    };
    for (const auto& c : cases) {
        Picker p({mine});
        p.settings->catID.set(CatCatalog::all().front()->id());
        p.settings->originalID.set(tanCat);
        p.settings->customCharacterID.set(mine.id);
        p.settings->character.set(c.shown);
        p.open(PickerTab::animals);
        // Both sections are opened in turn, whichever one the page began with, so a mark that
        // followed the open section instead of the shown character would fail one of the rounds.
        for (const char* section : {"고양이", "강아지"}) {
            ASSERT_TRUE(p.press(section)) << rawValue(c.shown);
            EXPECT_EQ(p.selected("강아지"), c.dogMarked) << rawValue(c.shown) << ", open: " << section;
            EXPECT_EQ(p.selected("고양이"), c.catMarked) << rawValue(c.shown) << ", open: " << section;
        }
    }
}

TEST(DogPickerView, TheSegmentedControlSwitchesTabsAndAsksForARedraw) {
    Picker p;
    auto& page = p.open(PickerTab::animals, PickerSpecies::dog);
    int redraws = 0;
    // The connection is kept in a variable for the length of the test, so that the counter goes on
    // hearing the signal.
    const auto sub = page.changed.connect([&] { ++redraws; });
    EXPECT_TRUE(p.says("견종"));
    EXPECT_FALSE(p.says("나만의 캐릭터"));

    ASSERT_TRUE(p.press("캐릭터"));
    EXPECT_EQ(page.tab(), PickerTab::characters);
    EXPECT_EQ(redraws, 1);
    EXPECT_TRUE(p.says("나만의 캐릭터"));
    EXPECT_FALSE(p.says("견종"));
    EXPECT_EQ(p.writes, 0) << "the tab is the page's own state";
}

TEST(DogPickerView, HidingTakesTheEntryOutAndShowsTheDogOnlyWhenTheHiddenOneWasShown) {
    ensureTwin();
    const auto& cats = CatCatalog::all();
    // The cases below index the second cat, so the test must stop here if there is none.
    ASSERT_GE(cats.size(), 2u);
    struct Case {
        const char* name;
        SpriteCharacter character;
        std::string shownID;
        std::string hide;
        SpriteCharacter after;
    };
    // Hiding falls back to the dog only if it takes away what is on show. The twin counts as its
    // base: with the "-hd" id shown, hiding the base id also brings back the dog.
    const Case cases[] = {
        {"the shown cat", SpriteCharacter::cat, cats[0]->id(), cats[0]->id(), SpriteCharacter::dog},
        {"another cat", SpriteCharacter::cat, cats[0]->id(), cats[1]->id(), SpriteCharacter::cat},
        {"the shown original", SpriteCharacter::original, tanCat, tanCat, SpriteCharacter::dog},
        {"the original whose twin is shown", SpriteCharacter::original, tanCatHD, tanCat, SpriteCharacter::dog},
        {"a cat while an original is shown", SpriteCharacter::original, tanCat, cats[0]->id(),
         SpriteCharacter::original},
    };
    for (const auto& c : cases) {
        Picker p;
        // An entry that is already hidden has to survive and stay in front of the new one.
        p.settings->hiddenCharacters.set({"kept-first"});
        (c.character == SpriteCharacter::cat ? p.settings->catID : p.settings->originalID).set(c.shownID);
        p.settings->character.set(c.character);
        auto& page = p.open();
        PopoverMemory::shared().page = DashboardPage{DashboardPage::Kind::dog, {}};
        // Asks the page for the menu directly, so no cell has to be visible for the id.
        const auto menu = page.removable(c.hide);
        ASSERT_EQ(menu.size(), 1u);
        EXPECT_EQ(menu[0].title, "목록에서 지우기");
        menu[0].action();
        // Running the action a second time must not add a second entry: the stored list stays at
        // "kept-first" and the one id.
        menu[0].action();
        EXPECT_EQ(p.stored("hiddenCharacters"), nlohmann::json::array({"kept-first", c.hide})) << c.name << ": once";
        EXPECT_EQ(p.settings->character.get(), c.after) << c.name;
        EXPECT_FALSE(endedChoice()) << c.name << ": the page stays";
    }
}

TEST(DogPickerView, AHiddenCatLeavesTheGridThroughItsMenuAndTheRestoreRowBringsItBack) {
    Picker p;
    const auto cat = CatCatalog::all().front();
    p.open(PickerTab::animals, PickerSpecies::cat);
    ASSERT_TRUE(p.says(cat->displayName()));
    // With nothing hidden there is no restore row at all, not a row that counts zero.
    EXPECT_FALSE(p.says("지운 캐릭터 1개 다시 보기"));

    ASSERT_TRUE(p.rightClick(cat->displayName()));
    ASSERT_EQ(p.screen.menu.size(), 1u) << "the first cat's menu";
    EXPECT_EQ(p.screen.menu[0].title, "목록에서 지우기");
    // Runs the action as if the user had picked the entry. The look-up on the next line rebuilds
    // the page and so sees the shorter grid.
    p.screen.menu[0].action();
    EXPECT_FALSE(p.says(cat->displayName()));

    ASSERT_TRUE(p.press("지운 캐릭터 1개 다시 보기"));
    EXPECT_EQ(p.stored("hiddenCharacters"), nlohmann::json::array());
    EXPECT_TRUE(p.says(cat->displayName()));
}

TEST(DogPickerView, TheRestoreRowCountsOnlyHiddenIdsThatStillExistAndClearsThemAll) {
    const auto cat = CatCatalog::all().front()->id();
    struct Case {
        std::vector<std::string> hidden;
        std::optional<std::string> row;
    };
    // Ids unknown to the catalogues are not counted: of three hidden ids in the last case two
    // exist, so the row says 2. If none exists, the row is left out.
    const Case cases[] = {
        {{}, std::nullopt},
        {{"gone-1", "gone-2"}, std::nullopt},
        {{"gone-1", cat}, "지운 캐릭터 1개 다시 보기"},
        {{cat, tanCat, "gone"}, "지운 캐릭터 2개 다시 보기"},
    };
    for (const auto& c : cases) {
        Picker p;
        p.settings->hiddenCharacters.set(c.hidden);
        // The hidden cat counts here too, although the open tab is the one for characters.
        p.open(PickerTab::characters);
        const auto labels = p.items();
        // Searches by the start of the label, since the count inside it varies and a wrong count
        // should still be noticed as a row.
        const bool any = std::any_of(labels.begin(), labels.end(),
                                     [](const auto& it) { return it.info.label.starts_with("지운 캐릭터"); });
        EXPECT_EQ(any, c.row.has_value()) << c.hidden.size();
        if (!c.row) continue;
        ASSERT_TRUE(p.press(*c.row));
        EXPECT_EQ(p.stored("hiddenCharacters"), nlohmann::json::array()) << "also the ids that are gone";
    }
}

TEST(DogPickerView, TheCreateCellStopsAtFiveCharacters) {
    struct Case {
        int count;
        bool hint;
        bool full;
    };
    // No characters means no hint, four show the hint and leave room for one more, and five show
    // it and close the create cell.
    const Case cases[] = {{0, false, false}, {4, true, false}, {5, true, true}};
    for (const auto& c : cases) {
        Picker p(customCharacters(c.count));
        p.open(PickerTab::characters);
        EXPECT_EQ(p.says("고치거나 지우려면 캐릭터를 오른쪽 클릭하세요"), c.hint) << c.count;
        // Look-ups compare whole labels, so the longer text of a full store has to be given
        // exactly.
        const std::string label = c.full ? "새 캐릭터 만들기, 최대 개수라 지금은 만들 수 없음" : "새 캐릭터 만들기";
        ASSERT_TRUE(p.press(label)) << c.count;
        EXPECT_EQ(p.creates, c.full ? 0 : 1) << c.count << ": a full store disables the cell";
        if (c.count > 0) {
            EXPECT_TRUE(p.rightClick("내 캐릭터 1")) << c.count << ": each character has its edit menu";
        }
    }
}

TEST(DogPickerView, ACustomCharacterIsNamedSelectedAndEditedByItsUpperCaseId) {
    // Number 0 gives an empty name, so the cell must be found under the default name.
    CustomCharacter unnamed = customCharacter(0);
    Picker p({unnamed});
    p.settings->customCharacterID.set(unnamed.id);
    p.settings->character.set(SpriteCharacter::custom);
    p.open();
    EXPECT_TRUE(p.selected(CustomCharacter::defaultName())) << "an empty name shows the default name";

    ASSERT_TRUE(p.rightClick(CustomCharacter::defaultName()));
    ASSERT_EQ(p.screen.menu.size(), 1u);
    EXPECT_EQ(p.screen.menu[0].title, "꾸미기 · 삭제…");
    p.screen.menu[0].action();
    // The menu only passes the character's id to the edit callback. Changing or deleting it is
    // left to whoever receives the id.
    EXPECT_EQ(p.edits, std::vector<std::string>{unnamed.id});
    EXPECT_EQ(p.writes, 0);
}

TEST(DogPickerView, AnOriginalWithATwinIsListedOnceAndPreviewedInTheStylesVariant) {
    ensureTwin();
    const std::string name = OriginalCatalog::character(tanCat)->displayName();
    struct Case {
        RenderStyle style;
        std::string previewed;
    };
    // Only the illustration style previews the twin; the other two preview the base.
    const Case cases[] = {
        {RenderStyle::auto_, tanCat},
        {RenderStyle::pixel, tanCat},
        {RenderStyle::illustration, tanCatHD},
    };
    for (const auto& c : cases) {
        Picker p;
        p.settings->renderStyle.set(c.style);
        // The twin is the one shown in every case, so a preview of the base proves that the style
        // decides and not the stored id.
        p.settings->originalID.set(tanCatHD);
        p.settings->character.set(SpriteCharacter::original);
        auto& page = p.open();
        const auto listed = page.listedOriginals();
        // The twin must not get a cell of its own, as its base already stands for both.
        EXPECT_EQ(std::count_if(listed.begin(), listed.end(), [](const auto& o) { return o->id() == tanCatHD; }), 0);
        EXPECT_TRUE(p.selected(name)) << "the shown twin marks its base";
        ASSERT_TRUE(p.press(name));
        EXPECT_EQ(p.previews, std::vector<std::string>{c.previewed}) << rawValue(c.style);
    }
    // The same choice without a page: the twin stays for illustration and becomes its base for
    // pixel. An id without a base in the catalogue comes back unchanged, even with the "-hd"
    // ending.
    EXPECT_EQ(DogPickerView::variantID(tanCatHD, RenderStyle::illustration), tanCatHD);
    EXPECT_EQ(DogPickerView::variantID(tanCatHD, RenderStyle::pixel), tanCat);
    EXPECT_EQ(DogPickerView::variantID("original-none-hd", RenderStyle::pixel), "original-none-hd");
}

TEST(DogPickerView, WithoutAPreviewActionAnOriginalsCellDoesNothing) {
    Picker p;
    // Built by hand because open() always supplies a preview action. The write counter is
    // therefore not connected, and the test looks into the store instead.
    p.page.emplace(*p.settings, p.sprites, *p.customs, GridColumns{3, 10, 8}, [] {}, [](const std::string&) {},
                   DogPickerView::IDAction(), [] {}, PickerTab::characters, PickerSpecies::dog,
                   DogPickerView::Desk{p.opener, p.packs()},
                   GPTPetFlow(PetSheetDialogs{}, p.folder.path() / "Imported", p.folder.path() / "Codex", p.opener,
                              platform::WorkerPool::shared(), p.queue));
    EXPECT_TRUE(p.press(OriginalCatalog::character(tanCat)->displayName()));
    EXPECT_FALSE(p.store->string("originalID"));
}

TEST(DogPickerView, ThePacksButtonMakesTheFolderAndOpensItEvenWhenMakingItFails) {
    {
        Picker p;
        p.open(PickerTab::characters);
        ASSERT_TRUE(p.press("팩 폴더 열기"));
        EXPECT_TRUE(fs::is_directory(p.packs()));
        ASSERT_EQ(p.opener.urls.size(), 1u);
        EXPECT_EQ(p.opener.urls[0], "file://" + p.packs().string());
    }
    {
        Picker p;
        // A plain file in the folder's place makes creating the folder fail. The unnamed stream
        // closes at the end of this statement, so the file is there before the page opens.
        std::ofstream(p.packs()) << "not a folder";
        p.open(PickerTab::characters);
        p.page->openPacks();
        EXPECT_EQ(p.opener.urls.size(), 1u);
    }
}

TEST(DogPickerView, APlaceholderShowsItsNoteAndCannotBeChosen) {
    ASSERT_FALSE(CatCatalog::placeholders().empty());
    const PlaceholderCharacter& character = CatCatalog::placeholders().front();
    Picker p;
    auto& page = p.open(PickerTab::animals, PickerSpecies::cat);
    // A host of its own that shows nothing but the placeholder, so exactly one label is expected
    // and it must carry both the name and the note.
    viewkit::ViewHost host{[&] { return page.placeholder(character); }};
    const auto labels = hostlabels::labels(host);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_NE(labels[0].find(character.displayName()), std::string::npos);
    EXPECT_NE(labels[0].find("준비 중"), std::string::npos);
    // The click finds its target, yet the checks after it show that it neither saves nor selects
    // anything.
    EXPECT_TRUE(hostlabels::press(host, labels[0]));
    EXPECT_EQ(p.writes, 0);
    EXPECT_FALSE(host.accessibleItems().front().info.selected);
}

TEST(DogPickerView, BackLeavesThroughTheHost) {
    Picker p;
    p.open();
    ASSERT_TRUE(hostlabels::press(p.host, "뒤로", true));
    // The page does not leave by itself: it calls the back action once, and the host decides what
    // follows.
    EXPECT_EQ(p.backs, 1);
}
