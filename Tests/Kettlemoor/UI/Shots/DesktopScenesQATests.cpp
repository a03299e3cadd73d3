#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <QImage>

#include "Kettlemoor/App/Clones/CloneStore.hpp"
#include "Kettlemoor/App/FolderFriends/FolderStore.hpp"
#include "Kettlemoor/App/Kit/FriendMark.hpp"
#include "Kettlemoor/App/Hanging/HangingPrefs.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/App/Meadow/MeadowStore.hpp"
#include "Kettlemoor/App/Rug/RugStore.hpp"
#include "Kettlemoor/App/ToyBox/ToyStore.hpp"
#include "Kettlemoor/App/Weather/WeatherWindow.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Kettlemoor/TestSupport/SettingBack.hpp"
#include "Kettlemoor/UI/Shots/DesktopScenesQA.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Platform/Settings/SettingsValue.hpp"
#include "Support/LastingQueue.hpp"
#include "Support/QtTestApp.hpp"
#include "Support/TempFolder.hpp"
#include "Support/ScopedVariable.hpp"

using namespace kettlemoor;
namespace fs = std::filesystem;

namespace {

using testsupport::ScopedVariable;

std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// What the settings page was drawn over when its picture was taken.
struct PageState {
    std::string file;
    AppPalette palette;
    std::optional<std::int64_t> bestStars;
    bool buddy;
    bool rug;
    bool folders;
    std::size_t toys;
    std::size_t clones;
    friend bool operator==(const PageState&, const PageState&) = default;
};

std::ostream& operator<<(std::ostream& out, const PageState& s) {
    return out << s.file << " palette " << int(s.palette) << " stars " << s.bestStars.value_or(-1) << " buddy " << s.buddy
               << " rug " << s.rug << " folders " << s.folders << " toys " << s.toys << " clones " << s.clones;
}

PageState pageState(const fs::path& file) {
    const auto stars = AppDefaults::store()->value("play.bestStars");
    const std::int64_t* count = stars ? stars->get<std::int64_t>() : nullptr;
    return {file.filename().string(),
            AppSettings::shared().palette.get(),
            count ? std::optional(*count) : std::nullopt,
            MotionStore::shared().cursorBuddy.get(),
            RugStore::shared().prefs.get().on,
            FolderStore::shared().prefs.get().on,
            ToyStore::shared().prefs.get().toys.size(),
            CloneStore::shared().prefs.get().clones.size()};
}

// The program-wide switches and stores the run turns, as a case finds them.
struct Switches {
    bool inert = HotspotPanel::qaInert;
    bool marks = FriendMark::qa;
    bool buddy = MotionStore::shared().cursorBuddy.get();
    BuddyBoost boost = MotionStore::shared().buddyBoost.get();
    bool busy = MotionStore::shared().macBusy.get();
    bool weather = WeatherWindow::shared().on();
    std::optional<platform::SettingsValue> bestStars = AppDefaults::store()->value("play.bestStars");
    AppPalette palette = AppSettings::shared().palette.get();
    bool textLarge = AppSettings::shared().settingsTextLarge.get();
    RugPrefs rug = RugStore::shared().prefs.get();
    ToyPrefs toys = ToyStore::shared().prefs.get();
    FolderPrefs folders = FolderStore::shared().prefs.get();
    HangPrefs hanging = HangingStore::shared().prefs.get();
    ClonePrefs clones = CloneStore::shared().prefs.get();
    MeadowPrefs meadow = MeadowStore::shared().prefs.get();
    friend bool operator==(const Switches&, const Switches&) = default;
};

std::ostream& operator<<(std::ostream& out, const Switches& s) {
    return out << "inert " << s.inert << " marks " << s.marks << " buddy " << s.buddy << " boost " << int(s.boost)
               << " busy " << s.busy << " weather " << s.weather << " stars " << s.bestStars.has_value() << " palette "
               << int(s.palette) << " large " << s.textLarge << " rug " << s.rug.on << " toys " << s.toys.toys.size()
               << " folders " << s.folders.on << " hanging " << s.hanging.on << "/" << s.hanging.count << " clones "
               << s.clones.on << "/" << s.clones.clones.size() << " meadow " << s.meadow.on << "/" << s.meadow.count;
}

// The scene run inside a suite of its own, on virtual time: waits advance the manual queue, and
// the settings pictures are small stand-in files that record the state they were taken in.
class DesktopScenesRun : public ::testing::Test {
protected:
    // The program's lasting queue: the features the run starts may have been made in an earlier
    // case, over it, and their timers run only when it is advanced.
    static platform::ManualQueue& queue() { return lastingQueue(); }

