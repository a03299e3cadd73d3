#include <gtest/gtest.h>

#include <QImage>

#include "Support/QtTestApp.hpp"
#include "Support/TempFolder.hpp"
#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "Kettlemoor/App/Sponsor/SponsorCenter.hpp"
#include "Kettlemoor/App/Sponsor/SponsorRules.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/TestSupport/SettingBack.hpp"
#include "Kettlemoor/UI/Shots/SponsorQA.hpp"
#include "Kettlemoor/Updates/Sponsors/SponsorManifest.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/LastingQueue.hpp"

using namespace kettlemoor;
namespace fs = std::filesystem;

TEST(SponsorRender, WritesTheFourCardStatesInBothAppearancesAllCardsAndTheCoveredFrame) {
    qtTestApp();
    // Shared objects made during the render keep the queue for the rest of the process.
    installLastingQueue();
    // The render earns gifts and counts offers: in a suite of the test's own, given back after it
    // so that later tests in the same process see the program's own settings again.
    struct StoreBack {
        std::shared_ptr<platform::SettingsStore> before = AppDefaults::store();
        ~StoreBack() { AppDefaults::setStore(before); }
    } const storeBack;
    // The desktop settings page around the cards opens its descriptions in the shared settings.
    const testsupport::SettingBack detailsBack(AppSettings::shared().expandDetails);
    AppDefaults::setStore(std::make_shared<platform::MemorySettingsStore>());
    ASSERT_FALSE(SponsorManifest::bundled().cards.empty()) << "the built-in manifest carries sample cards";
    testsupport::TempFolder folder("sponsor-render");

    // The render stops the sample on the day it runs, either side of a midnight that falls during it.
    const std::string dayBefore = SponsorRules::today();
    SponsorQA::render(folder.path());
    const std::string dayAfter = SponsorRules::today();

    const std::string tag = appIsEnglish() ? "en" : "ko";
    for (const char* variant : {"viewing", "paused", "gift", "capped"}) {
        for (const char* word : {"light", "dark"}) {
            const fs::path file = folder.path() / ("sponsor-card-" + std::string(variant) + "-" + tag + "-" + word + ".png");
            const QImage image(QString::fromStdString(file.string()));
            EXPECT_FALSE(image.isNull()) << file;
            // 300 x 168 points and 14 points around, at two pixels per point.
            EXPECT_EQ(image.size(), QSize(656, 392)) << file;
        }
    }
    EXPECT_TRUE(fs::exists(folder.path() / ("sponsor-cards-all-" + tag + ".png")));

    const QImage frame(QString::fromStdString((folder.path() / "sponsor-frame.png").string()));
    ASSERT_EQ(frame.size(), QSize(660, 276));
    EXPECT_EQ(QColor(frame.pixel(3, 3)), QColor(204, 219, 237)) << "the backdrop: red 0.8, green 0.86, blue 0.93";
    // The cloth covers the frame's box (here 96, 42 from the panel's top, left of its star).
    EXPECT_EQ(QColor(frame.pixel(3 * 96, 3 * 42)), QColor(0xF7, 0xB6, 0xCF));

    for (const char* state : {"fresh", "gifts"}) {
        for (const char* word : {"light", "dark"}) {
            const fs::path file = folder.path() / ("sponsor-settings-" + std::string(state) + "-" + tag + "-" + word + ".png");
            EXPECT_FALSE(QImage(QString::fromStdString(file.string())).isNull()) << file;
        }
    }
    const QImage cloud(QString::fromStdString((folder.path() / "sponsor-toy-cloud.png").string()));
    EXPECT_EQ(cloud.size(), QSize(168, 64)) << "84 x 32 points at two pixels per point";
    const QImage ribbon(QString::fromStdString((folder.path() / "sponsor-folder-ribbon.png").string()));
    EXPECT_EQ(ribbon.size(), QSize(512, 512));
    EXPECT_TRUE(fs::exists(folder.path() / "desktop-rug-rainbow-cocoa.png"));

    // The sample record stays in the suite; the details switch is back off.
    const SponsorState& state = SponsorCenter::shared().state();
    EXPECT_EQ(state.stats, (SponsorStats{7, 4, 3, 1}));
    EXPECT_TRUE(state.stoppedDay == dayBefore || state.stoppedDay == dayAfter) << state.stoppedDay;
    EXPECT_FALSE(AppSettings::shared().expandDetails.get());
}
