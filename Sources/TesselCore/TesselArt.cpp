/*
 * Turns a character's recipe for drawing into frames, timings and scaled images. Constructing an
 * art only stores a function; the first call that needs frames runs it under a lock and keeps the
 * result. Frames then pass through image, which scales one to a multiple of the sprite canvas, and
 * cachedImages keeps finished lists in a small memo. The drawing and the memo sit behind shared
 * pointers, each with its own mutex, while size, voice, lines and timings are plain members that
 * are set during construction.
 */
#include "TesselCore/TesselArt.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "TesselCore/Dog/DogExtras.hpp"
#include "TesselCore/Dog/DogPresets.hpp"
#include "TesselCore/FrameArt.hpp"
#include "TesselCore/MenuBarArt.hpp"
#include "TesselCore/Original/OriginalFrames.hpp"
#include "TesselCore/Original/OriginalInfo.hpp"

namespace tessel {

TesselArt::TesselArt(std::string id, std::string displayName, SpriteCharacter kind, std::function<Drawing()> make)
    : id_(std::move(id)),
      displayName_(std::move(displayName)),
      kind_(kind),
      art_(std::make_shared<Drawn>()),
      memo_(std::make_shared<Memo>()) {
    art_->make = std::move(make);
}

// The lambda holds its own copies of the pack's frames, so the pack may go away before the first
// drawing. The body then replaces the 34 x 20 defaults with the pack's own size.
TesselArt::TesselArt(const PackArt& pack)
    : TesselArt(pack.id, pack.displayName, SpriteCharacter::original,
                [poses = pack.poseRGBA, extras = pack.extraRGBA] { return Drawing{poses, extras}; }) {
    width_ = pack.pixelWidth();
    height_ = pack.pixelHeight();
    smooth_ = pack.smooth;
    voice_ = pack.voice;
    cries_ = pack.cries;
    say_ = pack.sayLines;
    frameSeconds_ = pack.frameSeconds;
}

const std::vector<TesselArt>& TesselArt::builtIn() {
    // A local static is built once, even when several threads arrive together. Each lambda
    // captures its profile or JSON by value, because it runs long after the loop has ended.
    static const std::vector<TesselArt> arts = [] {
        std::vector<TesselArt> list;
        for (const DogPreset& dog : DogProfile::presets()) {
            list.push_back(TesselArt("dog-" + dog.id, dog.name, SpriteCharacter::dog, [profile = dog.profile] {
                return Drawing{DogRenderer::frames(profile), DogExtras::byMotion(profile)};
            }));
        }
        for (const CatPreset& cat : CatProfile::presets()) {
            list.push_back(TesselArt("cat-" + cat.id, cat.name, SpriteCharacter::cat, [profile = cat.profile] {
                CatRenderer::Frames frames = CatRenderer::render(profile);
                return Drawing{std::move(frames.poses), std::move(frames.extras)};
            }));
        }
        for (const OriginalInfo& original : OriginalInfo::all()) {
            list.push_back(TesselArt(original.id, original.displayName, SpriteCharacter::original, [json = original.json] {
                OriginalFrames frames(json);
                return Drawing{std::move(frames.poseRGBA), std::move(frames.extraRGBA)};
            }));
        }
        return list;
    }();
    return arts;
}

std::optional<TesselArt> TesselArt::builtIn(const std::optional<std::string>& id) {
    if (!id) return std::nullopt;
    const auto& arts = builtIn();
    const auto found = std::find_if(arts.begin(), arts.end(), [&](const TesselArt& art) { return art.id() == *id; });
    if (found == arts.end()) return std::nullopt;
    return *found;
}

std::vector<TesselArt> TesselArt::packs(const std::filesystem::path& folder, const PackArt::Keys& keys) {
    std::vector<TesselArt> arts;
    for (const PackArt& pack : PackArt::loadAll(folder, keys)) arts.emplace_back(pack);
    return arts;
}

std::set<std::string> TesselArt::keys(DogPose pose, std::optional<ExtraMotion> extra) {
    std::set<std::string> result{std::string(FrameArt::key(pose))};
    if (extra) result.insert(std::string(rawValue(*extra)));
    return result;
}

const TesselArt::Drawing& TesselArt::drawing() const {
    // Once made, the drawing never changes, so readers may keep the reference.
    const std::lock_guard guard(art_->lock);
    // The lock is held while drawing, so a second thread waits instead of drawing again. If make
    // throws, made stays empty and the next call tries afresh. make must not ask this same art for
    // frames, as the mutex is not recursive.
    if (!art_->made) {
        Drawing drawn = art_->make();
        // With empty entries gone, finding a motion in extras means that it has frames, which
        // frames and seconds both rely on.
        std::erase_if(drawn.extras, [](const auto& entry) { return entry.second.empty(); });
        art_->made = std::move(drawn);
    }
    return *art_->made;
}

const std::vector<Frame>& TesselArt::frames(DogPose pose, std::optional<ExtraMotion> extra) const {
    const Drawing& drawn = drawing();
    if (extra) {
        if (const auto found = drawn.extras.find(*extra); found != drawn.extras.end()) return found->second;
    }
    const auto index = static_cast<std::size_t>(pose);
    if (index < drawn.poses.size() && !drawn.poses[index].empty()) return drawn.poses[index];
    // Static, so the returned reference stays valid after the call.
    static const std::vector<Frame> none;
    const auto walk = static_cast<std::size_t>(DogPose::walk);
    return walk < drawn.poses.size() ? drawn.poses[walk] : none;
}

double TesselArt::seconds(DogPose pose, std::optional<ExtraMotion> extra, double cpu) const {
    // Tests the same condition as frames, so an extra without frames gets the pose's timing.
    // Seconds given by the pack win over FrameTiming, and cpu counts only for a pose without given
    // seconds.
    if (extra && extras().contains(*extra)) {
        const auto given = frameSeconds_.find(std::string(rawValue(*extra)));
        return given != frameSeconds_.end() ? given->second : FrameTiming::extra(*extra);
    }
    const auto given = frameSeconds_.find(std::string(FrameArt::key(pose)));
    return given != frameSeconds_.end() ? given->second : FrameTiming::pose(pose, cpu);
}

std::optional<RGBAImage> TesselArt::image(const Frame& frame, int scale) const {
    const int s = std::max(1, scale);
    const std::optional<RGBAImage> source = RGBAImage::fromFrame(frame, width_, height_, smooth_);
    if (!source) return std::nullopt;
    const int outWidth = SpriteCanvas::width * s;
    // Art 64 pixels wide at scale 1 shrinks to 34 and is interpolated; at scale 2 it grows to 68
    // and keeps hard edges unless it is smooth.
    const bool interpolate = smooth_ || outWidth < width_;
    return BarArt::draw(*source, outWidth, SpriteCanvas::height * s,
                        interpolate ? BarArt::Interpolation::high : BarArt::Interpolation::none);
}

std::vector<RGBAImage> TesselArt::images(DogPose pose, std::optional<ExtraMotion> extra, int scale) const {
    std::vector<RGBAImage> result;
    for (const Frame& frame : frames(pose, extra)) {
        if (auto made = image(frame, scale)) result.push_back(std::move(*made));
    }
    return result;
}

std::vector<RGBAImage> TesselArt::cachedImages(DogPose pose, std::optional<ExtraMotion> extra, int scale) const {
    const std::string key = fmt::format("{} {} {}", rawValue(pose), extra ? rawValue(*extra) : "-", scale);
    {
        // The list is copied out under the lock, since another thread may clear the map right
        // afterwards.
        const std::lock_guard guard(memo_->lock);
        if (const auto found = memo_->kept.find(key); found != memo_->kept.end()) return found->second;
    }
    // Drawn without the lock, so other keys are not held up. Two threads may make the same list;
    // the later one simply replaces the earlier.
    std::vector<RGBAImage> made = images(pose, extra, scale);
    const std::lock_guard guard(memo_->lock);
    if (memo_->kept.size() >= 4) memo_->kept.clear();
    memo_->kept[key] = made;
    return made;
}

std::vector<std::string> TesselArt::memoKeys() const {
    const std::lock_guard guard(memo_->lock);
    std::vector<std::string> keys;
    for (const auto& [key, images] : memo_->kept) keys.push_back(key);
    return keys;
}

// Only the pack constructor fills voice_ and cries_, so a built-in character passes no voice and
// no cries of its own here.
Persona TesselArt::persona(PersonaStyle chosen) const {
    return Persona::resolve(displayName_, kind_, id_, chosen, voice_, cries_);
}

std::vector<std::string> TesselArt::lines(ExtraMotion extra, int variant) const {
    const auto found = say_.find(PackArt::takeKey(extra, variant));
    return found == say_.end() ? std::vector<std::string>{} : found->second;
}

}  // namespace tessel
