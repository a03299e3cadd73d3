/*
 * Renders the sponsor pictures into a temporary folder with one call, then reads the PNG files
 * back and checks their names, pixel sizes and a few colours. The application object and the
 * shared main queue are set up before the render.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "../../Support/QtTestApp.hpp"
#include "../../Support/TempFolder.hpp"
#include "Kettlemoor/App/LanguageProbe.hpp"
#include "Kettlemoor/UI/SponsorQA.hpp"
#include "Kettlemoor/Updates/SponsorManifest.hpp"
#include "Platform/ManualQueue.hpp"

using namespace kettlemoor;
namespace fs = std::filesystem;

TEST(SponsorRender, WritesTheFourCardStatesInBothAppearancesAllCardsAndTheCoveredFrame) {
    qtTestApp();
    platform::ManualQueue queue;
    platform::MainQueue::setShared(queue);
    ASSERT_FALSE(SponsorManifest::bundled().cards.empty()) << "the built-in manifest carries sample cards";
    testsupport::TempFolder folder("sponsor-render");

    SponsorQA::render(folder.path());

    // The card file names carry the language tag, so the expected names follow the language found
    // at run time; sponsor-frame.png has no tag.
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
    // A missing or unreadable file gives a null image of size 0 x 0, so this stops before a pixel
    // outside it is read.
    ASSERT_EQ(frame.size(), QSize(660, 276));
    EXPECT_EQ(QColor(frame.pixel(3, 3)), QColor(204, 219, 237)) << "the backdrop: red 0.8, green 0.86, blue 0.93";
    // The cloth covers the frame's box (here 96, 42 from the panel's top, left of its star).
    EXPECT_EQ(QColor(frame.pixel(3 * 96, 3 * 42)), QColor(0xF7, 0xB6, 0xCF));
}
