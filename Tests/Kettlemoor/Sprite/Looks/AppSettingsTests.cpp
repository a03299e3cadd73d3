/*
 * Checks settings that load from a key-value store when they are created and write each assignment
 * back to it. Most tests put values into a memory store, build the settings on it and compare both
 * sides: what the settings report and what the store then holds. Building a second settings object
 * on the same store stands for a restart. The later tests go one step further and check how the
 * stored choice, the custom characters and the cat catalogue together decide which character is
 * shown, with the dog as the fallback.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/ScopedVariable.hpp"

using namespace kettlemoor;
using platform::SettingsValue;
using tessel::SpriteCharacter;

namespace {

// Builds the data form of a stored value. JSON settings are read from data only; the same JSON
// stored as text is ignored, as a hiddenCharacters case below shows.
SettingsValue::Data bytes(std::string_view text) { return {text.begin(), text.end()}; }

const std::string kUUID = "6F9619FF-8B86-D011-B42D-00C04FC964FF";

// The store is shared with the settings that make returns and outlives them, so values written by
// one object are there for the next. The single custom character has no name but has a voice and a
// cry, which the name and voice tests use.
struct Settings {
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    CustomCharacterStore customs{{CustomCharacter{kUUID, "", tessel::PersonaStyle::shy, {"삐약"}}}};

    std::unique_ptr<AppSettings> make(std::optional<std::string> bundledPhoto = std::nullopt) {
        return std::make_unique<AppSettings>(store, customs, std::move(bundledPhoto));
    }
};

// Taken from the catalogue so that no test depends on a particular cat; the catalogue must not be
// empty.
std::string firstCatID() { return CatCatalog::all().front()->id(); }

}  // namespace

TEST(AppSettings, AnEmptyStoreGivesTheDefaults) {
    Settings s;
    const auto settings = s.make();
    EXPECT_EQ(settings->profile.get(), tessel::DogProfile::defaultDog());
    EXPECT_EQ(settings->character.get(), SpriteCharacter::dog);
    EXPECT_FALSE(settings->customCharacterID.get());
    EXPECT_TRUE(settings->characterColors.get().empty());
    EXPECT_TRUE(settings->catLooks.get().empty());
    EXPECT_TRUE(settings->outfits.get().empty());
    EXPECT_TRUE(settings->hiddenCharacters.get().empty());
    EXPECT_TRUE(settings->showCPUPercent.get());
    EXPECT_TRUE(settings->claudeRefine.get());
    EXPECT_TRUE(settings->friendSounds.get());
    EXPECT_FALSE(settings->claudeUseCLILogin.get());
    EXPECT_FALSE(settings->aiAutoRefine.get());
    EXPECT_FALSE(settings->settingsTextLarge.get());
    EXPECT_FALSE(settings->expandDetails.get());
    EXPECT_EQ(settings->renderStyle.get(), RenderStyle::auto_);
    EXPECT_EQ(settings->motionLevel.get(), MotionLevel::auto_);
    EXPECT_EQ(settings->palette.get(), AppPalette::strawberry);
    EXPECT_FALSE(settings->photoPath.get());
    EXPECT_EQ(s.store->string("photoPath"), "") << "written back at every start";
    // photoPath is the only key that loading writes. The other defaults stay out of the store
    // until something is assigned.
    EXPECT_EQ(s.store->keys(), std::vector<std::string>{"photoPath"});
}

TEST(AppSettings, TheSamplePhotoIsShownAndStoredUntilTheUserPicksOne) {
    Settings s;
    // The settings object lives only for this statement, but what it wrote stays in the store.
    EXPECT_EQ(s.make("/opt/kettlemoor/marlo.jpg")->photoPath.get(), "/opt/kettlemoor/marlo.jpg");
    EXPECT_EQ(s.store->string("photoPath"), "/opt/kettlemoor/marlo.jpg");
    // An empty text differs from a missing key: a missing key brings in the sample photo, while
    // the empty text records that no photo is wanted and keeps the sample away at later starts.
    s.store->set("photoPath", "");
    EXPECT_FALSE(s.make("/opt/kettlemoor/marlo.jpg")->photoPath.get()) << "the empty text is no photo";
    EXPECT_EQ(s.store->string("photoPath"), "");
}

TEST(AppSettings, TheProgramShipsItsSamplePhoto) {
    // Points the resource lookup at the source tree for the length of this test.
    const testsupport::ScopedVariable resources("KETTLEMOOR_RESOURCES", BW_SOURCE_DIR "/Resources");
    const auto path = AppSettings::bundledPhotoPath();
    ASSERT_TRUE(path);
    std::ifstream in(*path, std::ios::binary);
    // Starts as zeros, so a file that cannot be read fails the comparison below.
    char magic[3] = {};
    in.read(magic, 3);
    EXPECT_EQ(std::string(magic, 3), "\xFF\xD8\xFF") << "a JPEG picture";
}

TEST(AppSettings, TheSamplePhotoFollowsTheProgramWhenItMoves) {
    const std::string installed = BW_SOURCE_DIR "/Resources/marlo.jpg";
    struct Case {
        const char* name;
        std::string stored;
        std::string shown;
    };
    // Both the file name and the folder count. marlo.jpg in a resources folder that is gone moves
    // to the installed path, but the same name under Pictures stays, and so does other.jpg in a
    // resources folder.
    const Case cases[] = {
        {"the sample of an old install", "/opt/old/share/kettlemoor/marlo.jpg", installed},
        {"the sample of an old build tree", "/home/u/src/bramblewick/Resources/marlo.jpg", installed},
        {"the user's own photo that is gone", "/home/u/Pictures/marlo.jpg", "/home/u/Pictures/marlo.jpg"},
        {"a sample copy that is still there", installed, installed},
        {"another picture in a resources folder", "/opt/old/share/kettlemoor/other.jpg", "/opt/old/share/kettlemoor/other.jpg"},
    };
    for (const auto& c : cases) {
        Settings s;
        s.store->set("photoPath", c.stored);
        EXPECT_EQ(s.make(installed)->photoPath.get(), c.shown) << c.name;
        EXPECT_EQ(s.store->string("photoPath"), c.shown) << c.name << ": written back";
    }
}

TEST(AppSettings, StoredValuesOfEveryFormAreReadOrFallBack) {
    struct Case {
        const char* key;
        SettingsValue stored;
        std::function<bool(const AppSettings&)> reads;
    };
    // Switches differ in what they accept. showCPUPercent and claudeUseCLILogin take only a real
    // boolean, so the text "false" and the number 0 leave the first at its default of true.
    // settingsTextLarge and expandDetails also understand "yes", "no" and 1. Enum texts must match
    // exactly, so "Mint" falls back to strawberry. JSON is all or nothing: a look or profile with
    // only a name, or an outfit whose head is a number, gives the default for the whole setting.
    const Case cases[] = {
        {"character", "cat", [](const AppSettings& a) { return a.character.get() == SpriteCharacter::cat; }},
        {"character", "robot", [](const AppSettings& a) { return a.character.get() == SpriteCharacter::dog; }},
        {"character", 2, [](const AppSettings& a) { return a.character.get() == SpriteCharacter::dog; }},
        {"palette", "mint", [](const AppSettings& a) { return a.palette.get() == AppPalette::mint; }},
        {"palette", "Mint", [](const AppSettings& a) { return a.palette.get() == AppPalette::strawberry; }},
        {"motionLevel", "bouncy", [](const AppSettings& a) { return a.motionLevel.get() == MotionLevel::bouncy; }},
        {"renderStyle", "illustration",
         [](const AppSettings& a) { return a.renderStyle.get() == RenderStyle::illustration; }},
        {"catID", "cat-x", [](const AppSettings& a) { return a.catID.get() == "cat-x"; }},
        {"catID", 7, [](const AppSettings& a) { return !a.catID.get(); }},
        {"showCPUPercent", "false", [](const AppSettings& a) { return a.showCPUPercent.get(); }},
        {"showCPUPercent", 0, [](const AppSettings& a) { return a.showCPUPercent.get(); }},
        {"showCPUPercent", false, [](const AppSettings& a) { return !a.showCPUPercent.get(); }},
        {"friendSounds", false, [](const AppSettings& a) { return !a.friendSounds.get(); }},
        {"claudeUseCLILogin", "true", [](const AppSettings& a) { return !a.claudeUseCLILogin.get(); }},
        {"aiAutoRefine", true, [](const AppSettings& a) { return a.aiAutoRefine.get(); }},
        {"settingsTextLarge", "yes", [](const AppSettings& a) { return a.settingsTextLarge.get(); }},
        {"expandDetails", 1, [](const AppSettings& a) { return a.expandDetails.get(); }},
        {"expandDetails", "no", [](const AppSettings& a) { return !a.expandDetails.get(); }},
        {"hiddenCharacters", bytes(R"(["cat-a", "pack-b"])"),
         [](const AppSettings& a) { return a.hiddenCharacters.get() == std::vector<std::string>{"cat-a", "pack-b"}; }},
        {"hiddenCharacters", R"(["cat-a"])", [](const AppSettings& a) { return a.hiddenCharacters.get().empty(); }},
        {"catLooks", bytes("{not json"), [](const AppSettings& a) { return a.catLooks.get().empty(); }},
        {"catLooks", bytes(R"({"cat-a": {"name": "나비"}})"), [](const AppSettings& a) { return a.catLooks.get().empty(); }},
        {"profile", bytes(R"({"name": "초코"})"),
         [](const AppSettings& a) { return a.profile.get() == tessel::DogProfile::defaultDog(); }},
        {"characterColors", bytes(R"({"original-tan-cat": {"B": {"r": 1, "g": 2, "b": 3}}})"),
         [](const AppSettings& a) {
             return a.characterColors.get().at("original-tan-cat").at("B") == tessel::RGBColor(1, 2, 3);
         }},
        {"outfits", bytes(R"({"dog": {"head": "crown", "nudges": {"crown": {"dx": 1, "dy": -2}}}})"),
         [](const AppSettings& a) {
             const auto& outfit = a.outfits.get().at("dog");
             // Parts that the JSON does not name, such as eyes, read as empty instead of failing
             // the outfit.
             return outfit.head == "crown" && !outfit.eyes && outfit.nudges->at("crown") == Outfit::Nudge{1, -2};
         }},
        {"outfits", bytes(R"({"dog": {"head": 3}})"), [](const AppSettings& a) { return a.outfits.get().empty(); }},
    };
    for (const auto& c : cases) {
        Settings s;
        s.store->set(c.key, c.stored);
        const auto settings = s.make();
        EXPECT_TRUE(c.reads(*settings)) << c.key;
        // An unreadable value is not replaced by the default that is used in its place, so it
        // survives until the next assignment.
        EXPECT_EQ(s.store->value(c.key), c.stored) << c.key << ": reading leaves the stored value alone";
    }
}

TEST(AppSettings, EveryAssignmentWritesItsKeyAndIsAnnouncedFirst) {
    Settings s;
    const auto settings = s.make();
    std::vector<AppPalette> seenBefore;
    // Runs before the new value is in place, so the listener still reads the old one: strawberry
    // at the first set, then sky at the second.
    auto watching = settings->willChange.connect([&] { seenBefore.push_back(settings->palette.get()); });

    settings->palette.set(AppPalette::sky);
    EXPECT_EQ(s.store->string("palette"), "sky");
    // Emptied so that the next check can only pass if setting the same value writes again.
    s.store->removeAll();
    settings->palette.set(AppPalette::sky);
    EXPECT_EQ(s.store->string("palette"), "sky") << "written also when unchanged";
    EXPECT_EQ(seenBefore, (std::vector<AppPalette>{AppPalette::strawberry, AppPalette::sky}));

    settings->showCPUPercent.set(false);
    EXPECT_EQ(s.store->boolean("showCPUPercent"), false);
    settings->catID.set("cat-persian");
    EXPECT_EQ(s.store->string("catID"), "cat-persian");
    settings->catID.set(std::nullopt);
    EXPECT_FALSE(s.store->has("catID")) << "no value removes the key";
    settings->photoPath.set(std::nullopt);
    // Unlike catID, clearing the photo stores an empty text. Removing the key would bring the
    // sample photo back at the next start.
    EXPECT_EQ(s.store->string("photoPath"), "");
}

TEST(AppSettings, JSONValuesAreWrittenAsDataAndReadBack) {
    Settings s;
    // Broken data reads as an empty map, and the assignment further down must replace it with
    // something readable.
    s.store->set("catLooks", bytes("{broken"));
    auto settings = s.make();
    auto profile = tessel::DogProfile::defaultDog();
    profile.name = "초코";
    tessel::CatProfile look = tessel::CatProfile::defaultCat();
    look.name = "나비";
    settings->profile.set(profile);
    settings->catLooks.set({{firstCatID(), look}});
    settings->outfits.set({{"dog", Outfit{"crown", std::nullopt, "bell", std::nullopt, std::nullopt}}});
    settings->characterColors.set({{"original-tan-cat", {{"B", tessel::RGBColor(9, 8, 7)}}}});
    settings->hiddenCharacters.set({"cat-a"});

    const auto outfits = nlohmann::json::parse(*s.store->data("outfits"));
    // Parts without a value are left out of the object, not written as null.
    EXPECT_EQ(outfits, nlohmann::json::parse(R"({"dog": {"head": "crown", "neck": "bell"}})"));

    // Loads everything again from the shared store, so these comparisons cover both the writing
    // and the reading of each type.
    const auto reread = s.make();
    EXPECT_EQ(reread->profile.get(), profile);
    EXPECT_EQ(reread->catLooks.get().at(firstCatID()), look);
    EXPECT_EQ(reread->outfits.get(), settings->outfits.get());
    EXPECT_EQ(reread->characterColors.get(), settings->characterColors.get());
    EXPECT_EQ(reread->hiddenCharacters.get(), std::vector<std::string>{"cat-a"});
    EXPECT_EQ(reread->dogName(), "초코");
}

TEST(AppSettings, TheShownCharacterFallsBackToTheDog) {
    struct Case {
        const char* name;
        SpriteCharacter character;
        std::optional<std::string> customID;
        std::optional<std::string> catID;
        std::vector<std::string> hidden;
        SpriteCharacter shown;
    };
    // A choice is followed only if it leads to something that can be shown. A custom id has to
    // belong to a stored character, with upper and lower case treated alike, and a cat has to be
    // in the catalogue and not hidden. The first case sets a custom id and a cat id beside the
    // dog: the ids have no effect while another kind is chosen.
    const Case cases[] = {
        {"the dog", SpriteCharacter::dog, kUUID, firstCatID(), {}, SpriteCharacter::dog},
        {"a custom character", SpriteCharacter::custom, kUUID, std::nullopt, {}, SpriteCharacter::custom},
        {"its id in lower case", SpriteCharacter::custom, "6f9619ff-8b86-d011-b42d-00c04fc964ff", std::nullopt, {},
         SpriteCharacter::custom},
        {"a deleted custom character", SpriteCharacter::custom, "00000000-0000-0000-0000-000000000000", std::nullopt,
         {}, SpriteCharacter::dog},
        {"no UUID", SpriteCharacter::custom, "cat-x", std::nullopt, {}, SpriteCharacter::dog},
        {"a cat", SpriteCharacter::cat, std::nullopt, firstCatID(), {}, SpriteCharacter::cat},
        {"a hidden cat", SpriteCharacter::cat, std::nullopt, firstCatID(), {firstCatID()}, SpriteCharacter::dog},
        {"an unknown cat", SpriteCharacter::cat, std::nullopt, "cat-unicorn", {}, SpriteCharacter::dog},
        {"an unknown original", SpriteCharacter::original, std::nullopt, std::nullopt, {}, SpriteCharacter::dog},
    };
    for (const auto& c : cases) {
        Settings s;
        const auto settings = s.make();
        settings->character.set(c.character);
        settings->customCharacterID.set(c.customID);
        settings->catID.set(c.catID);
        settings->hiddenCharacters.set(c.hidden);
        EXPECT_EQ(settings->shownCharacter(), c.shown) << c.name;
        // The fallback has to be complete: name and voice must be the dog's too, not those of the
        // character that could not be shown.
        if (c.shown == SpriteCharacter::dog) {
            EXPECT_EQ(settings->characterName(), settings->dogName()) << c.name;
            EXPECT_EQ(settings->shownVoice(), AppSettings::Voice{}) << c.name;
        }
        // Falling back changes only what is shown. The id is stored as it was given, even in lower
        // case or without a match, and a case without an id leaves the key absent.
        EXPECT_EQ(s.store->string("customCharacterID"), c.customID) << c.name << ": the choice stays stored";
    }
}

TEST(AppSettings, ASecondCharacterWithoutANameIsCalledByItsNumber) {
    const std::string second = "7F9619FF-8B86-D011-B42D-00C04FC964FF";
    // Both lack a name, so the number comes from their order in the store: the second becomes 2.
    // The fixture holds one character only, so the settings are built by hand here.
    const CustomCharacterStore customs{{CustomCharacter{kUUID, ""}, CustomCharacter{second, ""}}};
    AppSettings settings(std::make_shared<platform::MemorySettingsStore>(), customs, std::nullopt);
    settings.character.set(SpriteCharacter::custom);
    settings.customCharacterID.set(second);
    EXPECT_EQ(settings.characterName(), "나만의 캐릭터 2");
}

TEST(AppSettings, TheShownCharacterGivesItsNameAndVoice) {
    Settings s;
    const auto settings = s.make();
    settings->character.set(SpriteCharacter::custom);
    settings->customCharacterID.set(kUUID);
    EXPECT_EQ(settings->characterName(), "나만의 캐릭터") << "a custom character without a name";
    EXPECT_EQ(settings->shownVoice(), (AppSettings::Voice{tessel::PersonaStyle::shy, {"삐약"}}));

    settings->character.set(SpriteCharacter::cat);
    settings->catID.set(firstCatID());
    // Without an edited look the name comes from the catalogue.
    EXPECT_EQ(settings->characterName(), CatCatalog::all().front()->displayName());
    EXPECT_EQ(settings->shownVoice(), AppSettings::Voice{}) << "cats speak in their presets' voice";
    auto look = tessel::CatProfile::defaultCat();
    look.name = "나비";
    // Keyed by the cat's id, so the look applies to the cat chosen above, and its name takes the
    // place of the catalogue name.
    settings->catLooks.set({{firstCatID(), look}});
    EXPECT_EQ(settings->characterName(), "나비") << "an edited look is drawn instead";
}

TEST(AppSettings, OnlyCatsAndOriginalsCanBeRestored) {
    Settings s;
    const auto settings = s.make();
    const std::string cat = firstCatID();
    const std::string last = CatCatalog::all().back()->id();
    // Two real cats with the last of the catalogue put first, around two forms of a custom id and
    // a cat that does not exist. The result keeps the order of hiding, not that of the catalogue,
    // and skips the three entries in the middle.
    settings->hiddenCharacters.set({last, "custom:" + kUUID, kUUID, "cat-unicorn", cat});
    EXPECT_EQ(settings->restorableHidden(), (std::vector<std::string>{last, cat}));
}
