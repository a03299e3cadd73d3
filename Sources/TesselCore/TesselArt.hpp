#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/Cat/CatRenderer.hpp"
#include "TesselCore/Dog/DogRenderer.hpp"
#include "TesselCore/Packs/PackArt.hpp"
#include "TesselCore/Persona.hpp"
#include "TesselCore/RGBAImage.hpp"

namespace tessel {

// Any drawable character (a built-in dog or cat, a built-in original, or a pack) behind one
// face. Frames are drawn on first use, once; copies share the drawing and the image memo.
class TesselArt {
public:
    struct Drawing {
        PoseFrames poses;    // per pose in DogPose order
        ExtraFrames extras;  // only motions with frames
    };

    static constexpr std::string_view defaultID = "dog-marlo";

    explicit TesselArt(const PackArt& pack);

    // Every built-in character: the dogs, then the cats, then the originals. Nothing is drawn
    // until a character's frames are first asked for.
    static const std::vector<TesselArt>& builtIn();
    static std::optional<TesselArt> builtIn(const std::optional<std::string>& id);
    // One art per pack that loads from folder (refused packs are the loader's business).
    static std::vector<TesselArt> packs(const std::filesystem::path& folder, const PackArt::Keys& keys = std::nullopt);
    // The frame keys showing a pose, and an extra when given, needs from a pack.
    static std::set<std::string> keys(DogPose pose, std::optional<ExtraMotion> extra);

    const std::string& id() const { return id_; }
    const std::string& displayName() const { return displayName_; }
    SpriteCharacter kind() const { return kind_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool smooth() const { return smooth_; }
    const std::optional<PersonaStyle>& voice() const { return voice_; }
    const std::vector<std::string>& cries() const { return cries_; }
    const std::map<std::string, std::vector<std::string>>& say() const { return say_; }
    const std::map<std::string, double>& frameSeconds() const { return frameSeconds_; }

    const PoseFrames& poses() const { return drawing().poses; }
    const ExtraFrames& extras() const { return drawing().extras; }

    // The extra's frames when the art has them, else the pose's, else walking.
    const std::vector<Frame>& frames(DogPose pose, std::optional<ExtraMotion> extra) const;
    double seconds(DogPose pose, std::optional<ExtraMotion> extra, double cpu) const;

    // Images of 34 x scale by 20 x scale pixels (a scale below 1 counts as 1): pixel art
    // scaled up keeps hard edges; smooth art and art drawn smaller are interpolated.
    std::vector<RGBAImage> images(DogPose pose, std::optional<ExtraMotion> extra, int scale) const;
    std::optional<RGBAImage> image(const Frame& frame, int scale) const;
    // The same through a memo of at most four image lists, emptied when a fifth is asked for.
    std::vector<RGBAImage> cachedImages(DogPose pose, std::optional<ExtraMotion> extra, int scale) const;
    // The memo's keys ("<pose> <extra or -> <scale>"), for the problem report and tests.
    std::vector<std::string> memoKeys() const;

    Persona persona(PersonaStyle chosen) const;
    std::vector<std::string> lines(ExtraMotion extra, int variant) const;

private:
    struct Drawn {
        std::function<Drawing()> make;
        std::optional<Drawing> made;
        std::mutex lock;
    };
    struct Memo {
        std::map<std::string, std::vector<RGBAImage>> kept;
        std::mutex lock;
    };

    TesselArt(std::string id, std::string displayName, SpriteCharacter kind, std::function<Drawing()> make);
    const Drawing& drawing() const;

    std::string id_;
    std::string displayName_;
    SpriteCharacter kind_;
    int width_ = 34;
    int height_ = 20;
    bool smooth_ = false;
    std::shared_ptr<Drawn> art_;
    std::shared_ptr<Memo> memo_;
    std::optional<PersonaStyle> voice_;
    std::vector<std::string> cries_;
    std::map<std::string, std::vector<std::string>> say_;
    std::map<std::string, double> frameSeconds_;
};

}  // namespace tessel
