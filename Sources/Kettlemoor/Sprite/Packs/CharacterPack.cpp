// Sprite/Packs holds character packs, the original catalogue, the zip reader, web sheets.
#include "Kettlemoor/Sprite/Packs/CharacterPack.hpp"

#include "Kettlemoor/Sprite/Looks/BarImage.hpp"
#include "Platform/Files.hpp"

namespace kettlemoor {

std::vector<std::shared_ptr<const CharacterPack>> CharacterPack::loadAll(const std::filesystem::path& root) {
    std::vector<std::shared_ptr<const CharacterPack>> packs;
    for (auto& art : tessel::PackArt::loadAll(root)) packs.push_back(std::make_shared<const CharacterPack>(std::move(art)));
    return packs;
}

std::filesystem::path CharacterPack::userPacks() { return platform::files::dataFolder() / "Packs"; }

SpriteImagePtr CharacterPack::image(const tessel::Frame& rgba) const {
    const int width = art_.pixelWidth();
    const int height = art_.pixelHeight();
    if (art_.smooth) {
        auto bitmap = tessel::RGBAImage::fromFrame(rgba, width, height, true);
        return BarImage::smooth(bitmap ? *bitmap : tessel::RGBAImage{width, height, tessel::Frame(rgba.size()), true});
    }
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
        std::vector<SpriteFrames> made;
        for (const auto& pose : art_.poseRGBA) made.push_back(images(pose));
        poseImages_ = std::move(made);
    }
    return *poseImages_;
}

const std::map<tessel::ExtraMotion, SpriteFrames>& CharacterPack::extraImages() const {
    if (!extraImages_) {
        std::map<tessel::ExtraMotion, SpriteFrames> made;
        for (const auto& [extra, frames] : art_.extraRGBA) made.emplace(extra, images(frames));
        extraImages_ = std::move(made);
    }
    return *extraImages_;
}

const std::map<tessel::ExtraMotion, std::vector<SpriteFrames>>& CharacterPack::takeImages() const {
    if (!takeImages_) {
        std::map<tessel::ExtraMotion, std::vector<SpriteFrames>> made;
        for (const auto& [extra, takes] : art_.takeRGBA) {
            auto& list = made[extra];
            for (const auto& take : takes) list.push_back(images(take));
        }
        takeImages_ = std::move(made);
    }
    return *takeImages_;
}

SpriteFrames CharacterPack::frames(tessel::DogPose pose) const {
    const auto& poses = poseImages();
    const auto index = static_cast<std::size_t>(tessel::rawValue(pose));
    return index < poses.size() ? poses[index] : SpriteFrames{};
}

std::optional<SpriteFrames> CharacterPack::frames(tessel::ExtraMotion extra) const {
    const auto& extras = extraImages();
    const auto found = extras.find(extra);
    if (found == extras.end()) return std::nullopt;
    return found->second;
}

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
