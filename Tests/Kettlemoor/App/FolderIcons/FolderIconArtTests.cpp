/*
 * Checks the pictures drawn for folder icons by sampling pixels of the finished 512 by 512 image.
 * Flat colours stand in for folder and character, so the colour at a point tells which layer is on
 * top there. Further tests cover the trimming of transparent margins and the overload of art that
 * takes its character from the settings.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <QColor>
#include <QImage>

#include "Kettlemoor/App/FolderIcons/FolderIcons.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/QtTestApp.hpp"

using namespace kettlemoor;

namespace {

QImage filled(int width, int height, QColor color) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

const QColor kFolder(0, 0, 255), kCharacter(255, 0, 0), kClear(0, 0, 0, 0);

// Every fully transparent colour gets the same name, whatever its red, green and blue.
// QColor::name leaves alpha out, so a half-transparent pixel would pass as its plain colour.
std::string name(QColor color) {
    return color.alpha() == 0 ? "clear" : color.name().toStdString();
}

}  // namespace

TEST(FolderIconArt, PlacesTheCharacterByStyle) {
    qtTestApp();
    // A folder picture and a character twice as wide as tall; points in Qt's y-down pixels.
    const QImage folder = filled(64, 64, kFolder), character = filled(100, 50, kCharacter);
    struct Probe {
        int x, y;
        QColor color;
    };
    struct Case {
        FolderIconStyle style;
        std::vector<Probe> probes;
    };
    // For stand, a 2:1 character 409.6 wide is 204.8 tall, so with its foot at 217.7 its top is
    // near 12.9. The probe at y 6 is therefore clear, those at 100 and 215 hit the character, and
    // 300 is folder again.
    const std::vector<Case> cases{
        // Standing on the folder's top line (y 217.7), 409.6 wide: the width limit shrinks it.
        {FolderIconStyle::stand,
         {{286, 100, kCharacter}, {286, 215, kCharacter}, {286, 6, kClear}, {70, 100, kClear}, {286, 300, kFolder}}},
        {FolderIconStyle::nap, {{286, 100, kCharacter}, {286, 300, kFolder}}},
        // Half hidden behind the folder's front.
        {FolderIconStyle::peek, {{271, 180, kCharacter}, {271, 250, kFolder}, {271, 300, kFolder}, {271, 110, kClear}}},
        // On the folder's front.
        {FolderIconStyle::sticker, {{256, 410, kCharacter}, {256, 300, kFolder}, {256, 490, kFolder}, {256, 100, kClear}}},
        // The band under the knot, the knot, inside the left and right loops, then the character.
        {FolderIconStyle::ribbon,
         {{256, 400, QColor(0xE5, 0x63, 0x7F)},
          {256, 250, QColor(0xB8, 0x43, 0x5E)},
          {216, 248, QColor(0xE5, 0x63, 0x7F)},
          {296, 248, QColor(0xE5, 0x63, 0x7F)},
          {286, 100, kCharacter}}},
    };
    for (const auto& c : cases) {
        const QImage art = FolderIcons::art(folder, character, false, c.style);
        // The 64-pixel folder picture is scaled up, as the result has a fixed size. The probes
        // below are only valid in that size.
        ASSERT_EQ(art.size(), QSize(512, 512));
        for (const auto& probe : c.probes) {
            EXPECT_EQ(name(art.pixelColor(probe.x, probe.y)), name(probe.color))
                << rawValue(c.style) << " at " << probe.x << "," << probe.y;
        }
    }
}

// The threshold falls between two neighbouring alpha values: 13 / 255 is about 0.051 and 12 / 255
// about 0.047.
TEST(FolderIconArt, TrimmingCutsToPixelsMoreThanFivePercentOpaque) {
    QImage image(10, 8, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setPixelColor(2, 3, QColor(10, 20, 30, 255));
    image.setPixelColor(7, 5, QColor(10, 20, 30, 13));  // just above 0.05
    image.setPixelColor(9, 7, QColor(10, 20, 30, 12));  // just below
    const QImage cut = FolderIcons::trimmed(image);
    // Columns 2 to 7 and rows 3 to 5 remain, so 6 by 3. Had the pixel at (9, 7) counted, the cut
    // would be 8 by 5.
    EXPECT_EQ(cut.size(), QSize(6, 3));
    EXPECT_EQ(cut.pixelColor(0, 0).alpha(), 255);

    QImage clear(5, 4, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    // With no pixel to cut to, the image comes back unchanged instead of empty.
    EXPECT_EQ(FolderIcons::trimmed(clear), clear);
}

TEST(FolderIconArt, TheUsersCharacterGivesAnIconInEveryStyle) {
    qtTestApp();
    auto store = std::make_shared<platform::MemorySettingsStore>();
    CustomCharacterStore customs;
    AppSettings settings{store, customs, std::nullopt};
    for (FolderIconStyle style : tessel::allCases<FolderIconStyle>()) {
        const auto icon = FolderIcons::art(std::nullopt, style, settings);
        ASSERT_TRUE(icon.has_value()) << rawValue(style);
        EXPECT_EQ(icon->size(), QSize(512, 512)) << rawValue(style);
        // Something of the character shows above the folder's top edge.
        bool above = false;
        for (int y = 0; y < 100 && !above; ++y) {
            for (int x = 0; x < 512 && !above; ++x) above = icon->pixelColor(x, y).alpha() > 0;
        }
        // A sticker lies on the folder's front, so its top 100 rows stay empty. This also shows
        // that the folder itself does not reach into them, so a hit in another style comes from
        // the character.
        EXPECT_EQ(above, style != FolderIconStyle::sticker) << rawValue(style);
    }
}
