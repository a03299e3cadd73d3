#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/App/Focus/FocusTheme.hpp"
#include "Kettlemoor/App/RugCloth/RugFaces.hpp"
#include "Kettlemoor/App/RugCloth/RugMask.hpp"
#include "Kettlemoor/App/RugCloth/RugPalette.hpp"
#include "Kettlemoor/App/Rug/RugPaint.hpp"
#include "Kettlemoor/App/Rug/RugPrefs.hpp"
#include "Kettlemoor/Sprite/Looks/AnimatedCharacter.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"
#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor {

namespace RugArt {

// A character picture as the rug prints it: smooth drawn art is scaled with interpolation, pixel
// art without it and in steps of one half point.
struct CharacterArt {
    SpriteImagePtr image;
    bool smooth = false;
};

// Where the opaque part of a picture goes when it is fitted into a box.
struct Fit {
    desktop::Rect src;  // in the image's points, y up from its bottom edge
    desktop::Rect dst;
    friend bool operator==(const Fit&, const Fit&) = default;
};

// The texture canvas: 512 x 352 points, drawn at twice that resolution.
inline constexpr desktop::Rect canvas{0, 0, 512, 352};
inline constexpr int canvasScale = 2;
// The canvas inset by 26: where the character of a character-shaped rug is drawn and measured.
inline constexpr desktop::Rect matBox{26, 26, 460, 300};
// The character card's inside.
inline constexpr desktop::Rect cardBox{130, 94, 252, 164};
inline constexpr int maskColumns = 128;
inline constexpr int maskRows = 88;

// The poses tried, in order, for a character's best picture.
inline constexpr std::array poses{tessel::DogPose::slowWalk, tessel::DogPose::walk};

// The look printed for the prefs' character id: the settings' look, or the catalogue character
// with that id.
SpriteLook look(const AppSettings& settings, const std::optional<std::string>& pick);
// The picture a paint prints: the saved photo, else the character's first walking frame (at
// its highest resolution for the real finish). None without a look or without frames.
std::optional<CharacterArt> art(const RugPaint& paint);
// The widest bitmap of the character's first frame of the first pose that has a visible one.
std::optional<CharacterArt> full(const AnimatedCharacter& character);

// A character the rug can print: none is the character shown now.
struct CharacterChoice {
    std::optional<std::string> id;
    std::string name;
    friend bool operator==(const CharacterChoice&, const CharacterChoice&) = default;
};
// "지금 캐릭터" and then the catalogue's character packs, an "-hd" pack under its shorter id when
// the catalogue has that too, each id once.
std::vector<CharacterChoice> characterChoices(const std::vector<AnimatedCharacterPtr>& catalogue);
std::vector<CharacterChoice> characterChoices();

// The rectangle around the pixels whose alpha exceeds 8, measured at 4 x the image's size, in
// points y up; the zero rectangle when there is none.
desktop::Rect opaqueBounds(const SpriteImage& image);
// The opaque part of the art scaled into the box and centred: pixel art at a multiple of one
// half (never below 0.5); each coordinate of the origin rounded half away from zero. None when
// the art has no opaque pixel.
std::optional<Fit> fit(const CharacterArt& art, const desktop::Rect& box);
// Texture pixels per source point for the tufted renderer: 2 without art, 0 for smooth art, else
// measured on the art fitted into the mat box (onMat) or the card box.
int pixel(const std::optional<CharacterArt>& art, bool onMat);

// The art's outline on the 128 x 88 grid (row 0 at the bottom), opened to drop thin parts and
// grown by grow cells; none when nothing remains.
std::optional<RugMask> mask(const CharacterArt& art, int grow);
// The picture cut to the mask, with a band of the rim colour (darkened to 80 %) between the outer
// and inner edges; lip shades the picture just above its lower inner edge.
tessel::RGBAImage cut(const tessel::RGBAImage& image, const RugMask& mask, const RugColor& rim, bool lip);

// The top texture of a face; for character and photo the card with the art.
tessel::RGBAImage front(RugFace face, FocusTheme color, const std::optional<CharacterArt>& character);
// The underside: the band colour with the stitches, or cut to the mask without them.
tessel::RGBAImage back(RugFace face, FocusTheme color, const RugMask* mask);
// The plain finish: the front (cut to the mask with an ink rim when there is one) and the back.
RugFaces plain(RugFace face, FocusTheme color, const std::optional<CharacterArt>& character, const RugMask* mask);
// The real finish: the tufted front and lining back with their two shadows; the plain recipe
// without shadows when the tufted picture cannot be made.
RugFaces real(RugFace face, FocusTheme color, const std::optional<CharacterArt>& character, const RugMask* mask);

}  // namespace RugArt

}  // namespace kettlemoor
