/*
 * Takes a picture from file or bytes to the previews and redraws them when a setting changes.
 * process() loads and cuts out on a worker, and applyCut() stores the result on the main thread.
 * picturesChanged() then drops the AI drawings, rebuilds and schedules a new touch-up. inputs_
 * holds what each slot shows, with a photo cut going before an AI drawing, and bases_ is derived
 * from it, so the two must keep the same slots.
 */
#include "Kettlemoor/UI/Creator/CreatorModel.hpp"

#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Making/RealSprite.hpp"
#include "Kettlemoor/UI/Creator/CreatorModelShared.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace {

bool pixelArtSize(const tessel::RGBAImage& picture) { return !CustomCharacter::exceedsCanvas(picture); }

}  // namespace

// Each step of the size's number adds 6: number 1 gives 34, number 2 gives 40. The bases depend on
// this height, so a new size needs rebase().
int CreatorModel::baseHeight() const { return 6 * static_cast<int>(look_.size) + 28; }

bool CreatorModel::allPixelArt() const {
    if (inputs_.empty()) return false;
    for (const auto& [slot, picture] : inputs_) {
        if (!pixelArtSize(picture)) return false;
    }
    return true;
}

void CreatorModel::add(const std::filesystem::path& url, CustomSlot slot) {
    // The path is captured by value because the loader runs on the worker, possibly after add()
    // has returned.
    process(slot, [url] { return CustomSprite::load(url, maxPixel); });
}

void CreatorModel::add(const std::vector<std::uint8_t>& data, CustomSlot slot) {
    process(slot, [data] { return CustomSprite::load(data, maxPixel); });
}

void CreatorModel::process(CustomSlot slot, Loader loader) {
    working_.insert(slot);
    message_.reset();
    announce();
    // Numbers the requests per slot: if a second picture is picked while the first is being cut
    // out, the first returns with 1, finds 2 and is dropped.
    const auto request = ++requests_[slot];
    services_.cutOff([queue = services_.queue, shared = shared_, cutout = services_.cutout, this, slot, request,
                      loader = std::move(loader)] {
        std::optional<CutResult> result;
        // A picture that can't be loaded and one without a subject both leave the result empty,
        // and applyCut() shows the same notice for both.
        if (auto picture = loader()) {
            if (auto cut = cutout(*picture)) {
                // A cut of pixel-art size skips this step and keeps its pixels as they are.
                if (!pixelArtSize(cut->image)) cut->image = RealSprite::source(cut->image);
                result = CutResult{std::move(*picture), std::move(*cut)};
            }
        }
        queue->post([shared, this, slot, request, result = std::move(result)]() mutable {
            if (shared->alive) applyCut(slot, request, std::move(result));
        });
    });
}

void CreatorModel::applyCut(CustomSlot slot, std::uint64_t request, std::optional<CutResult> result) {
    // The user has picked another picture for the slot since; that one is still being cut out.
    if (requests_[slot] != request) return;
    working_.erase(slot);
    // On failure the slot keeps the picture it had, and the touch-up is not restarted.
    if (!result) {
        message_ = tessel::L("이 그림에서 모습을 찾지 못했어요. 배경이 단순한 다른 그림을 써 보세요.");
        announce();
        return;
    }
    // Only a notice: the unclear cut is still used.
    if (result->cut.unclear) message_ = tessel::L("주인공이 잘 안 보여요. 한 대상만 크게 찍힌 그림이 좋아요.");
    // Must be read before place() fills the slot.
    const bool first = inputs_.empty();
    photos_[slot] = CustomSprite::crop(result->loaded, result->cut.box, 0.12);
    photoCuts_[slot] = std::move(result->cut.image);
    // rebuild() prefers finished art to the pictures, and startAuto() refuses to run with it, so
    // the new picture would not show if the art stayed.
    art_.reset();
    // Makes the base that facesLeft() reads below; at() would throw without it.
    place(photoCuts_[slot], slot);
    // Only the first picture decides which way the character faces; picturesChanged rebuilds.
    if (first) flipped_ = CustomSprite::facesLeft(bases_.at(slot));
    picturesChanged();
}

void CreatorModel::remove(CustomSlot slot) {
    // Read before the erasing. Losing a photo cut invalidates the AI drawings made from the
    // photos, while removing just a drawing leaves the others in place and does not start a
    // touch-up that would bring it back.
    const bool hadPhoto = photoCuts_.contains(slot);
    photos_.erase(slot);
    photoCuts_.erase(slot);
    aiCuts_.erase(slot);
    showCurrent(slot);
    if (hadPhoto) {
        picturesChanged();
    } else {
        rebuild();
    }
}

std::optional<CreatorModel::Picture> CreatorModel::editableCut(CustomSlot slot) const {
    const auto cut = photoCuts_.find(slot);
    if (cut == photoCuts_.end() || pixelArtSize(cut->second)) return std::nullopt;
    return cut->second;
}

