#pragma once

#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/UI/Components/SpriteView.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Timer.hpp"

namespace kettlemoor {

// A sprite view that advances its frames itself on the main queue's timer while it is shown.
class AnimatedSpriteView : public SpriteView {
public:
    explicit AnimatedSpriteView(platform::MainQueue& queue, QWidget* parent = nullptr);

    // Playing the same frames at the same step again keeps the running animation's phase.
    void play(const SpriteFrames& frames, double step, bool smooth);
    // A pose of the cache at the pace of the processor load.
    void play(const DogSpriteCache& cache, tessel::DogPose pose, double cpu);
    bool animating() const { return timer_.running(); }
    double step() const { return step_; }

    // The pose's seconds per frame, on a 0.02 s grid and never below 0.04 s.
    static double step(tessel::DogPose pose, double cpu);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void restartTimer();

    platform::Timer timer_;
    double step_ = 0;
    SpriteFrames current_;
};

}  // namespace kettlemoor
