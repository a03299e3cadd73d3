/*
 * Runs the extra-screens render against a real folder and checks which pictures it writes and what
 * state it leaves behind. ExtrasRender builds a private world of in-memory settings, a lasting
 * queue and its own temporary folder, and each test passes its monitor and settings to
 * DashboardSnapshot::renderExtras. The file names found are compared with extrasFiles, and
 * expectPutBack then reads the shared assistant objects, the QA flags and the settings. Those
 * objects are process-wide, so the guards that restore them must outlive the checks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include <QImage>
#include <QPainter>

#include "Kettlemoor/Assistant/Chat/AssistantModel.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Metrics/Samplers/SystemMonitor.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/TestSupport/SettingBack.hpp"
#include "Kettlemoor/UI/Assistant/AssistantSettingsView.hpp"
#include "Kettlemoor/UI/Components/QARender.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/LastingQueue.hpp"
#include "Support/QtTestApp.hpp"
#include "Support/TempFolder.hpp"
#include "Support/ScopedVariable.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;

using testsupport::ScopedVariable;

// One render into a folder of its own, with settings in memory, virtual time and a temporary
// folder of its own, so that only this render's leftovers can show up there.
struct ExtrasRender {
    // Declared first because out and temporary are built from its path. Members are destroyed in
    // reverse order, so the folder also outlasts the settings and the monitor.
    testsupport::TempFolder root{"extras-render"};
    fs::path out = root.path() / "out";
    fs::path temporary = root.path() / "tmp";
    // Taken by the member initialiser, which runs before the constructor body swaps in the memory
    // store, so this is the store the program had. The destructor hands it back.
    std::shared_ptr<platform::SettingsStore> before = AppDefaults::store();
    ScopedVariable tmpdir{"TMPDIR", nullptr};
    CustomCharacterStore customs;
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<SystemMonitor> monitor;
    // The render puts the shared assistant's lines and hours back by writing them.
    testsupport::SettingBack<std::map<std::string, std::string>> linesBack{AssistantSettings::shared().lines};
    // Reads the hours before any case changes them. A case's OwnWorkHours is made later and so is
    // undone earlier, which leaves this guard to write the last value.
    testsupport::SettingBack<WorkSchedule> hoursBack{AssistantSettings::shared().workHours};

    ExtrasRender() {
        qtTestApp();
        installLastingQueue();
        // Has to come before the settings are made below, since they are given whatever
        // AppDefaults::store() returns at that moment.
        AppDefaults::setStore(std::make_shared<platform::MemorySettingsStore>());
        fs::create_directories(out);
        // The folder must exist before TMPDIR names it, because
        // std::filesystem::temp_directory_path fails on a path that is not a directory.
        fs::create_directories(temporary);
        ::setenv("TMPDIR", temporary.c_str(), 1);
        settings = std::make_unique<AppSettings>(AppDefaults::store(), customs, std::nullopt);
        monitor = std::make_unique<SystemMonitor>(1.0, lastingQueue());
        monitor->sampleNow();
    }
    ~ExtrasRender() { AppDefaults::setStore(before); }

    // A photo of a brown subject on a white ground, which the cut-out finds.
    fs::path photo() const {
        // The brown square covers x 40 to 79 and y 25 to 64 of the 120 by 90 image, so white is
        // left on every side: 40 pixels left and right, 25 above and below.
        QImage image(120, 90, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.fillRect(40, 25, 40, 40, QColor(150, 90, 40));
        // Painting has to end before the image is saved, as the painter is still active on it
        // until then.
        painter.end();
        const auto path = root.path() / "marlo.png";
        EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
        return path;
    }

    std::set<std::string> written() const {
        std::set<std::string> names;
        // Takes in every entry, expected or not, so a stray file in the output folder breaks the
        // comparison too. The set makes the directory's order irrelevant.
        for (const auto& file : fs::directory_iterator(out)) names.insert(file.path().filename().string());
        return names;
    }
    QImage picture(const std::string& name) const { return QImage(QString::fromStdString((out / name).string())); }
    bool temporaryIsEmpty() const { return fs::is_empty(temporary); }
};

// Each appearance has 6 screens and 10 bubbles, and one creator picture more when there is a
// photo: 2 x 16 = 32 names without it, 2 x 17 = 34 with it.
std::set<std::string> extrasFiles(bool creator) {
    std::set<std::string> names;
    for (const char* word : {"light", "dark"}) {
        for (const char* stem : {"settings", "help-sheet", "guide-sheet", "chat-chips", "assistant-settings", "pet-focus"})
            names.insert(std::string("extras-") + stem + "-" + word + ".png");
        if (creator) names.insert(std::string("extras-creator-cry-") + word + ".png");
        for (const char* bubble : {"tour-first", "tour-last-polite", "whatsnew", "calendar-moment", "morning", "lunch",
                                   "leave", "dance", "cheer-polite", "cry"})
            names.insert(std::string("extras-bubble-") + bubble + "-" + word + ".png");
    }
    return names;
}

// The user's work hours for one case, put back after it.
struct OwnWorkHours {
    // Initialised before the constructor body writes the case's hours, so it holds the earlier
    // ones.
    const WorkSchedule found = AssistantSettings::shared().workHours.get();
    explicit OwnWorkHours(const WorkSchedule& own) { AssistantSettings::shared().workHours.set(own); }
    ~OwnWorkHours() { AssistantSettings::shared().workHours.set(found); }
    // A copy would write the found hours back a second time when it ended, possibly over a later
    // change.
    OwnWorkHours(const OwnWorkHours&) = delete;
    OwnWorkHours& operator=(const OwnWorkHours&) = delete;
};

// What the render leaves behind, whether it finished or not: everything as it found it.
void expectPutBack(const ExtrasRender& render, tessel::SpriteCharacter character, const WorkSchedule& hours) {
    // The chat, the lines and the two flags are compared with fixed empty or false values; only
    // the hours and the character come from the caller. Plain expectations are used so that one
    // run reports every leftover.
    EXPECT_TRUE(AssistantModel::shared().messages.get().empty());
    EXPECT_FALSE(AssistantSettingsView::qaShowLines);
    EXPECT_FALSE(QARender::fullHeight);
    EXPECT_TRUE(AssistantSettings::shared().lines.get().empty());
    EXPECT_EQ(AssistantSettings::shared().workHours.get(), hours);
    EXPECT_EQ(render.settings->character.get(), character);
    EXPECT_TRUE(render.temporaryIsEmpty()) << "the sample character's store is removed";
}

TEST(DashboardRenderExtras, DrawsEveryScreenInBothAppearancesAndTheCreatorOnlyWithAPhoto) {
    for (const bool withPhoto : {true, false}) {
        ExtrasRender render;
        // QA_CHARACTER is set in both rounds. Without a photo it names a file that does not exist,
        // so what leaves the creator picture out is the missing file, not an unset variable.
        const auto photo = withPhoto ? render.photo() : render.root.path() / "no-such-photo.jpg";
        ScopedVariable character("QA_CHARACTER", photo.c_str());
        const WorkSchedule own{480, 690, 1020, {2, 3}, {}};
        // Lives until the end of the round, so expectPutBack still sees these hours in force and
        // can tell them from hours the render left behind.
        const OwnWorkHours hours(own);
        render.settings->character.set(tessel::SpriteCharacter::cat);

        DashboardSnapshot::renderExtras(*render.monitor, *render.settings, render.out);

        const auto files = render.written();
        EXPECT_EQ(files, extrasFiles(withPhoto));
        // Checks the expected list itself as well: two equal names in extrasFiles would fold into
        // one in the set and the count would fall short.
        EXPECT_EQ(files.size(), withPhoto ? 34U : 32U);
        // The sheets keep their own heights, at two pixels per point.
        for (const char* word : {"light", "dark"}) {
            // 800 by 840 pixels is a sheet of 400 by 420 points, and the guide's 800 by 960 is 400
            // by 480. A picture that cannot be loaded has size 0 by 0 and fails here.
            EXPECT_EQ(render.picture(std::string("extras-help-sheet-") + word + ".png").size(), QSize(800, 840));
            EXPECT_EQ(render.picture(std::string("extras-guide-sheet-") + word + ".png").size(), QSize(800, 960));
        }
        expectPutBack(render, tessel::SpriteCharacter::cat, own);
    }
}

TEST(DashboardRenderExtras, AFailedPicturePutsTheSampleStateBack) {
    ExtrasRender render;
    ScopedVariable character("QA_CHARACTER", render.photo().c_str());
    // An output path that is a file: the first picture cannot be written.
    const auto file = render.root.path() / "not-a-folder";
    { std::ofstream(file) << "x"; }

    // Nothing is set by hand in this test, so the values in force just before the render are the
    // ones it must leave.
    const tessel::SpriteCharacter shown = render.settings->character.get();
    const WorkSchedule hours = AssistantSettings::shared().workHours.get();
    EXPECT_THROW(DashboardSnapshot::renderExtras(*render.monitor, *render.settings, file), std::system_error);
    expectPutBack(render, shown, hours);
}

}  // namespace
}  // namespace kettlemoor
