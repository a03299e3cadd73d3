/*
 * Turns the art of each built-in original into raw frames when the character is constructed, and
 * into images only when a pose or motion is first asked for. The shared originals are built once
 * and kept, so the images cached in them serve all who hold them. Those caches are filled from
 * const methods without a lock, so one character must not be asked for frames from two threads at
 * once.
 */
#include "Kettlemoor/Sprite/Packs/OriginalCharacterSet2.hpp"

#include "Kettlemoor/Sprite/Looks/BarImage.hpp"
#include "TesselCore/Original/OriginalFrames.hpp"
#include "TesselCore/Original/OriginalInfo.hpp"

namespace kettlemoor {

OriginalCharacterSet2::OriginalCharacterSet2(std::string id, std::string displayName, std::string specialName,
                                             std::string blurb, std::string json,
                                             const std::optional<tessel::FrameArt::Palette>& palette)
    : id_(std::move(id)), displayName_(std::move(displayName)), specialName_(std::move(specialName)),
      blurb_(std::move(blurb)), json_(std::move(json)) {
    // Reads the member json_, as the parameter has been moved from by now. The text is kept so
    // that recolored() can paint the same art again.
    tessel::OriginalFrames art(json_, palette);
    poseRGBA_ = std::move(art.poseRGBA);
    extraRGBA_ = std::move(art.extraRGBA);
    outline_ = art.outline;
    palette_ = std::move(art.palette);
}

const std::vector<std::shared_ptr<const OriginalCharacterSet2>>& OriginalCharacterSet2::all() {
    // Built on the first call, which paints every original; later calls return the same objects.
    static const auto originals = [] {
        std::vector<std::shared_ptr<const OriginalCharacterSet2>> made;
        for (const auto& info : tessel::OriginalInfo::all()) {
            made.push_back(std::make_shared<const OriginalCharacterSet2>(info.id, info.displayName, info.specialName,
                                                                         info.blurb, info.json, std::nullopt));
        }
        return made;
    }();
    return originals;
}

std::shared_ptr<const OriginalCharacterSet2> OriginalCharacterSet2::named(const std::string& id) {
    for (const auto& original : all()) {
        if (original->id() == id) return original;
    }
    return nullptr;
}

AnimatedCharacterPtr OriginalCharacterSet2::recolored(const tessel::FrameArt::Palette& palette) const {
    // Makes a new character with empty image caches, so this one and the images it has made stay
    // unchanged.
    return std::make_shared<const OriginalCharacterSet2>(id_, displayName_, specialName_, blurb_, json_, palette);
}

SpriteFrames OriginalCharacterSet2::images(const std::vector<tessel::Frame>& frames) const {
    SpriteFrames made;
    for (const auto& frame : frames) made.push_back(BarImage::adaptive(frame, outline_, 34, 20));
    return made;
}

SpriteFrames OriginalCharacterSet2::frames(tessel::DogPose pose) const {
    const auto index = static_cast<std::size_t>(tessel::rawValue(pose));
    if (index >= poseRGBA_.size()) return {};
    // The cache starts empty and gets one slot per pose here; on later calls the size already
    // matches and nothing happens. An unset slot means not made yet, while a pose with no frames
    // is stored as an empty list and not tried again.
    poseImages_.resize(poseRGBA_.size());
    auto& made = poseImages_[index];
    if (!made) made = images(poseRGBA_[index]);
    return *made;
}

std::optional<SpriteFrames> OriginalCharacterSet2::frames(tessel::ExtraMotion extra) const {
    const auto art = extraRGBA_.find(extra);
    if (art == extraRGBA_.end()) return std::nullopt;
    auto made = extraImages_.find(extra);
    // emplace returns the place of the new entry and a flag; the place is what the return below
    // needs.
    if (made == extraImages_.end()) made = extraImages_.emplace(extra, images(art->second)).first;
    return made->second;
}

}  // namespace kettlemoor