bool CreatorModel::showsAI(CustomSlot slot) const { return !photoCuts_.contains(slot) && aiCuts_.contains(slot); }

void CreatorModel::setPhotoCut(CustomSlot slot, Picture picture) { photoCuts_[slot] = std::move(picture); }

// Writes the picture and its base together, so that rebuild() can draw from either map.
void CreatorModel::place(const Picture& picture, CustomSlot slot) {
    inputs_[slot] = picture;
    bases_[slot] = CustomSprite::base(picture, chibi_, baseHeight());
}

void CreatorModel::showCurrent(CustomSlot slot) {
    if (const auto cut = photoCuts_.find(slot); cut != photoCuts_.end()) {
        place(cut->second, slot);
    } else if (const auto drawn = aiCuts_.find(slot); drawn != aiCuts_.end()) {
        place(drawn->second, slot);
    } else {
        inputs_.erase(slot);
        bases_.erase(slot);
    }
}

void CreatorModel::picturesChanged() {
    // Raised first, so that results and delayed starts noted under the old number no longer match.
    const auto noted = ++generation_;
    cancelDraw();
    aiCuts_.clear();
    auto_.reset();
    // Clearing aiCuts_ does not touch inputs_ or bases_; this pass takes the dropped drawings out
    // of both.
    for (const auto slot : tessel::EnumCases<CustomSlot>::values) showCurrent(slot);
    rebuild();
    // Each change starts the wait anew: with changes at 0 s and 0.5 s, the start noted at 0 no
    // longer matches the generation, and the touch-up begins at about 1.7 s.
    autoStart_ = services_.queue->after(autoDelay, [this, noted] {
        if (generation_ == noted) startAuto(services_.drawer());
    });
}

void CreatorModel::setLightRim(bool on) {
    // The rim and the flip are applied when frames are drawn, not in the bases, so rebuild() is
    // enough; chibi_ goes into each base and needs rebase().
    lightRim_ = on;
    rebuild();
}

void CreatorModel::setFlipped(bool on) {
    flipped_ = on;
    rebuild();
}

void CreatorModel::setChibi(bool on) {
    chibi_ = on;
    rebase();
}

void CreatorModel::setLook(const PhotoLook& look) {
    // Compared before look_ is overwritten. If only the outline differs, the bases are still right
    // and are kept.
    const bool sameKind = look.style == look_.style && look.size == look_.size;
    look_ = look;
    if (sameKind) {
        rebuild();
    } else {
        rebase();
    }
}

void CreatorModel::rebase() {
    for (const auto& [slot, picture] : inputs_) bases_[slot] = CustomSprite::base(picture, chibi_, baseHeight());
    rebuild();
}

// Picks one source in fixed order: finished art, then nothing to show, then the real look, then
// pixel frames from bases_. Pictures that are all of pixel-art size take the pixel path even when
// the look is real. Each path ends in one announcement.
void CreatorModel::rebuild() {
    std::vector<std::vector<tessel::Frame>> frames;
    if (art_) {
        frames = art_->frames(flipped_);
    } else if (inputs_.empty()) {
        preview_.reset();
        bar_.reset();
        extras_.clear();
        announce();
        return;
    } else if (look_.style == PhotoLook::Style::real && !allPixelArt()) {
        // The outline colour comes from the normal slot, or from the first filled slot in map
        // order; inputs_ can't be empty in this branch.
        const auto normal = inputs_.find(CustomSlot::normal);
        const Picture& ringSource = normal != inputs_.end() ? normal->second : inputs_.begin()->second;
        const RealSprite real(inputs_, look_, flipped_, lightRim_, RealSprite::outlineColor(&ringSource));
        preview_ = real.poseImages(4, {1, 2});
        bar_ = real.poseImages(1, {1, 2, 3});
        extras_.clear();
        for (const auto extra : tessel::EnumCases<tessel::ExtraMotion>::values) {
            extras_.push_back(real.extraImages(extra, 4, {1, 2}));
        }
        announce();
        return;
    } else {
        frames = CustomSprite::frames(bases_, lightRim_, flipped_, static_cast<int>(look_.outline));
    }

    // Art and pixel frames share this part: the same frames are drawn at sizes 4 and 1, so the
    // page and menu-bar previews match pose by pose.
    const DogSpriteCache large(tessel::DogProfile::defaultDog(), frames, 4, RenderStyle::auto_, std::nullopt);
    const DogSpriteCache small(tessel::DogProfile::defaultDog(), frames, 1, RenderStyle::auto_, std::nullopt);
    Previews large4;
    Previews small1;
    for (const auto pose : tessel::EnumCases<tessel::DogPose>::values) {
        large4.push_back(large.frames(pose, std::nullopt, 0));
        small1.push_back(small.frames(pose, std::nullopt, 0));
    }
    preview_ = std::move(large4);
    bar_ = std::move(small1);
    // Drops the extra motions left over from an earlier real look.
    extras_.clear();
    announce();
}

}  // namespace kettlemoor
