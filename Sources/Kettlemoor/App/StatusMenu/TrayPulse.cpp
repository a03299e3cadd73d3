/*
 * Runs two timers that share one drawing step: a steady one samples the processor share and picks
 * the pose, and a one-shot one moves to the next frame and sets itself again. Both end in
 * drawIfChanged(), which compares the new face with the last one shown and counts in alike_ the
 * steps that changed nothing. scheduleFrame() reads that count afterwards, so drawing has to come
 * before scheduling.
 */
#include "Kettlemoor/App/StatusMenu/TrayPulse.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"

namespace kettlemoor {

TrayPulse::TrayPulse(Environment environment) : env_(std::move(environment)) {}

std::string TrayPulse::badge(int percent, bool showPercent, const std::optional<std::string>& focusClock) {
    if (focusClock && !focusClock->empty()) return *focusClock;
    return showPercent ? std::to_string(percent) + "%" : std::string();
}

std::string TrayPulse::tooltip(const std::string& name, int percent, bool showPercent,
                               const std::optional<std::string>& focusClock) {
    // With both on, the tooltip has three lines, such as the name, "24:10" and "CPU 7%".
    std::string text = name;
    if (focusClock && !focusClock->empty()) text += "\n" + *focusClock;
    if (showPercent) text += "\nCPU " + std::to_string(percent) + "%";
    return text;
}

void TrayPulse::show(std::shared_ptr<const DogSpriteCache> sprites, StatusFace still) {
    const bool first = !sampling_.pending();
    sprites_ = std::move(sprites);
    still_ = std::move(still);
    drawn_ = false;
    alike_ = 0;
    if (first) {
        sampling_ = env_.queue.every(sampleEvery, sampleEvery / 10, [this] { sample(); });
        sample();
        return;
    }
    // On a later call the sampling timer runs on, and the last pose and percentage serve until its
    // next reading.
    frame_ = 0;
    if (!trayThere()) return;
    drawIfChanged();
    scheduleFrame();
}

bool TrayPulse::trayThere() const { return !env_.trayShown || env_.trayShown(); }

void TrayPulse::sample() {
    if (!trayThere()) {
        nextFrame_.cancel();
        // Forgetting the drawn state makes the first reading with a tray draw even if the face is
        // the same.
        drawn_ = false;
        return;
    }
    const double read = env_.cpu ? env_.cpu() : 0;
    // A NaN or infinite reading counts as 0; 0.126 gives 13 percent.
    share_ = std::isfinite(read) ? std::clamp(read, 0.0, 1.0) : 0;
    percent_ = static_cast<int>(std::lround(share_ * 100));
    const tessel::DogPose pose = tessel::forCPU(share_);
    if (pose != pose_) {
        pose_ = pose;
        frame_ = 0;
        alike_ = 0;
        nextFrame_.cancel();
    }
    // While frames play, a new number rides on the next frame: each picture the tray shows costs
    // a repaint of its window, in this process and in the X server.
    if (drawn_ && nextFrame_.pending()) return;
    // Reached while no frame is due, so a stopped pose still shows new text; a changed picture
    // resets alike_ and its frames play again.
    drawIfChanged();
    scheduleFrame();
}

void TrayPulse::advance() {
    ++frame_;
    drawIfChanged();
    scheduleFrame();
}

void TrayPulse::scheduleFrame() {
    // Cancelling first keeps at most one frame pending.
    nextFrame_.cancel();
    // A pose of one frame has nothing to play, nor frames that a whole loop showed alike.
    if (!sprites_) return;
    const std::size_t frames = sprites_->frames(pose_, std::nullopt, 0).size();
    if (frames < 2 || alike_ >= frames) return;
    nextFrame_ = env_.queue.after(sprites_->frameDuration(pose_, share_, std::nullopt), [this] { advance(); });
}

void TrayPulse::drawIfChanged() {
    const bool percentOn = env_.showPercent && env_.showPercent();
    const auto clock = env_.focusClock ? env_.focusClock() : std::nullopt;
    StatusFace face = still_;
    if (sprites_) {
        auto frames = sprites_->frames(pose_, std::nullopt, 0);
        std::erase(frames, nullptr);
        if (!frames.empty()) {
            // Wraps the count that advance() raises and keeps it in range after null frames are
            // dropped.
            frame_ %= static_cast<int>(frames.size());
            face = StatusFace::frame(frames[static_cast<std::size_t>(frame_)], sprites_->smooth());
        }
    }
    face.badge = badge(percent_, percentOn, clock);
    face.tooltip = tooltip(still_.tooltip, percent_, percentOn, clock);
    const bool same = drawn_ && face.image == shown_.image && face.title == shown_.title &&
                      face.badge == shown_.badge && face.tooltip == shown_.tooltip;
    if (same) {
        ++alike_;
        return;
    }
    shown_ = std::move(face);
    drawn_ = true;
    // Without a draw callback the picture counts as changed.
    const bool changed = !env_.draw || env_.draw(shown_);
    alike_ = changed ? 0 : alike_ + 1;
}

}  // namespace kettlemoor
