/*
 * Paints the fronts and backs of the rug and writes them as PNG files. Characters come from sprite
 * caches: walkArt takes one walking frame, which front passes to RugArt, and BuddyWindow turns the
 * result into an image. rugPictures collects the named images in file order and rugFaces writes
 * them with imagePNG.
 */
#include "Kettlemoor/UI/Shots/RugFacesQA.hpp"

#include <algorithm>
#include <optional>

#include "Kettlemoor/App/BuddyFrames/BuddyWindow.hpp"
#include "Kettlemoor/App/Rug/RugLooks.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Kettlemoor/UI/Shots/DesktopScenesQA.hpp"
#include "TesselCore/Dog/DogPresets.hpp"

namespace kettlemoor::DesktopQA {
namespace {

// The first walking frame of a cache made at one pixel per point, with the cache's smoothing;
// none when the cache has no such frame.
std::optional<RugArt::CharacterArt> walkArt(const DogSpriteCache& cache) {
    const auto frames = cache.frames(tessel::DogPose::walk, std::nullopt, 0);
    // Covers both an empty list and a null first frame, so the art handed on always has a frame in
    // it.
    if (frames.empty() || !frames.front()) return std::nullopt;
    return RugArt::CharacterArt{frames.front(), cache.smooth()};
}

const tessel::DogProfile& shiba() {
    const auto& presets = tessel::DogProfile::presets();
    // Searches by id, so the order of the presets does not matter.
    const auto found = std::find_if(presets.begin(), presets.end(), [](const auto& p) { return p.id == "shiba"; });
    return found == presets.end() ? tessel::DogProfile::defaultDog() : found->profile;
}

std::optional<RugArt::CharacterArt> originalArt(const AnimatedCharacter& character, RenderStyle style) {
    // Two levels on purpose: the outer optional holds a value, and that value is "no outfit".
    // Plain std::nullopt would leave the outer one empty, which says that no choice was passed at
    // all. std::in_place builds the inner one.
    const std::optional<std::optional<Outfit>> noOutfit{std::in_place, std::nullopt};
    return walkArt(DogSpriteCache(character, 1, style, noOutfit));
}

// Pattern faces leave the character out; only the character faces pass one.
RugPicture front(std::string name, RugFace face, FocusTheme theme,
                 const std::optional<RugArt::CharacterArt>& character = std::nullopt) {
    return {std::move(name), BuddyWindow::image(RugArt::front(face, theme, character))};
}

// The face is fixed and no character is given, so backs differ by theme alone.
RugPicture back(std::string name, FocusTheme theme) {
    return {std::move(name), BuddyWindow::image(RugArt::back(RugFace::character, theme, nullptr))};
}

}  // namespace

std::vector<RugPicture> rugPictures() {
    // The scale of 1 gives the one pixel per point that walkArt expects.
    const DogSpriteCache dog(shiba(), std::nullopt, 1, RenderStyle::pixel, std::nullopt);
    std::vector<RugPicture> pictures = {
        front("character-dog-strawberry", RugFace::character, FocusTheme::strawberry, walkArt(dog)),
        back("back-strawberry", FocusTheme::strawberry),
        front("pattern", RugFace::pattern, FocusTheme::strawberry),
        front("stripes-mint", RugFace::stripes, FocusTheme::mint),
        front("check-sky", RugFace::check, FocusTheme::sky),
        front("dots-lavender", RugFace::dots, FocusTheme::lavender),
        back("back-lemon", FocusTheme::lemon),
        front("hearts-peach", RugFace::hearts, FocusTheme::peach),
        front("stars-lavender", RugFace::stars, FocusTheme::lavender),
        front("rainbow-cocoa", RugFace::rainbow, FocusTheme::cocoa),
    };
    const auto& originals = OriginalCatalog::all();
    // Without a usable first original the ten pictures above are the whole result; with one there
    // are twelve.
    if (originals.empty() || !originals.front()) return pictures;
    const AnimatedCharacter& first = *originals.front();
    // Both originals use the same character; the render style and the theme are what differ.
    pictures.push_back(front("character-original-mint", RugFace::character, FocusTheme::mint,
                             originalArt(first, RenderStyle::illustration)));
    // The rug draws the same in both appearances, so the dark-mode picture needs nothing more.
    pictures.push_back(front("character-original-lemon-darkmode", RugFace::character, FocusTheme::lemon,
                             originalArt(first, RenderStyle::pixel)));
    return pictures;
}

void rugFaces(const std::filesystem::path& folder) {
    // All pictures are painted before the first file is written. A failed write ends the loop and
    // leaves the earlier files in place.
    for (const RugPicture& picture : rugPictures()) imagePNG(picture.image, folder / ("desktop-rug-" + picture.name + ".png"));
}

}  // namespace kettlemoor::DesktopQA
