#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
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
#include "Kettlemoor/UI/Shots/DesktopScenesQA.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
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

// The scene run inside a suite of its own, on virtual time: waits advance the manual queue, and
// the settings pictures are small stand-in files that record the state they were taken in.
class DesktopScenesRun : public ::testing::Test {
protected:
    static platform::ManualQueue& queue() {
        static platform::ManualQueue shared;
        return shared;
    }

    void SetUp() override {
        qtTestApp();
        platform::MainQueue::setShared(queue());
        AppDefaults::setStore(std::make_shared<platform::MemorySettingsStore>());
        inert_ = HotspotPanel::qaInert;
        boost_ = MotionStore::shared().buddyBoost.get();
        weatherOn_ = WeatherWindow::shared().on();
        hanging_ = HangingStore::shared().prefs.get();
        clones_ = CloneStore::shared().prefs.get();
        meadow_ = MeadowStore::shared().prefs.get();
    }
    // A run leaves its scenes' features as they were last drawn, which a render-only process ends
    // with; the features' program-wide stores outlive the case, so they are put back.
    void TearDown() override {
        HotspotPanel::qaInert = inert_;
        MotionStore::shared().buddyBoost.set(boost_);
        WeatherWindow::shared().setOn(weatherOn_);
        HangingStore::shared().prefs.set(hanging_);
        CloneStore::shared().prefs.set(clones_);
        MeadowStore::shared().prefs.set(meadow_);
        AppDefaults::setStore(AppDefaults::owner());
    }
    bool inert_ = false;
    BuddyBoost boost_{};
    bool weatherOn_ = false;
    HangPrefs hanging_;
    ClonePrefs clones_;
    MeadowPrefs meadow_;

    DesktopQA::DesktopScenes scenes(std::optional<std::string> failAt = std::nullopt) {
        return DesktopQA::DesktopScenes({
            [](double seconds) { queue().advance(std::chrono::duration<double>(seconds)); },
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
    EXPECT_THROW(scenes("desktop-settings-off-light.png").render(folder.path()), std::system_error);
    EXPECT_TRUE(written().empty());
    EXPECT_FALSE(followed);
    EXPECT_TRUE(pages.empty());
    EXPECT_FALSE(MotionStore::shared().cursorBuddy.get());
    EXPECT_FALSE(HangingStore::shared().prefs.get().on);
    EXPECT_FALSE(WeatherWindow::shared().on());
    EXPECT_FALSE(RugStore::shared().prefs.get().on);
    EXPECT_EQ(ToyStore::shared().prefs.get(), ToyPrefs{});
    EXPECT_TRUE(CloneStore::shared().prefs.get().clones.empty());
    EXPECT_EQ(AppSettings::shared().palette.get(), AppPalette::strawberry);
    EXPECT_FALSE(AppDefaults::store()->value("play.bestStars"));
}

TEST_F(DesktopScenesRun, WritesEveryScenePictureInOrderAndLeavesTheFeaturesSwitchedOff) {
    const testsupport::TempFolder photos("desktop-scenes-photo");
    const fs::path photo = photos.path() / "me.png";
    QImage(8, 8, QImage::Format_RGB32).save(QString::fromStdString(photo.string()));
    ScopedVariable character("QA_CHARACTER", photo.c_str());
    ScopedVariable folderCharacter("QA_FOLDER_CHARACTER", nullptr);
    const bool originals = !OriginalCatalog::all().empty();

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

    // What stays afterwards, in the suite only.
    EXPECT_TRUE(HotspotPanel::qaInert);
    EXPECT_FALSE(FriendMark::qa);
    EXPECT_FALSE(MotionStore::shared().cursorBuddy.get());
    EXPECT_EQ(MotionStore::shared().buddyBoost.get(), BuddyBoost::big);
    EXPECT_FALSE(MotionStore::shared().macBusy.get());
    EXPECT_TRUE(WeatherWindow::shared().on());
    EXPECT_FALSE(AppDefaults::store()->value("play.bestStars"));
    EXPECT_FALSE(AppSettings::shared().settingsTextLarge.get());
    EXPECT_FALSE(RugStore::shared().prefs.get().on);
    EXPECT_EQ(ToyStore::shared().prefs.get(), ToyPrefs{});
    EXPECT_EQ(FolderStore::shared().prefs.get(), FolderPrefs{});

    const HangPrefs hanging = HangingStore::shared().prefs.get();
    EXPECT_FALSE(hanging.on);
    EXPECT_EQ(hanging.count, 5);
    EXPECT_FALSE(hanging.sound);
    EXPECT_EQ(hanging.slots.at(1).rope, Rope::ribbon);
    EXPECT_EQ(hanging.slots.at(2).imagePath, photo.string()) << "the sample photo hangs in the third slot";
    EXPECT_EQ(hanging.slots.at(3).rope, Rope::beads);

    const ClonePrefs clones = CloneStore::shared().prefs.get();
    EXPECT_FALSE(clones.on);
    EXPECT_TRUE(clones.clones.empty());
    EXPECT_TRUE(clones.moves);
    const MeadowPrefs meadow = MeadowStore::shared().prefs.get();
    EXPECT_FALSE(meadow.on);
    EXPECT_EQ(meadow.count, 4);
    EXPECT_EQ(meadow.slots, MeadowPrefs::defaultSlots());
}
