/*
 * Drives DashboardRenderRun through the RenderRun fixture, which records the steps and pictures in
 * order, can fail at a named picture and calls onPicture while one is drawn. The helpers at the
 * top build the expected sequences from smaller ones, so the full run is the picker, the plain
 * pages, the update, the custom character, two further steps and the pages group. The tests then
 * check which part QA_ONLY selects, what state holds during a picture, and that this state is
 * undone after success and after failure. Much of it lives in shared objects, so a leftover would
 * reach the next test.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>

#include "Kettlemoor/UI/Dashboard/DashboardFixture.hpp"
#include "Kettlemoor/UI/Dashboard/SettingsPageStores.hpp"
#include "Kettlemoor/UI/Dashboard/DashboardPet.hpp"
#include "Support/LastingQueue.hpp"
#include "Kettlemoor/Assistant/Chat/AssistantModel.hpp"
#include "Kettlemoor/Assistant/Engines/BYOStore.hpp"
#include "Kettlemoor/Pet/PetModel.hpp"
#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Kettlemoor/UI/Creator/CreatorModel.hpp"
#include "Kettlemoor/UI/Components/QARender.hpp"
#include "Kettlemoor/UI/Shots/DashboardRenderRun.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/Shots/RenderRunFixture.hpp"
#include "Kettlemoor/Texts/OtherDesktopWords.hpp"
#include "Support/HostLabels.hpp"
#include "Support/ScopedVariable.hpp"

using namespace kettlemoor;
using Group = DashboardRenderRun::Group;

namespace {

using testsupport::ScopedVariable;
using rendertest::RenderRun;
using rendertest::writePhoto;

// The screens of one appearance of the picker render, for a catalogue with or without the
// recoloured original and with a built-in cat.
std::vector<std::string> pickerScreens(const char* word, bool recolor, bool cat) {
    // The order counts, as the result is compared with the recorded files as a vector. Eight
    // screens are fixed, and the recoloured one comes before the cat's.
    std::vector<std::string> screens = {"picker-dog",         "picker-cat", "picker-characters",
                                        "picker-characters-sample", "preview", "picker-characters-selected",
                                        "dashboard-original", "customize-original"};
    if (recolor) screens.push_back("customize-original-recolor");
    if (cat) screens.push_back("customize-cat");
    // Turns "preview" into "preview-light.png" when word is "light".
    for (auto& screen : screens) screen += std::string("-") + word + ".png";
    return screens;
}

// Puts the program's original catalogue back when a test has changed it.
struct KeptCatalogue {
    // A copy of the list as it is on construction, so the guard must be made before the test calls
    // replace.
    std::vector<AnimatedCharacterPtr> kept = OriginalCatalog::all();
    ~KeptCatalogue() { OriginalCatalog::replace(kept); }
};

// The folders the custom character render leaves in the temporary folder.
std::vector<std::filesystem::path> leftoverStores() {
    std::vector<std::filesystem::path> found;
    // Looks wherever TMPDIR points on a POSIX system, which is the test's own folder while an
    // OwnTemporaryFolder is alive.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path())) {
        if (entry.path().filename().string().starts_with("kettlemoor-qa-")) found.push_back(entry.path());
    }
    return found;
}

// A temporary folder of the test's own, so that renders in other test processes leave nothing
// in the folder a test looks for leftovers in.
struct OwnTemporaryFolder {
    explicit OwnTemporaryFolder(const std::filesystem::path& root) : path(root / "tmp") {
        std::filesystem::create_directories(path);
    }
    // Must stay above variable, whose initialiser reads this path. The constructor body runs after
    // both and creates the folder before anything can look into it.
    std::filesystem::path path;
    ScopedVariable variable{"TMPDIR", path.c_str()};
};


// Fourteen pictures in drawing order. The creator's four states each come as a light and dark
// pair, whereas the finished character's three pages are all drawn light first and then all dark.
const std::vector<std::string> customScreens = {
    "creator-light.png",           "creator-dark.png",           "creator-auto-drawing-light.png",
    "creator-auto-drawing-dark.png", "creator-auto-done-light.png", "creator-auto-done-dark.png",
    "creator-auto-failed-light.png", "creator-auto-failed-dark.png", "dog-custom-light.png",
    "customize-custom-light.png",  "dashboard-custom-light.png", "dog-custom-dark.png",
    "customize-custom-dark.png",   "dashboard-custom-dark.png",
};

// Five tabs, then the hungry and the away pet, for each appearance: 14 pictures.
std::vector<std::string> petScreens() {
    std::vector<std::string> screens;
    for (const char* word : {"light", "dark"}) {
        for (const char* screen : {"missions", "shop", "decor", "focus", "diary", "hungry", "away"}) {
            screens.push_back(std::string("pet-") + screen + "-" + word + ".png");
        }
    }
    return screens;
}

// Six pictures for each appearance, 12 in all. The bubbles have no "assistant-" prefix, and the
// appearance closes their names as it does the others.
std::vector<std::string> assistantScreens() {
    std::vector<std::string> screens;
    for (const char* word : {"light", "dark"}) {
        for (const char* screen : {"chat", "settings-plain", "settings-full"}) {
            screens.push_back(std::string("assistant-") + screen + "-" + word + ".png");
        }
        for (const char* bubble : {"bubble-", "bubble-short-", "bubble-inbox-"}) screens.push_back(bubble + std::string(word) + ".png");
    }
    return screens;
}

// The three main pages in both appearances, then the whole pet render, then the whole assistant
// render: 6 + 14 + 12 = 32 pictures.
std::vector<std::string> pagesScreens() {
    std::vector<std::string> screens = {"dashboard-light.png", "pet-light.png",  "assistant-light.png",
                                        "dashboard-dark.png",  "pet-dark.png",   "assistant-dark.png"};
    for (const auto& more : {petScreens(), assistantScreens()}) screens.insert(screens.end(), more.begin(), more.end());
    return screens;
}

// Both appearances of the picker render with the program's own catalogues.
std::vector<std::string> pickerSequence() {
    // Both catalogues are read when this is called, so a list made while the originals are emptied
    // would lack the recoloured screen.
    const bool recolor = OriginalCatalog::character("original-tan-cat") != nullptr;
    const bool cat = !CatCatalog::all().empty();
    auto screens = pickerScreens("light", recolor, cat);
    const auto dark = pickerScreens("dark", recolor, cat);
    screens.insert(screens.end(), dark.begin(), dark.end());
    return screens;
}

// Everything up to the custom character's pictures.
std::vector<std::string> untilCustom() {
    auto screens = pickerSequence();
    // The four update pictures have to stay at the end: the failed-step test cuts them off by
    // count.
    for (const char* name : {"settings-light.png", "dog-light.png", "customize-light.png", "settings-dark.png",
                             "dog-dark.png", "customize-dark.png", "settings-update-available-light.png",
                             "dashboard-update-available-light.png", "settings-update-available-dark.png",
                             "dashboard-update-available-dark.png"}) {
        screens.push_back(name);
    }
    return screens;
}

std::vector<std::string> fullSequence() {
    auto screens = untilCustom();
    screens.insert(screens.end(), customScreens.begin(), customScreens.end());
    // These two are steps without a picture, so this sequence fits the fixture's steps and not its
    // files.
    screens.push_back("cleaner");
    screens.push_back("security");
    const auto pages = pagesScreens();
    screens.insert(screens.end(), pages.begin(), pages.end());
    return screens;
}

}  // namespace

TEST(DashboardRenderRun, QAOnlyNamesAGroupOnlyByItsExactName) {
    struct Case {
        const char* value;
        std::optional<Group> group;
    };
    // Apart from the exact names, the cases try a capital letter, a leading space, an empty value
    // and a word that is no group. Each of these must count as no group, the same as an unset
    // variable.
    const Case cases[] = {
        {nullptr, std::nullopt},      {"pages", Group::pages},   {"weather", Group::weather},
        {"agent", Group::agent},      {"breath", Group::breath}, {"picker", Group::picker},
        {"Pages", std::nullopt},      {" pages", std::nullopt},  {"", std::nullopt},
        {"dashboard", std::nullopt},
    };
    for (const auto& c : cases) {
        ScopedVariable only("QA_ONLY", c.value);
        EXPECT_EQ(DashboardRenderRun::onlyGroup(), c.group) << (c.value ? c.value : "(unset)");
    }
}

TEST(DashboardRenderRun, SamplesTheMachineForEveryGroupThenWritesWhatTheGroupHas) {
    struct Case {
        const char* only;
        std::vector<std::string> after;
    };
    // An unknown or wrongly capitalised name runs everything instead of nothing. The groups shown
    // as "group ..." record one step of that name and no pictures.
    const Case cases[] = {
        {nullptr, fullSequence()},
        {"no such group", fullSequence()},
        {"Picker", fullSequence()},
        {"pages", pagesScreens()},
        {"picker", pickerSequence()},
        {"weather", {"group weather"}},
        {"agent", {"group agent"}},
        {"sponsor", {"group sponsor"}},
    };
    for (const auto& c : cases) {
        ScopedVariable only("QA_ONLY", c.only);
        RenderRun r;
        // Made after the run because the photo is written into the run's folder. The full sequence
        // needs it for the custom character's pictures.
        ScopedVariable photo("QA_CHARACTER", writePhoto(r.folder).c_str());
        r.run.render(r.monitor, "/out");
        // The wait and the turn come first whichever group is chosen. For "weather" the whole
        // record is "sleep 1", "turn 4.5", "group weather".
        std::vector<std::string> expected = {"sleep 1", "turn 4.5"};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(r.steps, expected) << (c.only ? c.only : "(unset)");
        EXPECT_FALSE(r.monitor.running());
    }
}

TEST(DashboardRenderRun, TheMonitorTicksDuringTheTurnAndStaysStoppedAfterwards) {
    RenderRun r;
    int ticks = 0;
    auto watch = r.monitor.cpuHistory.didChange.connect([&] { ++ticks; });
    r.run.sample(r.monitor);
    // Ticks at 1, 2, 3 and 4 seconds fit into the 4.5, and a further one at the start is allowed,
    // hence a lower bound.
    EXPECT_GE(ticks, 4) << "one tick a second for 4.5 s";
    EXPECT_FALSE(r.monitor.running());
    const int before = ticks;
    // A monitor still running would tick about three more times here.
    r.queue.advance(std::chrono::seconds(3));
    EXPECT_EQ(ticks, before);
    // Stopping keeps the last reading, which the pictures drawn after the sampling depend on.
    EXPECT_TRUE(r.monitor.snapshot.get().has_value());
}

TEST(DashboardRenderRun, DrawsEachScreenAsItsPage) {
    ScopedVariable only("QA_ONLY", nullptr);
    RenderRun r;
    ScopedVariable photo("QA_CHARACTER", writePhoto(r.folder).c_str());
    r.run.render(r.monitor, "/out");
    EXPECT_TRUE(r.imageShows("dashboard-light.png", "시스템 모니터"));
    EXPECT_TRUE(r.imageShows("dashboard-update-available-dark.png", "시스템 모니터"));
    EXPECT_TRUE(r.imageShows("customize-light.png", "꾸미기"));
    // The absent title matters as much as the one present: it shows that the view really moved on
    // from the monitor page.
    EXPECT_FALSE(r.imageShows("customize-light.png", "시스템 모니터"));
    EXPECT_FALSE(r.imageShows("settings-dark.png", "시스템 모니터"));
    EXPECT_TRUE(r.imageShows("settings-dark.png", "설정"));
    // The run goes through the picker and the custom character before this, so the dog has to be
    // set again by the end.
    EXPECT_EQ(r.settings->character.get(), tessel::SpriteCharacter::dog);
}

TEST(DashboardRenderRun, NoScreenNamesTheOtherDesktopsThings) {
    ScopedVariable only("QA_ONLY", nullptr);
    RenderRun r;
    ScopedVariable photo("QA_CHARACTER", writePhoto(r.folder).c_str());
    r.run.render(r.monitor, "/out");
    const auto files = r.files();
    // shown holds one list of labels for each picture, in the order of files. The sizes must agree
    // before the loop uses one index for both.
    ASSERT_EQ(files.size(), r.shown.size());
    for (std::size_t image = 0; image < files.size(); ++image)
        for (const auto& label : r.shown[image])
            EXPECT_EQ(texts::otherDesktopWordsIn(label), std::vector<std::string>{}) << files[image] << ": " << label;
}

TEST(DashboardRenderRun, OffersTheSampleUpdateOnlyWhileItsScreensAreDrawn) {
    struct Case {
        std::optional<std::string> failAt;
        std::size_t written;
    };
    // The order is settings and dashboard in light, then both in dark. A failure at the first
    // picture therefore leaves none written, and one at the last leaves three.
    const Case cases[] = {
        {std::nullopt, 4},
        {"settings-update-available-light.png", 0},
        {"dashboard-update-available-dark.png", 3},
    };
    for (const auto& c : cases) {
        RenderRun r;
        // Switched on beforehand so that the check below means something: the render ends with
        // automatic updates off and does not return to the earlier value.
        r.updater->autoUpdate.set(true);
        r.failAt = c.failAt;
        std::vector<std::optional<ReleaseManifest>> offered;
        // The offer is withdrawn by the time the render returns, so it can only be seen by noting
        // each change. The first one noted is the sample.
        auto watch = r.updater->available.didChange.connect([&] { offered.push_back(r.updater->available.get()); });
        if (c.failAt) {
            EXPECT_THROW(r.run.renderUpdate(r.monitor, "/out"), std::runtime_error);
        } else {
            r.run.renderUpdate(r.monitor, "/out");
        }
        EXPECT_EQ(r.files().size(), c.written);
        EXPECT_EQ(r.updater->available.get(), std::nullopt);
        EXPECT_FALSE(r.updater->autoUpdate.get());
        // Both assertions stop the test before front() is used on an empty list or an empty
        // optional is read.
        ASSERT_FALSE(offered.empty());
        ASSERT_TRUE(offered.front().has_value());
        EXPECT_EQ(offered.front()->version, "1.9");
        EXPECT_EQ(offered.front()->build, 99);
        EXPECT_EQ(offered.front()->sha256, std::string(64, '0'));
    }
}

TEST(DashboardRenderRun, AFailedStepEndsTheRunWithTheImagesBeforeItWritten) {
    ScopedVariable only("QA_ONLY", nullptr);
    {
        RenderRun r;
        ScopedVariable photo("QA_CHARACTER", writePhoto(r.folder).c_str());
        r.failAt = "settings-update-available-light.png";
        EXPECT_THROW(r.run.render(r.monitor, "/out"), std::runtime_error);
        auto expected = untilCustom();
        // Takes off the four update pictures, which leaves exactly what is drawn before the
        // picture that fails.
        expected.resize(expected.size() - 4);
        EXPECT_EQ(r.files(), expected);
        // The cleaner step comes after the custom character's pictures, so its absence shows that
        // the run did not carry on past the failure.
        EXPECT_EQ(std::count(r.steps.begin(), r.steps.end(), "cleaner"), 0);
    }
    {
        // A sample photo that is not there stops the run after the update pictures.
        RenderRun r;
        // Unlike the extras render, which leaves its creator picture out when the photo is
        // missing, this run treats a missing photo as an error.
        ScopedVariable photo("QA_CHARACTER", (r.folder / "no-such-photo.jpg").c_str());
        EXPECT_THROW(r.run.render(r.monitor, "/out"), std::system_error);
        EXPECT_EQ(r.files(), untilCustom());
    }
}

TEST(DashboardRenderRun, ThePhotoPathIsQAPhotoWheneverItIsSetEvenEmpty) {
    struct Case {
        const char* photo;
        std::optional<std::string> stored;
    };
    // An empty value is kept as an empty path; only an unset variable falls back to the bundled
    // photo.
    const Case cases[] = {
        {"/tmp/marlo.jpg", "/tmp/marlo.jpg"},
        {"", ""},
        {nullptr, AppSettings::bundledPhotoPath()},
    };
    for (const auto& c : cases) {
        ScopedVariable photo("QA_PHOTO", c.photo);
        // The photo path is stored even when a single group is chosen, and this group records no
        // pictures, so the run stays short.
        ScopedVariable only("QA_ONLY", "weather");
        RenderRun r;
        r.run.render(r.monitor, "/out");
        EXPECT_EQ(DashboardSnapshot::qaPhoto(), c.stored);
        EXPECT_EQ(r.settings->photoPath.get(), c.stored) << (c.photo ? c.photo : "(unset)");
    }
}

TEST(DashboardRenderPet, DrawsEveryTabOfTheSamplePetThenTheHungryAndTheAwayPetAndPutsTheStateBack) {
    RenderRun r;
    PetState before(r.queue.clock().now());
    // Differs from the sample pet's 230 coins, so a state that was not put back cannot pass for
    // the original.
    before.coins = 7;
    before.adopted = true;
    r.pet.setState(before);
    const double now = r.queue.clock().now();
    struct Seen {
        double food;
        bool focus;
        std::optional<double> awaySince;
        std::int64_t coins;
        bool fullHeight;
    };
    std::map<std::string, Seen> seen;
    // Reads the pet at each picture, since the sample, hungry and away states are gone again once
    // the render returns.
    r.onPicture = [&](const std::string& file) {
        const auto& state = r.pet.state();
        seen[file] = {state.food, state.focus.has_value(), state.awaySince, state.coins, QARender::fullHeight};
    };
    r.run.renderPet(r.monitor, "/out");

    EXPECT_EQ(r.files(), petScreens());
    for (const char* word : {"light", "dark"}) {
        // Uses map::at, which throws for a picture that was not drawn, where operator[] would
        // quietly add a zeroed entry.
        const auto at = [&](const char* screen) { return seen.at(std::string("pet-") + screen + "-" + word + ".png"); };
        for (const char* tab : {"missions", "shop", "decor", "focus", "diary"}) {
            EXPECT_EQ(at(tab).food, 72) << tab;
            EXPECT_EQ(at(tab).coins, 230) << tab;
            // Only the focus tab's pet is in a focus period, so the pet has to be set again
            // between the tabs and not just once for each appearance.
            EXPECT_EQ(at(tab).focus, std::string_view(tab) == "focus") << tab;
            EXPECT_TRUE(at(tab).fullHeight) << tab;
        }
        EXPECT_EQ(at("hungry").food, 18);
        EXPECT_EQ(at("hungry").awaySince, std::nullopt);
        EXPECT_EQ(at("away").food, 0);
        // Compared with the time read before the render, which works because the queue's clock
        // does not move while the pictures are drawn.
        EXPECT_EQ(at("away").awaySince, now);
    }
    // Compares the whole state, so a field that is not named here must come back too.
    EXPECT_EQ(r.pet.state(), before);
    EXPECT_FALSE(QARender::fullHeight);
}

TEST(DashboardRenderAssistant, DrawsTheSampleChatAndBothSettingsThenEmptiesTheChatAndForgetsTheOwnAI) {
    RenderRun r;
    // Both objects are shared by the whole program, which is why the test ends by checking that
    // the chat and the provider are empty.
    auto& model = AssistantModel::shared();
    auto& byo = BYOStore::shared();
    std::map<std::string, std::pair<std::optional<BYOProvider>, bool>> seen;  // provider, full height
    // Notes the provider while the picture is drawn, the only time the plain and the full settings
    // can be told apart by it.
    r.onPicture = [&](const std::string& file) { seen[file] = {byo.provider.get(), QARender::fullHeight}; };
    r.run.renderAssistant(r.monitor, "/out");

    EXPECT_EQ(r.files(), assistantScreens());
    for (const char* word : {"light", "dark"}) {
        const auto at = [&](const char* screen) { return seen.at(std::string("assistant-") + screen + "-" + word + ".png"); };
        EXPECT_EQ(at("settings-plain").first, std::nullopt) << word;
        EXPECT_EQ(at("settings-full").first, BYOProvider::claude) << word;
        EXPECT_TRUE(at("chat").second) << word;
        EXPECT_TRUE(r.imageShows(std::string("assistant-chat-") + word + ".png", "저장 공간 정리할 거 있어?")) << word;
        EXPECT_TRUE(r.imageShows(std::string("assistant-chat-") + word + ".png", "최근 받은 문자 2개야.")) << word;
        EXPECT_TRUE(r.imageShows(std::string("bubble-inbox-") + word + ".png", "엄마한테서 문자 왔어: 저녁 먹었어? 오늘 늦게 와? 반찬 해 놨어"))
            << word;
    }
    EXPECT_TRUE(model.messages.get().empty());
    EXPECT_EQ(byo.provider.get(), std::nullopt);
    EXPECT_FALSE(QARender::fullHeight);
}

TEST(DashboardRenderAssistant, AFailedPictureStillEmptiesTheChat) {
    RenderRun r;
    // The provider and the full height are both set by this third picture, so the failure falls
    // where there is something to undo.
    r.failAt = "assistant-settings-full-light.png";
    EXPECT_THROW(r.run.renderAssistant(r.monitor, "/out"), std::runtime_error);
    EXPECT_TRUE(AssistantModel::shared().messages.get().empty());
    EXPECT_EQ(BYOStore::shared().provider.get(), std::nullopt);
    EXPECT_FALSE(QARender::fullHeight);
}

TEST(DashboardRenderPet, AFailedPictureStillPutsThePetBack) {
    RenderRun r;
    PetState before(r.queue.clock().now());
    before.coins = 7;
    r.pet.setState(before);
    // A folder path that is a file: the first picture cannot be written.
    const auto file = r.folder / "not-a-folder";
    // Needed before the file is opened, as an output stream does not create missing folders.
    std::filesystem::create_directories(r.folder);
    { std::ofstream(file) << "x"; }
    // Uses the real snapshot function in place of the fixture's recorder, so the error comes from
    // the file system. The other hooks stay empty apart from the clock, and the pet render does
    // without them.
    DashboardRenderRun real{
        DashboardRenderRun::Shared{*r.settings, *r.updater, *r.drift,
                                   DashboardView::Services{r.speed, r.queue.clock(), r.opener, {}, {}, &r.customs, &r.pet}},
        DashboardRenderRun::Hooks{{}, {}, DashboardSnapshot::snapshot, {}, [&] { return r.queue.clock().now(); }, {}, {}}};
    EXPECT_THROW(real.renderPet(r.monitor, file), std::system_error);
    EXPECT_EQ(r.pet.state(), before);
    EXPECT_FALSE(QARender::fullHeight);
    // The path runs through a plain file, which exists() reports as not found instead of throwing.
    EXPECT_FALSE(std::filesystem::exists(file / "pet-missions-light.png"));
}

TEST(DashboardRenderPicker, DrawsThePickerAndTheOriginalsPagesAndPutsTheCatalogueBack) {
    // Made before the run so that it is destroyed after it. Its list is also what the catalogue is
    // compared with below.
    KeptCatalogue catalogue;
    RenderRun r;
    const bool recolor = OriginalCatalog::character("original-tan-cat") != nullptr;
    // An entry for another character, there to show that recolouring adds to the map: it holds 2
    // entries while the recoloured cat is drawn.
    r.settings->characterColors.set({{"someone", {{"fur", tessel::RGBColor::fromHex("#000000")}}}});
    std::optional<AppSettings::PartColors> recolored;
    std::size_t entriesWhileRecolored = 0;
    r.onPicture = [&](const std::string& file) {
        // Only this one picture is of interest; by the next ones the colours may have been cleared
        // again.
        if (file != "customize-original-recolor-light.png") return;
        const auto& colors = r.settings->characterColors.get();
        entriesWhileRecolored = colors.size();
        if (const auto found = colors.find("original-tan-cat"); found != colors.end()) recolored = found->second;
    };
    r.run.renderPicker(r.monitor, "/out");

    EXPECT_EQ(r.files(), pickerSequence());
    EXPECT_EQ(OriginalCatalog::all(), catalogue.kept);
    EXPECT_EQ(r.settings->character.get(), tessel::SpriteCharacter::dog);
    // The preview shows the first original, so the catalogue must hold at least one for this
    // check.
    EXPECT_TRUE(r.imageShows("preview-light.png", catalogue.kept.front()->displayName()));
    // Without this original there is no recoloured picture, and the values gathered above stay
    // empty.
    if (recolor) {
        EXPECT_EQ(recolored, (AppSettings::PartColors{{"fur", tessel::RGBColor::fromHex("#F2F2F2")},
                                                      {"cap", tessel::RGBColor::fromHex("#E2384D")},
                                                      {"hoodie", tessel::RGBColor::fromHex("#3A7BE0")}}));
        EXPECT_EQ(entriesWhileRecolored, 2u) << "the other entries stay while the recolour is drawn";
        // The render clears the whole map when it is done, so the entry for "someone" goes as
        // well.
        EXPECT_TRUE(r.settings->characterColors.get().empty());
    }
}

TEST(DashboardRenderPicker, WithoutOriginalsShowsTheSampleCharacterOnlyWhileItDraws) {
    KeptCatalogue catalogue;
    // Emptied before the render so that it has to supply a character of its own.
    OriginalCatalog::replace({});
    RenderRun r;
    r.run.renderPicker(r.monitor, "/out");
    EXPECT_TRUE(r.imageShows("picker-characters-sample-light.png", "미리보기 예시"));
    // The picture just before the sample one must still show the empty catalogue; from the sample
    // on, the character stays for the preview.
    EXPECT_FALSE(r.imageShows("picker-characters-light.png", "미리보기 예시"));
    EXPECT_TRUE(r.imageShows("preview-dark.png", "미리보기 예시"));
    // The chosen ID outlasts the sample: it still names "qa-sample" although the catalogue is
    // empty again.
    EXPECT_EQ(r.settings->originalID.get(), "qa-sample");
    EXPECT_TRUE(OriginalCatalog::all().empty());
}

TEST(DashboardRenderPicker, AFailedPicturePutsTheCatalogueAndTheDogBack) {
    // One failure falls in the middle of the light pictures and one near the end of the dark ones,
    // where more has been changed. The guard is made anew for each, so the second case does not
    // start from the first one's catalogue.
    for (const char* failAt : {"preview-light.png", "customize-original-dark.png"}) {
        KeptCatalogue catalogue;
        OriginalCatalog::replace({});
        RenderRun r;
        r.failAt = failAt;
        EXPECT_THROW(r.run.renderPicker(r.monitor, "/out"), std::runtime_error);
        EXPECT_TRUE(OriginalCatalog::all().empty()) << failAt;
        EXPECT_EQ(r.settings->character.get(), tessel::SpriteCharacter::dog) << failAt;
    }
}

TEST(DashboardRenderCustom, DrawsTheCreatorStatesAndThePhotoCharacterFromAStoreItRemovesAfterwards) {
    RenderRun r;
    const auto photo = writePhoto(r.folder);
    ScopedVariable character("QA_CHARACTER", photo.c_str());
    // From here on the temporary folder is the test's own. It has to be in place before the
    // leftovers are listed, so that both lists look at the same folder.
    const OwnTemporaryFolder temporary(r.folder);
    const auto before = leftoverStores();
    const auto root = r.customs.root();
    std::map<std::string, std::pair<std::size_t, bool>> creatorState;  // qaInputs size, qaAI set
    r.onPicture = [&](const std::string& file) {
        creatorState[file] = {CreatorModel::qaInputs.size(), CreatorModel::qaAI.has_value()};
        if (file == "creator-auto-done-light.png") {
            // In a lambda an ASSERT leaves only the lambda, not the test. It still keeps the two
            // lines below from reading an empty optional.
            ASSERT_TRUE(CreatorModel::qaAI);
            EXPECT_EQ(CreatorModel::qaAI->cuts.size(), 2u);
            EXPECT_FALSE(CreatorModel::qaAI->drawing);
        }
        // The last picture of the render, where the photo's character must still be the active
        // one.
        if (file == "dashboard-custom-dark.png") {
            EXPECT_EQ(r.settings->character.get(), tessel::SpriteCharacter::custom);
            EXPECT_TRUE(r.settings->activeCustom());
        }
    };
    r.run.renderCustom(r.monitor, "/out");

    EXPECT_EQ(r.files(), customScreens);
    // A picture that was not drawn would yield {0, false} through operator[] and so fail the
    // comparison.
    EXPECT_EQ(creatorState["creator-light.png"], (std::pair<std::size_t, bool>{1, false}));
    EXPECT_EQ(creatorState["creator-auto-failed-dark.png"], (std::pair<std::size_t, bool>{1, true}));
    EXPECT_TRUE(r.imageShows("creator-light.png", "새 캐릭터 만들기"));
    EXPECT_EQ(leftoverStores(), before);
    // The settings' store must point to its old folder again once the render's own is gone.
    EXPECT_EQ(r.customs.root(), root);
    EXPECT_TRUE(CreatorModel::qaInputs.empty());
    EXPECT_FALSE(CreatorModel::qaAI);
    EXPECT_EQ(r.settings->character.get(), tessel::SpriteCharacter::dog);
    // Going back to the dog changes only which character is shown; the ID of the custom one stays
    // set.
    EXPECT_TRUE(r.settings->customCharacterID.get().has_value());
}

TEST(DashboardRenderCustom, APhotoThatCannotBeReadFailsNamingItAfterCleaningUp) {
    RenderRun r;
    const auto plain = r.folder / "plain.png";
    std::filesystem::create_directories(r.folder);
    {
        QImage white(60, 40, QImage::Format_RGB32);
        white.fill(Qt::white);
        // Fatal on purpose: without this file the second case would merely repeat the missing one.
        // The image can be read but is white all over, so there is no subject to cut out.
        ASSERT_TRUE(white.save(QString::fromStdString(plain.string()), "PNG"));
    }
    const std::string missing = (r.folder / "no-such-photo.jpg").string();
    const OwnTemporaryFolder temporary(r.folder);
    // Both inputs must give the same error code and carry the path in the message, although only
    // one of the files is missing.
    for (const std::string& path : {missing, plain.string()}) {
        ScopedVariable character("QA_CHARACTER", path.c_str());
        const auto before = leftoverStores();
        // Caught by hand instead of with EXPECT_THROW because the code and the message are
        // examined. If nothing is thrown, ADD_FAILURE marks the case and the cleaning-up checks
        // still run.
        try {
            r.run.renderCustom(r.monitor, "/out");
            ADD_FAILURE() << "no error for " << path;
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code(), FileError::fileReadNoSuchFile);
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
        // The photo is tried before the first creator picture, so a failure leaves no picture from
        // this group.
        EXPECT_TRUE(r.files().empty());
        EXPECT_EQ(leftoverStores(), before) << path;
        EXPECT_TRUE(CreatorModel::qaInputs.empty());
        EXPECT_FALSE(CreatorModel::qaAI);
    }
}
