// UI/Components holds the page kit and charts.
#include "Kettlemoor/UI/Components/AnimatedSpriteView.hpp"

#include <algorithm>
#include <cmath>

#include "TesselCore/Dog/DogRenderer.hpp"

namespace kettlemoor {

AnimatedSpriteView::AnimatedSpriteView(platform::MainQueue& queue, QWidget* parent)
    : SpriteView(parent), timer_(queue) {}

// Rounding keeps small load changes from altering the pace: 0.079 and 0.081 both become 0.08, so
// play() sees the same step and leaves the timer alone. A raw 0.025 rounds to 0.02 and is raised
// to 0.04.
double AnimatedSpriteView::step(tessel::DogPose pose, double cpu) {
    return std::max(0.04, std::round(tessel::FrameTiming::pose(pose, cpu) * 50) / 50);
}

void AnimatedSpriteView::play(const SpriteFrames& frames, double step, bool smooth) {
    if (frames == current_ && step == step_) return;
    // A new pace alone does not load the frames again, it only restarts the timer.
    if (frames != current_) {
        current_ = frames;
        setFrames(frames, smooth);
    }
    step_ = step;
    restartTimer();
}

void AnimatedSpriteView::play(const DogSpriteCache& cache, tessel::DogPose pose, double cpu) {
    play(cache.frames(pose, std::nullopt, 0), step(pose, cpu), cache.smooth());
}

void AnimatedSpriteView::restartTimer() {
    timer_.stop();
    // A hidden view, a single frame or a step of zero leaves the timer stopped. play() on a hidden
    // view still stores the step, and showEvent() starts the timer later.
    if (!isVisible() || images().size() < 2 || step_ <= 0) return;
    timer_.start(step_, step_ * 0.1, [this] { advance(); });
}

void AnimatedSpriteView::showEvent(QShowEvent* event) {
    SpriteView::showEvent(event);
    restartTimer();
}

void AnimatedSpriteView::hideEvent(QHideEvent* event) {
    SpriteView::hideEvent(event);
    restartTimer();
}

}  // namespace kettlemoor
