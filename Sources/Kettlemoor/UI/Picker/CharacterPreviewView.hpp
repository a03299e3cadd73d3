#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Sprite/Looks/AnimatedCharacter.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Looks/RenderStyle.hpp"
#include "Kettlemoor/UI/Components/FlexibleGrid.hpp"
#include "Kettlemoor/UI/Picker/FramesPlayer.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"
#include "TesselCore/CharacterArt.hpp"
#include "TesselCore/Models.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class AppSettings;

// The sprite caches the preview pages play, shared by all of them: the caches of one character
// in one look and style at a time, at any number of pixel sizes. A page holds the caches it plays,
// and they go with the last page that holds them. Used on the main thread.
struct PreviewCache {
    PreviewCache() = delete;

    static std::shared_ptr<const DogSpriteCache> cache(const AnimatedCharacter& character, double pixelSize,
                                                       RenderStyle style);
    // "<id>@<pixel size>" followed by the colour key and the style's name.
    static std::string key(const AnimatedCharacter& character, double pixelSize, RenderStyle style);
    // Drops the caches of a character whose art was replaced under the same id.
    static void forget(const std::string& id);
    // The keys of the caches still held, in order.
    static std::vector<std::string> kept();
};

// One character shown before the user takes it: its walk in a large player, its description,
// and a grid that plays each of its motions with the situation the character uses it in.
class CharacterPreviewView {
public:
    // character: already recoloured by the host.
    CharacterPreviewView(AppSettings& settings, AnimatedCharacterPtr character, std::function<void()> onBack,
                         GridColumns columns, platform::MainQueue& queue);
    CharacterPreviewView(const CharacterPreviewView&) = delete;
    CharacterPreviewView& operator=(const CharacterPreviewView&) = delete;

    viewkit::View body() const;
    // The button that takes the character, or "사용 중" while it is the one shown.
    viewkit::View footer() const;
    // Whether the shown character is this one, in either of its render variants.
    bool inUse() const;
    // Takes the character as the shown original and closes the dashboard.
    void apply() const;

    // The situation line of a tile.
    static std::string when(tessel::DogPose pose);
    static std::string when(tessel::ExtraMotion motion);
    // The processor load a pose stands for, timing a pose whose character brings no period.
    static double cpu(tessel::DogPose pose);

    // Fires when a player steps or the settings change: the host rebuilds.
    platform::Signal<> changed;

private:
    viewkit::View tile(FramesPlayer& player, const DogSpriteCache& small, const SpriteFrames& frames, double every,
                       const std::string& label, const std::string& situation) const;
    std::string specialLabel() const;

    AppSettings& settings_;
    AnimatedCharacterPtr character_;
    std::function<void()> onBack_;
    GridColumns columns_;
    // The caches the last body played, large and small: held while the page shows them.
    mutable std::shared_ptr<const DogSpriteCache> bigCache_;
    mutable std::shared_ptr<const DogSpriteCache> smallCache_;
    std::unique_ptr<FramesPlayer> big_;
    // One per tile, in the grid's order: the seven poses, then the three extras.
    std::vector<std::unique_ptr<FramesPlayer>> tiles_;
    std::vector<platform::Subscription> subscriptions_;
};

}  // namespace kettlemoor
