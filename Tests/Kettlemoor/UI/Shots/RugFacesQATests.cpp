/*
 * Checks the set of rug pictures by name, order, size and content, then the files written from
 * them. The last two of the twelve depend on the original characters in OriginalCatalog, which is
 * shared by the whole program. The test that empties it therefore holds a CatalogueKeeper.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <QImage>

#include "Kettlemoor/App/BuddyFrames/BuddyWindow.hpp"
#include "Kettlemoor/App/Rug/RugLooks.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Kettlemoor/UI/Shots/RugFacesQA.hpp"
#include "Support/QtTestApp.hpp"
#include "Support/TempFolder.hpp"

using namespace kettlemoor;

namespace {

// Puts the catalogue back whatever a test did to it.
struct CatalogueKeeper {
    // Taken when the keeper is built, so it has to be declared before the catalogue is changed.
    // The destructor also runs when an ASSERT leaves the test early.
    std::vector<AnimatedCharacterPtr> kept = OriginalCatalog::all();
    ~CatalogueKeeper() { OriginalCatalog::replace(kept); }
};

std::vector<std::string> names(const std::vector<DesktopQA::RugPicture>& pictures) {
    std::vector<std::string> all;
    for (const auto& p : pictures) all.push_back(p.name);
    return all;
}

// In drawing order, since the lists are compared element by element; the dog at index 0 is looked
// up by position further down.
const std::vector<std::string> kPlainFaces = {
    "character-dog-strawberry", "back-strawberry", "pattern",        "stripes-mint",   "check-sky",
    "dots-lavender",            "back-lemon",      "hearts-peach",   "stars-lavender", "rainbow-cocoa",
};

}  // namespace

TEST(RugFacesQA, DrawsTheTenFacesAndBothOriginalPicturesOnlyWithAnOriginal) {
    qtTestApp();
    const CatalogueKeeper keeper;
    ASSERT_FALSE(keeper.kept.empty()) << "the program has built-in originals";

    std::vector<std::string> withOriginal = kPlainFaces;
    withOriginal.insert(withOriginal.end(), {"character-original-mint", "character-original-lemon-darkmode"});
    const auto pictures = DesktopQA::rugPictures();
    EXPECT_EQ(names(pictures), withOriginal);
    for (const auto& p : pictures) EXPECT_EQ(p.image.size(), QSize(1024, 704)) << p.name;

    // With no originals the two extra pictures drop out and the other ten keep their order.
    OriginalCatalog::replace({});
    EXPECT_EQ(names(DesktopQA::rugPictures()), kPlainFaces);
}

TEST(RugFacesQA, TheCharacterFacesCarryTheirCharacter) {
    qtTestApp();
    const auto pictures = DesktopQA::rugPictures();
    ASSERT_GE(pictures.size(), 12u);
    // Same face and theme as picture 0 but with no character, so the dog is what makes the
    // difference.
    const QImage bare = BuddyWindow::image(RugArt::front(RugFace::character, FocusTheme::strawberry, std::nullopt));
    EXPECT_NE(pictures[0].image, bare) << "the dog is printed on the card";
    EXPECT_NE(pictures[10].image, pictures[11].image) << "smooth on mint, pixel art on lemon";
}

TEST(RugFacesQA, WritesOnePNGPerPicture) {
    qtTestApp();
    testsupport::TempFolder folder("rug-faces");
    DesktopQA::rugFaces(folder.path());
    for (const auto& p : DesktopQA::rugPictures()) {
        const QImage written(QString::fromStdString((folder.path() / ("desktop-rug-" + p.name + ".png")).string()));
        EXPECT_EQ(written.size(), QSize(1024, 704)) << p.name;
        // PNG keeps colours exactly, so one pixel near the top centre can be compared with a fresh
        // drawing.
        EXPECT_EQ(written.pixel(512, 40), p.image.pixel(512, 40)) << p.name;
    }
}
