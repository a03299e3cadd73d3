#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Kettlemoor/Sprite/Looks/AnimatedCharacter.hpp"
#include "TesselCore/Packs/PackArt.hpp"

namespace kettlemoor {

// A character over a pack folder. It keeps the pack's data as read and makes the images of its
// poses, extras and takes on first use, once each; used on the main thread.
class CharacterPack final : public AnimatedCharacter {
public:
    explicit CharacterPack(tessel::PackArt art) : art_(std::move(art)) {}
    // Throws the reader's PackArt::Invalid for a folder that is no valid pack.
    explicit CharacterPack(const std::filesystem::path& folder) : art_(folder) {}
    // A pack read and checked from its folder with PackArt::Kept::firstWalk: the other frames
    // are read from the folder again when their images are first made. A few packs drawn at a
    // high density hold tens of megabytes of frames, and the one character on the screen shows
    // the images made of them.
    CharacterPack(tessel::PackArt art, std::filesystem::path folder) : art_(std::move(art)), folder_(std::move(folder)) {}

    // Every pack under root that reads, in the reader's order; refused ones are left out (the
    // reader reports them). Never throws.
    static std::vector<std::shared_ptr<const CharacterPack>> loadAll(const std::filesystem::path& root = userPacks());
    // loadAll of each root in turn. A pack takes the place of an earlier root's pack of its id,
    // so the user's own pack stands in for a shipped one; PackArt::skipped() then lists what
    // every root refused.
    static std::vector<std::shared_ptr<const CharacterPack>> loadAllIn(const std::vector<std::filesystem::path>& roots);
    // The user's own packs, where imported packs are written: CharacterFolders::packs(). Throws
    // platform::files::FileError when the data folder cannot be made.
    static std::filesystem::path userPacks();

    // With all its frames (a pack that keeps few reads the rest now, once).
    const tessel::PackArt& art() const;
    // By pose raw value; every image 34 x 20 points.
    const std::vector<SpriteFrames>& poseImages() const;
    const std::map<tessel::ExtraMotion, SpriteFrames>& extraImages() const;
    const std::map<tessel::ExtraMotion, std::vector<SpriteFrames>>& takeImages() const;
    // The first walk frame's image, made anew from the frame kept since the read: a still of
    // the pack that reads nothing from its folder (the picker's cell).
    SpriteImagePtr still() const;

    std::string id() const override { return art_.id; }
    // The name in the user's language: the shipped packs carry their Korean names, which the
    // English table translates; any other name stands as it is.
    std::string displayName() const override;
    SpriteFrames frames(tessel::DogPose pose) const override;
    std::optional<SpriteFrames> frames(tessel::ExtraMotion extra) const override;
    PointSize imageSize() const override { return {34, 20}; }
    std::optional<std::string> specialTitle() const override { return art_.specialTitle; }
    std::optional<std::string> previewBlurb() const override { return art_.previewBlurb; }
    std::map<std::string, double> frameSeconds() const override { return art_.frameSeconds; }
    bool smooth() const override { return art_.smooth; }
    int artDensity() const override { return art_.density; }
    std::optional<tessel::PersonaStyle> voice() const override { return art_.voice; }
    std::vector<std::string> cries() const override { return art_.cries; }
    std::vector<SpriteFrames> extraVariants(tessel::ExtraMotion extra) const override;
    std::vector<std::string> lines(tessel::ExtraMotion extra, int variant) const override {
        return art_.lines(extra, variant);
    }

private:
    SpriteImagePtr image(const tessel::Frame& rgba) const;
    SpriteFrames images(const std::vector<tessel::Frame>& frames) const;
    // The pack with all its frames: its own, or read from its folder again. Should the folder
    // no longer hold the same pack, the first walk frame kept stands for every pose.
    tessel::PackArt readAgain() const;
    template <class Use>
    auto withAllFrames(Use use) const {
        if (!folder_) return use(art_);
        if (whole_) return use(*whole_);
        auto made = use(readAgain());
        handBackFreedMemory();
        return made;
    }
    // Frames read and dropped leave the heap's pages free, and a free page still counts as the
    // program's memory until it is handed back to the system.
    static void handBackFreedMemory();

    tessel::PackArt art_;
    std::optional<std::filesystem::path> folder_;  // where the frames not kept are read again
    mutable std::optional<tessel::PackArt> whole_;  // read for art()
    mutable std::optional<std::vector<SpriteFrames>> poseImages_;
    mutable std::optional<std::map<tessel::ExtraMotion, SpriteFrames>> extraImages_;
    mutable std::optional<std::map<tessel::ExtraMotion, std::vector<SpriteFrames>>> takeImages_;
};

}  // namespace kettlemoor
