/*
 * Runs the import and export of pet folders against a temporary tree, first through the flow alone
 * and then through the row that shows it, hosted off screen. A test sets the dialogs' answers as
 * plain fields, starts a flow, and reads back the alerts, questions, opened URLs and files it
 * left. An import works on a pool thread and ends on a hand-run main queue, so nothing lands until
 * the test serves that queue, while saving and installing are finished when the call returns. The
 * catalogue is process-wide, so the fixture copies it and puts it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Kettlemoor/UI/Picker/CharacterPreviewView.hpp"
#include "Kettlemoor/UI/Picker/GPTPetRow.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Platform/WorkerPool.hpp"
#include "Support/HostLabels.hpp"
#include "Support/QtTestApp.hpp"
#include "Support/TempFolder.hpp"
#include "ViewKit/Host/ViewHost.hpp"

using namespace kettlemoor;
namespace fs = std::filesystem;

namespace {

struct Opener final : AppOpener {
    bool openApplication(std::string_view) override { return false; }
    bool openURL(std::string_view url) override {
        opened.emplace_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

using testsupport::TempFolder;

// Holds an alert's title and text, and also a question's title and path. The defaulted equality
// lets a test compare a whole vector at once, which checks the words, the order and that nothing
// more was said.
struct Alert {
    std::string title, text;
    friend bool operator==(const Alert&, const Alert&) = default;
};

// The flows over folders of a temporary tree, with dialogs that answer as the test says. The
// original characters are put back as they were afterwards.
struct Flow {
    // Copied by value as the fixture is built, before a test can import anything. The destructor's
    // body still finds it, since members are destroyed after the body has run.
    std::vector<AnimatedCharacterPtr> originals = OriginalCatalog::all();
    TempFolder scratch{"bw-petrow"};
    fs::path root = scratch.path();
    std::optional<fs::path> pet;     // what the file panel returns
    std::optional<fs::path> folder;  // what the folder panel returns
    bool replace = true;
    int picks = 0;  // how often the file panel was shown
    std::function<void()> whilePicking;  // runs while the file panel is open
    std::vector<Alert> questions, alerts;
    Opener opener;
    platform::ManualQueue queue;   // the test's main thread
    platform::WorkerPool pool{1};  // gone before the queue its work posts to

    // Makes out and leaves packs and codex missing, so the tests also cover a first import and a
    // first installation, which have to create those folders themselves.
    Flow() { fs::create_directories(root / "out"); }
    ~Flow() { OriginalCatalog::replace(originals); }

    fs::path packs() const { return root / "packs"; }
    fs::path codex() const { return root / "codex" / "pets"; }

    // The dialogs capture this and read pet, folder and replace when they are shown, so a test may
    // change an answer after make and between two calls. The fixture must stay in place and
    // outlive the flow it made.
    GPTPetFlow make() {
        PetSheetDialogs dialogs{
            [this](const std::string&) {
                ++picks;
                // Runs after the count and before the answer, so the hook sees the row just as it
                // is with the panel still open.
                if (whilePicking) whilePicking();
                return pet;
            },
            [this](const std::string&, const std::string&) { return folder; },
            [this](const std::string& title, const std::string& path) {
                questions.push_back({title, path});
                return replace;
            },
            [this](const std::string& title, const std::string& text) { alerts.push_back({title, text}); },
        };
        return GPTPetFlow(dialogs, packs(), codex(), opener, pool, queue);
    }

    // Serves the main queue until done holds, for a minute at most.
    bool serve(const std::function<bool()>& done) {
        // done is asked before the queue is served, so a condition that already holds runs no
        // work. The call after the loop counts work served in the last round.
        for (int i = 0; i < 60'000 && !done(); ++i) {
            queue.runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // The end of an import started through start: the pack's id, or none.
    std::optional<std::string> landed(const std::function<void(GPTPetFlow::Done)>& start) {
        // Two layers keep "not ended yet" apart from "ended with no id": a failed import stores an
        // empty inner optional, and has_value of the outer one is then true, which ends the wait.
        std::optional<std::optional<std::string>> ended;
        start([&](const std::optional<std::string>& id) {
            EXPECT_TRUE(queue.isMainThread()) << "the import ended off the main thread";
            ended = id;
        });
        EXPECT_TRUE(serve([&] { return ended.has_value(); })) << "the import never ended";
        return ended.value_or(std::nullopt);
    }
    std::optional<std::string> add(const GPTPetFlow& flow, const fs::path& path) {
        return landed([&](GPTPetFlow::Done done) { flow.add(path, std::move(done)); });
    }

};

GPTPet::Exportable sampleDog() {
    const CustomCharacterStore none;
    return GPTPet::exportables(none).front();
}

// A pet folder as the Codex application keeps one, of one of our characters under the given
// id; drawn once per run, since drawing a sheet takes a while.
fs::path petFolder(const fs::path& into, const std::string& id) {
    static const TempFolder scratch;  // of this process: test programs run side by side
    static const fs::path drawn = GPTPet::exportPet(sampleDog(), scratch.path() / "drawn");
    const fs::path pet = into / id;
    fs::create_directories(pet);
    // The target exists already, so the contents of drawn land directly in pet and not in a folder
    // below it. overwrite_existing lets a test use the same target twice.
    fs::copy(drawn, pet, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // The temporary stream is closed at the end of this statement, before the same file is
    // truncated and written below.
    auto manifest = nlohmann::json::parse(std::ifstream(pet / "pet.json"));
    // Without this the copies would all carry the id of the drawn character.
    manifest["id"] = id;
    std::ofstream(pet / "pet.json", std::ios::trunc) << manifest.dump();
    return pet;
}

// A pet folder whose sheet draws one opaque square of the colour in each of its 8 x 11 cells of
// 12 x 13 pixels.
fs::path squarePet(const fs::path& into, const std::string& id, const std::array<std::uint8_t, 3>& colour) {
    const fs::path pet = into / id;
    fs::create_directories(pet);
    std::ofstream(pet / "pet.json") << nlohmann::json{{"id", id}}.dump();
    // 8 cells of 12 pixels make 96 across, and 11 cells of 13 make 143 down.
    auto sheet = *tessel::RGBAImage::blank(96, 143);
    for (int y = 0; y < sheet.height; ++y) {
        for (int x = 0; x < sheet.width; ++x) {
            // Leaves a border in each cell: columns 2 to 9 and rows 2 to 11 are painted, 8 by 10
            // pixels, so the blocks of neighbouring cells never touch.
            if (x % 12 < 2 || x % 12 >= 10 || y % 13 < 2 || y % 13 >= 12) continue;
            // Four bytes a pixel, row after row: x = 14, y = 2 gives (2 * 96 + 14) * 4 = 824, the
            // first painted pixel of the second cell.
            const auto at = sheet.bytes.begin() + (static_cast<std::ptrdiff_t>(y) * sheet.width + x) * 4;
            std::copy(colour.begin(), colour.end(), at);
            at[3] = 255;
        }
    }
    std::ofstream(pet / "spritesheet.png", std::ios::binary) << GPTPet::png(sheet);
    return pet;
}

// Whether the first walking frame of the cache holds a pixel of that colour.
bool walksIn(const DogSpriteCache& cache, const std::array<std::uint8_t, 3>& colour) {
    const auto frames = cache.frames(tessel::DogPose::walk, std::nullopt, 0);
    if (frames.empty()) return false;
    const auto& first = *frames.front();
    // Drawn at its own size without interpolation, so no blending shifts a colour and the exact
    // comparison below can match.
    const auto drawn = first.render(static_cast<int>(first.width()), static_cast<int>(first.height()),
                                    Appearance::light, Interpolation::none);
    for (std::size_t at = 0; at + 3 < drawn.bytes.size(); at += 4) {
        if (std::equal(colour.begin(), colour.end(), drawn.bytes.begin() + static_cast<std::ptrdiff_t>(at)) &&
            drawn.bytes[at + 3] == 255) {
            return true;
        }
    }
    return false;
}

std::size_t countOf(const std::string& id) {
    const auto& all = OriginalCatalog::all();
    return static_cast<std::size_t>(
        std::count_if(all.begin(), all.end(), [&](const auto& character) { return character->id() == id; }));
}

}  // namespace

TEST(GPTPetFlow, ImportsAPetFolderAsAnOriginalCharacterAtTheEndOfTheList) {
    Flow f;
    auto flow = f.make();
    const auto id = f.add(flow, petFolder(f.root / "in", "sea-otter"));
    ASSERT_TRUE(id.has_value());
    EXPECT_TRUE(f.alerts.empty());
    // The pack's id has a prefix of its own and is not the bare id of the manifest; below, it also
    // names the pack's folder.
    EXPECT_TRUE(id->starts_with("pack-gpt-")) << *id;
    EXPECT_EQ(OriginalCatalog::all().back()->id(), *id);
    EXPECT_TRUE(fs::exists(f.packs() / *id / "pack.json"));
}

TEST(GPTPetFlow, ImportingTheSamePetAgainLeavesOneEntryAtTheEnd) {
    Flow f;
    auto flow = f.make();
    const auto first = f.add(flow, petFolder(f.root / "in", "same-pet"));
    ASSERT_TRUE(first.has_value());
    // Puts a preview of the first art into the cache; without it the check for an empty cache at
    // the end would prove nothing.
    const auto shown = PreviewCache::cache(*OriginalCatalog::character(first), 4, RenderStyle::auto_);
    const auto again = f.add(flow, petFolder(f.root / "again", "same-pet"));
    ASSERT_EQ(again, first);
    EXPECT_EQ(countOf(*first), 1u);
    EXPECT_EQ(OriginalCatalog::all().back()->id(), *first);
    EXPECT_TRUE(PreviewCache::kept().empty()) << "the preview does not play the old art";
}

// The desktop's character keeps its frames while the look it was cut for stays the same, so the
// chosen pet imported again must make a different look and say that the catalogue changed.
TEST(GPTPetFlow, ImportingTheChosenPetAgainWithANewPictureRedrawsTheDesktopsCharacter) {
    constexpr std::array<std::uint8_t, 3> green{0x28, 0xA0, 0x3C}, red{0xC8, 0x28, 0x28};
    Flow f;
    auto flow = f.make();
    const auto id = f.add(flow, squarePet(f.root / "in", "moss", green));
    ASSERT_TRUE(id.has_value());
    const CustomCharacterStore customs;
    AppSettings settings{std::make_shared<platform::MemorySettingsStore>(), customs, std::nullopt};
    // The choice takes two settings: which original it is, and that an original is drawn at all.
    settings.originalID.set(*id);
    settings.character.set(tessel::SpriteCharacter::original);
    const SpriteLook shown(settings);
    // Proves that walksIn can find the square's colour in such a cache; otherwise the missing
    // green at the end could mean anything.
    ASSERT_TRUE(walksIn(DogSpriteCache(shown, 2), green));

    int announced = 0;
    const auto watch = OriginalCatalog::changed().connect([&] { ++announced; });
    // Same manifest id, other picture: the pack's id has to stay, or the settings would no longer
    // name the pet that was just imported.
    ASSERT_EQ(f.add(flow, squarePet(f.root / "again", "moss", red)), id);
    EXPECT_EQ(announced, 1);
    // Built from the same settings, whose values have not changed, so the difference has to come
    // from the catalogue's new entry.
    const SpriteLook fresh(settings);
    EXPECT_NE(fresh, shown) << "the desktop would keep the frames of the first picture";
    const DogSpriteCache redrawn(fresh, 2);
    EXPECT_TRUE(walksIn(redrawn, red));
    EXPECT_FALSE(walksIn(redrawn, green));
}

TEST(GPTPetFlow, AFailedImportTellsWhyAndChangesNothing) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path&)> make;
        std::string reason;
    };
    const Case cases[] = {
        {"a text file named like a picture",
         [](const fs::path& root) {
             std::ofstream(root / "note.png") << "hello";
             return root / "note.png";
         },
         "그림을 읽지 못했어요. PNG 나 WebP 파일인지 확인해 주세요."},
        {"a link to a pet folder",
         [](const fs::path& root) {
             const auto target = petFolder(root / "in", "linked");
             // The target is a complete pet folder, so the refusal is owed to the link and not to
             // what it holds.
             fs::create_directory_symlink(target, root / "link");
             return root / "link";
         },
         "바로가기(링크)는 읽지 않아요. 원래 파일을 넣어 주세요."},
        {"a folder without a sheet",
         [](const fs::path& root) {
             fs::create_directories(root / "empty");
             std::ofstream(root / "empty" / "pet.json") << R"({"id": "empty"})";
             return root / "empty";
         },
         "펫 폴더나 zip 안에서 스프라이트 시트(spritesheet.webp 나 .png)를 찾지 못했어요."},
    };
    for (const auto& c : cases) {
        // A new fixture per case starts with no alerts and an empty tree, and the last one has put
        // the catalogue back before the size is taken.
        Flow f;
        auto flow = f.make();
        const auto before = OriginalCatalog::all().size();
        EXPECT_EQ(f.add(flow, c.make(f.root)), std::nullopt) << c.name;
        EXPECT_EQ(f.alerts, (std::vector<Alert>{{"ChatGPT 펫을 가져오지 못했어요", c.reason}})) << c.name;
        EXPECT_EQ(OriginalCatalog::all().size(), before) << c.name;
    }
}

TEST(GPTPetFlow, ADroppedPetIsImportedAndARefusedDropSaysWhy) {
    struct Case {
        const char* name;
        DroppedFile::Taken taken;
        std::optional<std::string> reason;  // none: imported
    };
    const std::string unreadable = "파일을 읽지 못했어요.";
    const Case cases[] = {
        {"a pet folder", fs::path(), std::nullopt},
        {"a link", DroppedFile::Refusal::link, "바로가기(링크)는 읽지 않아요. 원래 파일을 넣어 주세요."},
        {"a FIFO", DroppedFile::Refusal::special, unreadable},
        {"a text", DroppedFile::Refusal::noFile, unreadable},
    };
    for (const auto& c : cases) {
        Flow f;
        auto flow = f.make();
        auto taken = c.taken;
        if (std::holds_alternative<fs::path>(taken)) taken = petFolder(f.root / "in", "dropped");
        // A refused drop has to call done as well, with no id: landed waits for that call and
        // fails the test if it does not come.
        const auto id = f.landed([&](GPTPetFlow::Done done) { flow.addDropped(taken, std::move(done)); });
        EXPECT_EQ(id.has_value(), !c.reason) << c.name;
        if (c.reason) {
            EXPECT_EQ(f.alerts, (std::vector<Alert>{{"ChatGPT 펫을 가져오지 못했어요", *c.reason}})) << c.name;
        }
    }
}


TEST(GPTPetFlow, PickingImportsOnlyWhatTheUserChose) {
    Flow f;
    auto flow = f.make();
    EXPECT_EQ(flow.choose(), std::nullopt) << "cancelled";
    EXPECT_TRUE(f.alerts.empty());
    f.pet = petFolder(f.root / "in", "picked");
    const auto chosen = flow.choose();
    ASSERT_EQ(chosen, f.pet);
    EXPECT_TRUE(f.add(flow, *chosen).has_value());
}

TEST(GPTPetFlow, SavingWritesThePetFolderIntoTheChosenFolderAndShowsIt) {
    Flow f;
    auto flow = f.make();
    const auto dog = sampleDog();

    flow.save(dog);
    EXPECT_FALSE(fs::exists(f.root / "out" / dog.id)) << "no folder chosen: nothing written";
    EXPECT_TRUE(f.opener.opened.empty());

    f.folder = f.root / "out";
    flow.save(dog);
    EXPECT_TRUE(fs::exists(f.root / "out" / dog.id / "spritesheet.png"));
    EXPECT_TRUE(fs::exists(f.root / "out" / dog.id / "pet.json"));
    EXPECT_TRUE(f.questions.empty()) << "nothing there to replace";
    ASSERT_EQ(f.opener.opened.size(), 1u);
    EXPECT_EQ(f.opener.opened[0], "file://" + (f.root / "out").string());
    EXPECT_TRUE(f.alerts.empty());
}

TEST(GPTPetFlow, ReplacingAnExistingPetAsksWithItsPathFirst) {
    struct Case {
        const char* name;
        bool install;
        const char* question;
    };
    const Case cases[] = {
        {"saving", false, "이 폴더에 이미 같은 펫이 있어요. 바꿀까요?"},
        {"installing", true, "Codex 에 이미 같은 펫이 있어요. 바꿀까요?"},
    };
    for (const auto& c : cases) {
        Flow f;
        auto flow = f.make();
        const auto dog = sampleDog();
        f.folder = f.root / "out";
        const fs::path target = (c.install ? f.codex() : *f.folder) / dog.id;
        fs::create_directories(target);
        std::ofstream(target / "pet.json") << "old";
        const auto run = [&] { c.install ? flow.install(dog) : flow.save(dog); };

        f.replace = false;
        run();
        EXPECT_EQ(f.questions, (std::vector<Alert>{{c.question, target.string()}})) << c.name;
        EXPECT_FALSE(fs::exists(target / "spritesheet.png")) << c.name << ": cancelling leaves it untouched";
        EXPECT_TRUE(f.alerts.empty()) << c.name;
        EXPECT_TRUE(f.opener.opened.empty()) << c.name;

        f.replace = true;
        run();
        EXPECT_TRUE(fs::exists(target / "spritesheet.png")) << c.name;
        EXPECT_EQ(f.opener.opened.size(), c.install ? 0u : 1u) << c.name << ": only a saved pet is shown";
    }
}

TEST(GPTPetFlow, InstallingMakesTheCodexPetsFolderAndSaysWhereToFindThePet) {
    Flow f;
    auto flow = f.make();
    const auto dog = sampleDog();
    flow.install(dog);
    EXPECT_TRUE(fs::exists(f.codex() / dog.id / "spritesheet.png"));
    // Success is told through the same alert dialog as a failure, and it names the pet by its
    // display name, not by its id.
    EXPECT_EQ(f.alerts, (std::vector<Alert>{{"Codex 에 넣었어요",
                                             "ChatGPT 나 Codex 의 Settings > Pets 에서 Refresh 를 누르고 '" +
                                                 dog.name + "' 을 고르세요."}}));
    EXPECT_TRUE(f.opener.opened.empty()) << "no folder is shown";
}

TEST(GPTPetFlow, AFailedExportSaysSoAndShowsNothing) {
    struct Case {
        const char* name;
        bool install;
        const char* title;
    };
    const Case cases[] = {{"saving", false, "내보내지 못했어요"}, {"installing", true, "설치하지 못했어요"}};
    for (const auto& c : cases) {
        Flow f;
        // A file where the folder should be: nothing can be written below it.
        fs::create_directories(f.root / "codex");
        std::ofstream(f.root / "codex" / "pets") << "not a folder";
        std::ofstream(f.root / "plain") << "not a folder";
        f.folder = f.root / "plain";
        auto flow = f.make();
        c.install ? flow.install(sampleDog()) : flow.save(sampleDog());
        ASSERT_EQ(f.alerts.size(), 1u) << c.name;
        EXPECT_EQ(f.alerts[0].title, c.title) << c.name;
        EXPECT_FALSE(f.alerts[0].text.empty()) << c.name;
        EXPECT_TRUE(f.opener.opened.empty()) << c.name;
    }
}

// The row over the flows' folders, hosted off screen, noting the ids it reports imported.
struct HostedRow {
    HostedRow() { host.setSize({360, 400}); }
    // f, store and imported are declared above row, which takes them when it is built, and host
    // comes last because it draws row. Destruction runs the other way, so the host is gone before
    // what it shows.
    Flow f;
    const CustomCharacterStore store;
    std::vector<std::string> imported;
    GPTPetRow row{store, [this](const std::string& id) { imported.push_back(id); }, f.make()};
    viewkit::ViewHost host{[this] { return row.body(); }};
};

TEST(GPTPetRow, OffersThePetsFoundInTheCodexFolderAndImportsTheOneClicked) {
    qtTestApp();
    HostedRow hosted;
    Flow& f = hosted.f;
    GPTPetRow& row = hosted.row;
    viewkit::ViewHost& host = hosted.host;
    const std::vector<std::string>& imported = hosted.imported;

    const auto labels = hostlabels::labels(host);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "이 컴퓨터의 Codex 펫"), 0) << "no Codex pets folder";

    fs::create_directories(f.codex());
    petFolder(f.codex(), "codex-buddy");
    ASSERT_EQ(row.found().size(), 1u);
    const std::string name = row.found()[0].name;
    const auto withPet = hostlabels::labels(host);
    EXPECT_NE(std::find(withPet.begin(), withPet.end(), "이 컴퓨터의 Codex 펫"), withPet.end());

    // Pressing only starts the import; the row reports the id once the queue is served.
    ASSERT_TRUE(hostlabels::press(host, name));
    ASSERT_TRUE(f.serve([&] { return !imported.empty(); }));
    ASSERT_EQ(imported.size(), 1u);
    EXPECT_EQ(OriginalCatalog::all().back()->id(), imported[0]);
}

TEST(GPTPetRow, CallsBackOnlyAfterASuccessfulImport) {
    qtTestApp();
    HostedRow hosted;
    Flow& f = hosted.f;
    viewkit::ViewHost& host = hosted.host;
    const std::vector<std::string>& imported = hosted.imported;

    std::ofstream(f.root / "bad.png") << "not a picture";
    f.pet = f.root / "bad.png";
    ASSERT_TRUE(hostlabels::press(host, "가져오기…"));
    // A failed import makes no call to the row's callback, so the alert is the sign that it has
    // ended.
    ASSERT_TRUE(f.serve([&] { return !f.alerts.empty(); }));
    EXPECT_TRUE(imported.empty());
    EXPECT_EQ(f.alerts.size(), 1u);

    f.pet = petFolder(f.root / "in", "chosen");
    ASSERT_TRUE(hostlabels::press(host, "가져오기…"));
    EXPECT_TRUE(f.serve([&] { return !imported.empty(); }));
    EXPECT_EQ(imported.size(), 1u);
}

// A large sheet takes seconds: the import works off the main thread, and until it ends the row
// says so and takes no second import.
TEST(GPTPetRow, SaysAnImportIsAtWorkUntilItEnds) {
    qtTestApp();
    HostedRow hosted;
    Flow& f = hosted.f;
    const std::string busyLine = "펫을 가져오는 중이에요…";
    const auto shows = [&](const std::string& label) {
        const auto labels = hostlabels::labels(hosted.host);
        return std::find(labels.begin(), labels.end(), label) != labels.end();
    };
    std::atomic<bool> release = false;
    // Lets the worker go on each way out of the test, a failed ASSERT's early return included;
    // otherwise its loop would never end.
    struct Releasing {
        std::atomic<bool>& release;
        ~Releasing() { release = true; }
    } releasing{release};
    // The import is queued behind this task and cannot begin until release is set, so the busy
    // state holds for as long as the checks need.
    f.pool.run([&release] {  // the only worker, held until the test lets it go
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });

    f.pet = petFolder(f.root / "in", "slow");
    ASSERT_TRUE(hostlabels::press(hosted.host, "가져오기…"));
    // The queue has not been served yet: the line has to appear with the press itself, not with a
    // later turn of the queue.
    EXPECT_TRUE(shows(busyLine));
    EXPECT_TRUE(hosted.imported.empty());
    // The result is ignored, because it does not matter whether the button can still be pressed;
    // what counts is that no second panel opens.
    hostlabels::press(hosted.host, "가져오기…");
    EXPECT_EQ(f.picks, 1) << "a second import was started while the first was at work";

    release = true;
    ASSERT_TRUE(f.serve([&] { return !hosted.imported.empty(); }));
    EXPECT_FALSE(shows(busyLine));
    EXPECT_EQ(OriginalCatalog::all().back()->id(), hosted.imported[0]);
}

// The file panel is the user's choosing, not the import's work: the row says nothing is at work
// while it is open, and a panel closed with nothing chosen starts nothing and tells nothing.
TEST(GPTPetRow, SaysNothingIsAtWorkWhileTheUserChooses) {
    qtTestApp();
    HostedRow hosted;
    Flow& f = hosted.f;
    const auto busy = [&] {
        const auto labels = hostlabels::labels(hosted.host);
        return std::find(labels.begin(), labels.end(), "펫을 가져오는 중이에요…") != labels.end();
    };
    std::vector<bool> busyWhilePicking;
    // Runs inside the presses below, while the panel's callback has not returned, and reads the
    // labels the row shows at that moment.
    f.whilePicking = [&] { busyWhilePicking.push_back(busy()); };

    ASSERT_TRUE(hostlabels::press(hosted.host, "가져오기…"));  // nothing chosen
    EXPECT_FALSE(busy());
    EXPECT_TRUE(f.alerts.empty());

    f.pet = petFolder(f.root / "in", "chosen");
    ASSERT_TRUE(hostlabels::press(hosted.host, "가져오기…"));
    ASSERT_TRUE(f.serve([&] { return !hosted.imported.empty(); }));
    // One entry per panel: false for the cancelled pick and false for the one that led to an
    // import. The length also proves that the hook ran both times.
    EXPECT_EQ(busyWhilePicking, (std::vector<bool>{false, false}));
    EXPECT_EQ(hosted.imported.size(), 1u);
}