    void SetUp() override {
        qtTestApp();
        storeBefore_ = AppDefaults::store();
        AppDefaults::setStore(std::make_shared<platform::MemorySettingsStore>());
    }
    void TearDown() override { AppDefaults::setStore(storeBefore_); }

    // The run puts the shared motion switches back by writing them, in the store they were made
    // over: taken out again when the user never chose them.
    testsupport::SettingBack<bool> buddyBack{MotionStore::shared().cursorBuddy};
    testsupport::SettingBack<BuddyBoost> boostBack{MotionStore::shared().buddyBoost};
    testsupport::SettingBack<bool> busyBack{MotionStore::shared().macBusy};

    DesktopQA::DesktopScenes scenes(std::optional<std::string> failAt = std::nullopt) {
        return DesktopQA::DesktopScenes({
            [this](double seconds) {
                const HangPrefs hanging = HangingStore::shared().prefs.get();
                if (hanging.on && !hangingShown) hangingShown = hanging;
                queue().advance(std::chrono::duration<double>(seconds));
            },
            [this, failAt](const viewkit::View&, std::string_view, const fs::path& to) {
                if (to.filename() == failAt) throw std::system_error(std::make_error_code(std::errc::io_error));
                pages.push_back(pageState(to));
                std::ofstream(to) << "page";
            },
            [this](const fs::path&) { followed = true; },
        });
    }

    // The names of the files in the folder, sorted.
    std::vector<std::string> written() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path())) names.push_back(entry.path().filename().string());
        return sorted(std::move(names));
    }

    QImage picture(const std::string& name) const {
        return QImage(QString::fromStdString((folder.path() / name).string()));
    }

    testsupport::TempFolder folder{"desktop-scenes"};
    std::vector<PageState> pages;
    bool followed = false;
    std::optional<HangPrefs> hangingShown;  // the hanging friends' settings while they were pictured
    std::shared_ptr<platform::SettingsStore> storeBefore_;
};

std::vector<std::string> expectedFiles(bool originals) {
    std::vector<std::string> files;
    for (const char* state : {"off", "on", "custom"}) {
        for (const char* word : {"light", "dark"}) files.push_back("desktop-settings-" + std::string(state) + "-" + word + ".png");
    }
    files.insert(files.end(), {"desktop-hanging-light.png", "desktop-hanging-dark.png"});
    for (const char* boost : {"normal", "big"}) {
        for (const char* pose : {"rest", "half", "top", "dizzy"}) files.push_back("desktop-buddy-" + std::string(boost) + "-" + pose + ".png");
    }
    files.insert(files.end(), {"desktop-buddy-windup.png", "desktop-buddy-fly.png"});
    for (const char* r : {"hearts", "jump", "spin", "blush", "surprised", "giggle", "sneeze", "dizzy", "pout", "party"}) {
        files.push_back("desktop-buddy-react-" + std::string(r) + ".png");
    }
    files.insert(files.end(), {"desktop-clones-light.png", "desktop-clones-dark.png"});
    for (const char* set : {"menubar", "original"}) {
        for (const char* scene : {"a", "b", "still"}) files.push_back("desktop-meadow-react-" + std::string(set) + "-" + scene + ".png");
    }
    for (const char* size : {"medium", "large"}) {
        for (const char* still : {"", "-still"}) {
            for (const char* word : {"light", "dark"}) files.push_back("desktop-folder-" + std::string(size) + still + "-" + word + ".png");
        }
    }
    if (originals) files.insert(files.end(), {"desktop-folder-original-light.png", "desktop-folder-original-dark.png"});
    return files;
}

// The share of pixels that differ clearly from the backdrop: what the scene drew over it.
double drawnShare(const QImage& image, const QColor& backdrop) {
    if (image.isNull()) return 0;
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            drawn += std::abs(c.red() - backdrop.red()) + std::abs(c.green() - backdrop.green()) +
                         std::abs(c.blue() - backdrop.blue()) >
                     24;
        }
    }
    return double(drawn) / (image.width() * image.height());
}

}  // namespace

