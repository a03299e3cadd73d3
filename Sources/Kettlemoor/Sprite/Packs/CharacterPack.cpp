// Sprite/Packs holds character packs, the original catalogue, the zip reader, web sheets.
#include "Kettlemoor/Sprite/Packs/CharacterPack.hpp"

#include <malloc.h>

#include <string>

#include "Kettlemoor/Sprite/Custom/CharacterFolders.hpp"
#include "Kettlemoor/Sprite/Looks/BarImage.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

// Each pack carries the frames kept by the first read and the folder to read the rest from, so a
// pack's folder has to be named after its id for that later read to find it.
std::vector<std::shared_ptr<const CharacterPack>> CharacterPack::loadAll(const std::filesystem::path& root) {
    std::vector<std::shared_ptr<const CharacterPack>> packs;
    for (auto& art : tessel::PackArt::loadAll(root, std::nullopt, tessel::PackArt::Kept::firstWalk)) {
        // Worked out before art is moved into the pack, since the move may leave art.id empty.
        auto folder = root / art.id;
        packs.push_back(std::make_shared<const CharacterPack>(std::move(art), std::move(folder)));
    }
    handBackFreedMemory();  // what the reader's threads read to check the packs
    return packs;
}

// Later roots win. With a and b under the first root and another b under the second, the result is
// a, then the second root's b: the replacement goes to the end and does not take the old place.
std::vector<std::shared_ptr<const CharacterPack>> CharacterPack::loadAllIn(const std::vector<std::filesystem::path>& roots) {
    std::vector<std::shared_ptr<const CharacterPack>> packs;
    std::vector<std::string> skipped;
    for (const auto& root : roots) {
        for (auto& pack : loadAll(root)) {
            std::erase_if(packs, [&](const auto& earlier) { return earlier->id() == pack->id(); });
            packs.push_back(std::move(pack));
        }
        // Copied after every load, so the refusals of one root are held before the next root is
        // read; the joined list is put back once the loop ends.
        const auto& refused = tessel::PackArt::skipped();
        skipped.insert(skipped.end(), refused.begin(), refused.end());
    }
    tessel::PackArt::skipped() = std::move(skipped);
    return packs;
}

// malloc_trim is a glibc call; 0 asks it to leave no spare room at the top of the heap.
void CharacterPack::handBackFreedMemory() { ::malloc_trim(0); }

// A pack without a folder already holds all it has. Otherwise the full read is stored in whole_,
// which is never reset, so the returned reference stays good as long as the pack, and image making
// after this call uses whole_ and does not read the folder again.
const tessel::PackArt& CharacterPack::art() const {
    if (!folder_) return art_;
    if (!whole_) whole_ = readAgain();
    return *whole_;
}

tessel::PackArt CharacterPack::readAgain() const {
    try {
        tessel::PackArt read(*folder_);
        // The images are made with the size, outline and smoothness in art_, not those just read,
        // so a folder whose pack now differs in id, density or smoothness is turned down like an
        // invalid one. Exceptions other than Invalid pass through to the caller.
        if (read.id == art_.id && read.density == art_.density && read.smooth == art_.smooth) return read;
    } catch (const tessel::PackArt::Invalid&) {
    }
    // The number of poses stays as it was, so lookups by raw value still work; each pose gets the
    // kept walk frames. With the extras and takes emptied, frames(extra) answers nullopt and
    // extraVariants() an empty list.
    tessel::PackArt kept = art_;
    const auto& walk = art_.poseRGBA[static_cast<std::size_t>(tessel::rawValue(tessel::DogPose::walk))];
    for (auto& frames : kept.poseRGBA) frames = walk;
    kept.extraRGBA.clear();
    kept.takeRGBA.clear();
    return kept;
}

std::filesystem::path CharacterPack::userPacks() { return CharacterFolders::packs(); }

std::string CharacterPack::displayName() const { return std::string(tessel::Localizer::shared().lookup(art_.displayName)); }

