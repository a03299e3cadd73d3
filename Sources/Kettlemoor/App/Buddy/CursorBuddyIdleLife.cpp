#include <algorithm>
#include <cmath>
#include <vector>

#include "Kettlemoor/App/Buddy/BuddyMath.hpp"
#include "Kettlemoor/App/Buddy/CursorBuddy.hpp"
#include "Kettlemoor/Services/Text/LinePick.hpp"

namespace kettlemoor {

namespace {

// A value drawn uniformly from [a, b].
double uniform(const std::function<double()>& random, double a, double b) { return a + (b - a) * random(); }

double playPeriod(BuddyGait gait) { return gait == BuddyGait::eat ? 0.22 : 0.12; }

}  // namespace

// Called on every tick while the buddy rests, so until an event is due this is only comparisons
// of stored times. The first event that starts ends the call.
void CursorBuddy::idleLife(double now, desktop::Size box, const desktop::Rect& bounds) {
    const double rest = now - stillSince_;

    if (now >= storyAt_ && rest >= 5) {
        storyAt_ = now + uniform(env_.random, 180, 360);
        const desktop::Point spot{position_.x + box.width / 2, position_.y + box.height + 12};
        desktop::Point from{spot.x + (env_.random() < 0.5 ? 260 : -260), spot.y + 90};
        from.x = std::min(std::max(from.x, bounds.minX() + 10), bounds.maxX() - 10);
        from.y = std::min(from.y, bounds.maxY() - 10);
        mode_ = Mode{Mode::Story{ButterflyStory{from, spot}, now}};
        return;
    }

    if (rest >= 15 && now >= perchAfter_) {
        // Set before trying, so a failed perch is tried again only a minute later.
        perchAfter_ = now + 60;
        const auto window = env_.frontWindow();
        if (window && BuddyMath::perch(*window, position_.x, box, bounds)) {
            mode_ = Mode{Mode::Perch{*window, now}};
            return;
        }
    }

    if (rest >= 8 && now >= toyAt_) {
        if (auto toy = env_.pickToy({position_.x + box.width / 2, position_.y}, 360)) {
            toyAt_ = now + uniform(env_.random, 60, 150);
            mode_ = Mode{Mode::Toy{std::move(toy->id), toy->kind, std::nullopt}};
            return;
        }
    }

    if (now < playAt_) return;
    // Half as often during the user's working hours.
    playAt_ = now + uniform(env_.random, 60, 120) * (env_.working() ? 2 : 1);
    std::vector<BuddyGait> candidates;
    for (const BuddyGait gait : {BuddyGait::eat, BuddyGait::special}) {
        if (has(gait)) candidates.push_back(gait);
    }
    if (candidates.empty()) return;
    const BuddyGait gait = LinePick::pick("buddy.play", candidates);
    // Two passes through the animation.
    const double frames = static_cast<double>(frames_.at(gait).right.size());
    const double length = std::clamp(frames * playPeriod(gait) * 2, 1.5, 4.0);
    mode_ = Mode{Mode::Act{gait, now + length}};
}

void CursorBuddy::showButterfly(std::optional<desktop::Point> point, double t) {
    if (!point) {
        surface_->hideButterfly();
        return;
    }
    const desktop::Size size{5 * pixelSize_, 4 * pixelSize_};
    const desktop::Rect frame{point->x - size.width / 2, point->y - size.height / 2, size.width, size.height};
    // The wings beat every 0.12 s; with reduced motion they stay spread.
    const auto beat = still_ ? 0 : static_cast<std::size_t>(std::max(std::floor(t / 0.12), 0.0)) % 2;
    const auto& wings = PixelPicture::wings();
    surface_->showButterfly(frame, beat < wings.size() ? &wings[beat] : nullptr);
}

void CursorBuddy::endStory() {
    surface_->hideButterfly();
    if (mode_.is<Mode::Story>()) mode_ = Mode{};
}

void CursorBuddy::showProp(const tessel::RGBAImage* picture, const desktop::Rect& rect, double angle, double alpha,
                           bool smooth) {
    propped_ = true;
    // Room around the picture so that it may turn without being cut.
    const double pad = std::ceil(rect.width * 0.25);
    const desktop::Rect panel{rect.x - pad, rect.y - pad, rect.width + 2 * pad, rect.height + 2 * pad};
    surface_->showProp(picture, panel, {pad, pad, rect.width, rect.height}, angle, alpha, smooth);
}

void CursorBuddy::hearts() { mark("♥", MarkColor::pink); }

SpriteImagePtr CursorBuddy::mirrored(const SpriteImagePtr& image) { return PixelPicture::mirrored(image); }

}  // namespace kettlemoor
