#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/AnimatedCharacter.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacter.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

namespace kettlemoor::testing {

// A pack character with an id, a name and, when given a size, one slow-walk frame of that size.
struct FakePack final : AnimatedCharacter {
    // An empty name falls back to the id, so the display name is blank only if the id is too.
    explicit FakePack(std::string id, std::string name = {}, std::optional<PointSize> slowWalk = std::nullopt)
        : id_(std::move(id)), name_(name.empty() ? id_ : std::move(name)), slowWalk_(slowWalk) {}

    std::string id() const override { return id_; }
    std::string displayName() const override { return name_; }
    SpriteFrames frames(tessel::DogPose pose) const override {
        // Poses other than the slow walk have no frames, nor has the slow walk when no size was
        // given. This is how a test gets a pack without a picture.
        if (pose != tessel::DogPose::slowWalk || !slowWalk_) return {};
        auto pixels = tessel::RGBAImage::blank(static_cast<int>(slowWalk_->width), static_cast<int>(slowWalk_->height));
        return {SpriteImage::bitmaps(slowWalk_->width, slowWalk_->height, {*pixels})};
    }
    std::optional<SpriteFrames> frames(tessel::ExtraMotion) const override { return std::nullopt; }
    PointSize imageSize() const override { return slowWalk_.value_or(PointSize{34, 20}); }

private:
    // Must stay declared before name_: the constructor reads id_ while initialising name_, and
    // members are initialised in declaration order.
    std::string id_;
    std::string name_;
    std::optional<PointSize> slowWalk_;
};

inline std::vector<AnimatedCharacterPtr> packs(const std::vector<std::string>& ids) {
    std::vector<AnimatedCharacterPtr> list;
    for (const auto& id : ids) list.push_back(std::make_shared<FakePack>(id));
    return list;
}

inline std::vector<std::string> ids(const std::vector<AnimatedCharacterPtr>& packs) {
    std::vector<std::string> list;
    for (const auto& pack : packs) list.push_back(pack->id());
    return list;
}

// The stores the cursor friend reads and writes, over one memory store.
struct Stores {
    // Declared first because settings and motion take it when they are initialised; customs must
    // likewise come before settings.
    std::shared_ptr<platform::MemorySettingsStore> defaults = std::make_shared<platform::MemorySettingsStore>();
    CustomCharacterStore customs;
    AppSettings settings{defaults, customs, std::nullopt};
    MotionStore motion{defaults};
};

}  // namespace kettlemoor::testing