// Smooth art and pixel art take different ways to an image; only the pixel art way needs the
// pack's outline colour.
SpriteImagePtr CharacterPack::image(const tessel::Frame& rgba) const {
    const int width = art_.pixelWidth();
    const int height = art_.pixelHeight();
    if (art_.smooth) return BarImage::smoothLater(rgba, width, height);
    return BarImage::adaptive(rgba, art_.outline, width, height);
}

SpriteFrames CharacterPack::images(const std::vector<tessel::Frame>& frames) const {
    SpriteFrames made;
    made.reserve(frames.size());
    for (const auto& frame : frames) made.push_back(image(frame));
    return made;
}

const std::vector<SpriteFrames>& CharacterPack::poseImages() const {
    if (!poseImages_) {
        // The raw frames may live only for the length of this call, so the lambda must return
        // finished images and keep no reference to art. Poses, extras and takes are filled apart
        // from one another: asking for all three reads the folder three times, unless art() has
        // stored the whole pack first.
        poseImages_ = withAllFrames([this](const tessel::PackArt& art) {
            std::vector<SpriteFrames> made;
            for (const auto& pose : art.poseRGBA) made.push_back(images(pose));
            return made;
        });
    }
    return *poseImages_;
}

const std::map<tessel::ExtraMotion, SpriteFrames>& CharacterPack::extraImages() const {
    if (!extraImages_) {
        extraImages_ = withAllFrames([this](const tessel::PackArt& art) {
            std::map<tessel::ExtraMotion, SpriteFrames> made;
            for (const auto& [extra, frames] : art.extraRGBA) made.emplace(extra, images(frames));
            return made;
        });
    }
    return *extraImages_;
}

const std::map<tessel::ExtraMotion, std::vector<SpriteFrames>>& CharacterPack::takeImages() const {
    if (!takeImages_) {
        takeImages_ = withAllFrames([this](const tessel::PackArt& art) {
            std::map<tessel::ExtraMotion, std::vector<SpriteFrames>> made;
            for (const auto& [extra, takes] : art.takeRGBA) {
                // The entry is made before its takes are walked, so a motion listed with no takes
                // is still present, with an empty list.
                auto& list = made[extra];
                for (const auto& take : takes) list.push_back(images(take));
            }
            return made;
        });
    }
    return *takeImages_;
}

SpriteImagePtr CharacterPack::still() const {
    // Goes to art_ and not art(), which would read the folder. The walk must hold at least one
    // frame, because front() on an empty list is undefined.
    const auto& walk = art_.poseRGBA[static_cast<std::size_t>(tessel::rawValue(tessel::DogPose::walk))];
    return image(walk.front());
}

SpriteFrames CharacterPack::frames(tessel::DogPose pose) const {
    const auto& poses = poseImages();
    const auto index = static_cast<std::size_t>(tessel::rawValue(pose));
    // A pose past the end of the pack's list gives no frames instead of reading out of bounds.
    return index < poses.size() ? poses[index] : SpriteFrames{};
}

std::optional<SpriteFrames> CharacterPack::frames(tessel::ExtraMotion extra) const {
    const auto& extras = extraImages();
    const auto found = extras.find(extra);
    if (found == extras.end()) return std::nullopt;
    return found->second;
}

// The base motion is always variant 0 and the takes follow in pack order: a base with two takes
// gives three variants. Without a base the result is empty, even if takes exist.
std::vector<SpriteFrames> CharacterPack::extraVariants(tessel::ExtraMotion extra) const {
    const auto base = frames(extra);
    if (!base) return {};
    std::vector<SpriteFrames> variants{*base};
    const auto& takes = takeImages();
    if (const auto found = takes.find(extra); found != takes.end()) {
        variants.insert(variants.end(), found->second.begin(), found->second.end());
    }
    return variants;
}

}  // namespace kettlemoor
