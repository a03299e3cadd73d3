#pragma once

#include <optional>
#include <string>

#include "Kettlemoor/Pet/PetModel.hpp"
#include "Kettlemoor/Pet/PetState.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/UI/PetHome/PetWalker.hpp"
#include "Kettlemoor/UI/Picker/FramesPlayer.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The pet's furnished room with the character walking on its floor, the hat of its growth stage,
// the desk while it works, a mark after a care act and, while it is away, the letter it left.
// The page makes one room and keeps it while it is shown (the walker and the frame player live
// here); every input comes from the page on each rebuild.
class PetRoomView {
public:
    static constexpr double width = 372;
    static constexpr double height = 180;
    static constexpr double artScale = 3;  // points per art pixel
    static constexpr double floorLine = 177;

    // A picture placed in the scene, in points from its top-left corner.
    struct Placed {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        friend bool operator==(const Placed&, const Placed&) = default;
    };

    // What one rebuild draws, worked out before any drawing.
    struct Scene {
        bool away = false;
        SpriteFrames frames;  // as shown: mirrored while walking left
        double every = 0;
        Placed character;
        std::optional<PetStage> accessory;  // only with art and a head point
        Placed accessoryAt;
        bool desk = false;
        Placed deskAt;
        std::optional<PetModel::Reaction> mark;  // love or wash
        Placed markAt;                           // the symbol's top-left corner
        std::string accessibilityText;
    };

    explicit PetRoomView(platform::MainQueue& queue, PetWalker::Dice dice = PetWalker::Dice::system());
    PetRoomView(const PetRoomView&) = delete;
    PetRoomView& operator=(const PetRoomView&) = delete;
    ~PetRoomView();

    // The walker starts when the scene first comes into the host's tree.
    viewkit::View body(const DogSpriteCache& cache, const PetState& state,
                       const std::optional<PetModel::Reaction>& reaction);
    Scene scene(const DogSpriteCache& cache, const PetState& state,
                const std::optional<PetModel::Reaction>& reaction);
    // The scene left the screen (or walking was switched off): the walker and the frames halt.
    void stop();

    PetWalker& walker() { return walker_; }
    const FramesPlayer& player() const { return player_; }

    // On every walker step and every frame.
    platform::Signal<> changed;

private:
    PetWalker walker_;
    FramesPlayer player_;
    platform::Subscription walked_;
    platform::Subscription played_;
};

}  // namespace kettlemoor
