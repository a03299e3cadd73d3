/*
 * Switches the buddy on and off and keeps its pictures, timer and signal subscriptions. start()
 * subscribes once, and from then on settings, sleep and session changes lead to refresh(), which
 * either stops the buddy or brings it up. The repeating timer is itself the running state:
 * running() asks whether it is pending, so schedule() can start a stopped buddy and stop() ends
 * it.
 */
#include "Kettlemoor/App/Buddy/CursorBuddy.hpp"

#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"

namespace kettlemoor {

CursorBuddy::CursorBuddy(platform::MainQueue& queue, MotionStore& settings, Environment environment,
                         std::unique_ptr<BuddySurface> surface)
    : queue_(queue), settings_(settings), env_(std::move(environment)), surface_(std::move(surface)) {
    lastTick_ = env_.uptime();
    still_ = env_.reduceMotion();
}

CursorBuddy::~CursorBuddy() = default;

void CursorBuddy::start() {
    if (started_) return;
    started_ = true;
    observe();
    refresh();
}

void CursorBuddy::observe() {
    settingsDebounce_ = std::make_unique<platform::Debouncer>(queue_, 0.15, [this] { refresh(); });
    for (auto* signal : env_.settingsChanged) settingsDebounce_->watch(*signal);

    const auto watch = [this](platform::Signal<>* signal, bool asleep) {
        if (!signal) return;
        bag_.push_back(signal->connect([this, asleep] {
            asleep_ = asleep;
            refresh();
        }));
    };
    watch(env_.screensDidSleep, true);
    watch(env_.screensDidWake, false);
    watch(env_.sessionDidResignActive, true);
    watch(env_.sessionDidBecomeActive, false);

    if (env_.displayOptionsChanged) {
        bag_.push_back(env_.displayOptionsChanged->connect([this] { still_ = env_.reduceMotion(); }));
    }
    // A window shown, moved or gone under a still pointer is seen at once, not at the next frame
    // of a buddy at rest.
    if (env_.ownWindowsChanged) {
        bag_.push_back(env_.ownWindowsChanged->connect([this] {
            // Without the check, schedule() would start the timer of a stopped buddy.
            if (running()) schedule(1.0 / 30);
        }));
    }
    if (env_.celebrate) {
        bag_.push_back(env_.celebrate->connect([this](PoseCard) {
            if (!running()) return;
            // Other modes, such as a hang, a fall or a delivery, are not cut short by a cheer.
            if (!(mode_.is<Mode::Act>() || mode_.is<Mode::Perch>() || mode_.is<Mode::React>() ||
                  mode_.is<Mode::Follow>())) {
                return;
            }
            cheer(env_.uptime() + (env_.longCheer() ? 10 : 2.5));
            schedule(1.0 / 30);
        }));
    }
}

void CursorBuddy::refresh() {
    if (!settings_.cursorBuddy.get() || asleep_ || playing_) {
        stop();
        return;
    }
    const double pixel = pixelSize(settings_.buddySize.get());
    // Done before the running check, so a new look or size reaches a buddy already on screen. With
    // no cut the frames in hand stay.
    if (auto cut = env_.cut(pixel)) {
        pixelSize_ = pixel;
        rebuild(std::move(*cut));
    }
    if (!surface_->made()) makeWindow();
    if (running()) return;

    const double now = env_.uptime();
    if (resumeAt_) {
        // resumeAt_ is the middle of the feet, the origin a left corner: x = 200 at width 68 gives
        // 166.
        position_ = {resumeAt_->x - size_.width / 2, resumeAt_->y};
    } else {
        const desktop::Point pointer = env_.pointer();
        // The box's top lies 14 points below the pointer: at (500, 400) a 68 by 40 box starts at
        // (514, 346).
        position_ = {pointer.x + 14, pointer.y - 14 - size_.height};
    }
    resumeAt_.reset();
    lastTick_ = now;
    stillSince_ = now;
    playAt_ = now + 60 + 60 * env_.random();
    storyAt_ = now + 180 + 180 * env_.random();
    surface_->orderFront();
    tick();
}

void CursorBuddy::rebuild(BuddyCut cut) {
    const double oldWidth = size_.width;
    size_ = cut.size;
    // Keeps the horizontal centre where it was.
    if (running()) position_.x -= (size_.width - oldWidth) / 2;
    smooth_ = cut.smooth;
    frames_.clear();
    for (auto& [gait, right] : cut.frames) {
        SpriteFrames left;
        left.reserve(right.size());
        for (const auto& image : right) left.push_back(mirrored(image));
        // The right frames are moved away only after their mirror images are made.
        frames_.emplace(gait, GaitFrames{std::move(right), std::move(left)});
    }
    // The hit shapes and clickImage_ know images by address, which a new image could reuse once
    // the old ones are freed.
    hits_.clear();
    clickImage_ = nullptr;
    showing_.clear();
}

void CursorBuddy::makeWindow() {
    surface_->make([this](const HotspotPanel::MouseEvent& event) { mouse(event); });
}

void CursorBuddy::schedule(double interval) {
    // Asking again for the same pace leaves the running timer undisturbed.
    if (interval == interval_) return;
    interval_ = interval;
    timer_ = queue_.every(interval, 0.2 * interval, [this] { tick(); });
}

void CursorBuddy::stop() {
    timer_.cancel();
    // Cleared so that the next schedule() at the old pace is not taken for a repeat.
    interval_ = 0;
    mode_ = Mode{};
    pressAt_.reset();
    scale_ = 1;
    surface_->orderOut();
    surface_->hideClicks();
    surface_->hideButterfly();
    surface_->hideProp();
    carried_.reset();
    // Comes last, so that listeners calling head() or feet() find the buddy stopped and get none.
    stirred();
}

std::optional<desktop::Point> CursorBuddy::head() const {
    if (!running() || !surface_->visible() || !(drawn_.width > 0)) return std::nullopt;
    return desktop::Point{drawn_.midX(), drawn_.maxY()};
}

std::optional<desktop::Point> CursorBuddy::feet() const {
    if (!running() || !surface_->visible() || !(drawn_.width > 0)) return std::nullopt;
    return desktop::Point{drawn_.midX(), drawn_.minY()};
}

bool CursorBuddy::has(BuddyGait gait) const { return frames_.contains(gait); }

}  // namespace kettlemoor