TEST_F(DesktopScenesRun, AFailingFirstPictureEndsTheRunBeforeAnyStoreChanges) {
    const Switches before;
    EXPECT_THROW(scenes("desktop-settings-off-light.png").render(folder.path()), std::system_error);
    EXPECT_TRUE(written().empty());
    EXPECT_FALSE(followed);
    EXPECT_TRUE(pages.empty());
    EXPECT_EQ(Switches(), before);
}

// A picture that fails halfway through puts back what the scenes before it had turned.
TEST_F(DesktopScenesRun, AFailingLaterPictureStillPutsEverySwitchBack) {
    const Switches before;
    EXPECT_THROW(scenes("desktop-settings-custom-dark.png").render(folder.path()), std::system_error);
    EXPECT_EQ(pages.size(), 5u);
    EXPECT_EQ(Switches(), before);
}

TEST_F(DesktopScenesRun, WritesEveryScenePictureInOrderAndLeavesTheFeaturesSwitchedOff) {
    const testsupport::TempFolder photos("desktop-scenes-photo");
    const fs::path photo = photos.path() / "me.png";
    QImage(8, 8, QImage::Format_RGB32).save(QString::fromStdString(photo.string()));
    ScopedVariable character("QA_CHARACTER", photo.c_str());
    ScopedVariable folderCharacter("QA_FOLDER_CHARACTER", nullptr);
    const bool originals = !OriginalCatalog::all().empty();
    const Switches before;

    scenes().render(folder.path());

    const std::vector<std::string> expectedNames = expectedFiles(originals);
    EXPECT_EQ(written(), sorted(expectedNames));
    // Pictures taken close together may share a time stamp, but none is older than one before it.
    for (std::size_t i = 1; i < expectedNames.size(); ++i) {
        EXPECT_LE(fs::last_write_time(folder.path() / expectedNames[i - 1]), fs::last_write_time(folder.path() / expectedNames[i]))
            << expectedNames[i - 1] << " before " << expectedNames[i];
    }
    EXPECT_TRUE(followed) << "the focus, quick-ask, rug and sponsor renders follow";

    // The page off, with every feature on, then with the custom look over those features.
    const AppPalette strawberry = AppPalette::strawberry, lavender = AppPalette::lavender;
    const std::vector<PageState> expected = {
        {"desktop-settings-off-light.png", strawberry, std::nullopt, false, false, false, 0, 0},
        {"desktop-settings-off-dark.png", strawberry, std::nullopt, false, false, false, 0, 0},
        {"desktop-settings-on-light.png", strawberry, std::nullopt, true, true, true, 2, 3},
        {"desktop-settings-on-dark.png", strawberry, std::nullopt, true, true, true, 2, 3},
        {"desktop-settings-custom-light.png", lavender, 128, true, true, true, 2, 3},
        {"desktop-settings-custom-dark.png", lavender, 128, true, true, true, 2, 3},
    };
    EXPECT_EQ(pages, expected);

    // Pictures show the scenes over their backdrops, not empty crops.
    for (const char* name : {"desktop-hanging-light.png", "desktop-buddy-big-top.png", "desktop-buddy-react-hearts.png",
                             "desktop-clones-light.png", "desktop-meadow-react-menubar-a.png",
                             "desktop-folder-large-light.png"}) {
        EXPECT_GT(drawnShare(picture(name), DesktopQA::lightBackdrop.colour), 0.01) << name;
    }
    EXPECT_EQ(picture("desktop-hanging-dark.png").pixel(1, 1), DesktopQA::darkBackdrop.colour.rgb());
    EXPECT_EQ(picture("desktop-clones-dark.png").size(), picture("desktop-clones-light.png").size());

    // The hanging friends were pictured with the sample photo in the third slot and ribbons and
    // beads on their ropes.
    ASSERT_TRUE(hangingShown);
    EXPECT_EQ(hangingShown->count, 5);
    EXPECT_FALSE(hangingShown->sound);
    EXPECT_EQ(hangingShown->slots.at(1).rope, Rope::ribbon);
    EXPECT_EQ(hangingShown->slots.at(2).imagePath, photo.string()) << "the sample photo hangs in the third slot";
    EXPECT_EQ(hangingShown->slots.at(3).rope, Rope::beads);

    // Every switch and setting the run turned is back as the case had it.
    EXPECT_EQ(Switches(), before);
}
