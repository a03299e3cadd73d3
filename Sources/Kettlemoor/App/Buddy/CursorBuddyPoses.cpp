/*
 * Poses the buddy on demand, without waiting for a tick, and returns the view that shows it.
 * BuddyPoses works out the turn, pivot and gait, layout() places the result far off screen, and
 * the surface then gets the matching frames. The reaction overload first runs the swing overload,
 * so it starts from a stopped timer and a plain stance.
 */
#include "Kettlemoor/App/BuddyFrames/BuddyPoses.hpp"
#include "Kettlemoor/App/Buddy/CursorBuddy.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"

namespace kettlemoor {

namespace {
// Far off every screen, where the tick's layout can run without the pose being seen.
constexpr desktop::Point kOffScreen{-4000, -4000};
}  // namespace

QWidget* CursorBuddy::qaPose(double k, bool dizzy, bool windup, std::optional<double> fly) {
    refresh();
    // Cancelled after refresh(), so that no tick still due can replace the pose.
    timer_.cancel();
    interval_ = 0;

    const auto pose = BuddyPoses::swing(k, dizzy, windup, fly, BuddyPoses::growth(settings_.buddyBoost.get()),
                                        [this](BuddyGait gait) { return has(gait); });
    scale_ = pose.scale;
    facingLeft_ = false;
    const desktop::Size box{size_.width * scale_, size_.height * scale_};
    layout(kOffScreen, box, Turn{pose.angle, pose.sx, pose.sy}, pose.pivot, pose.lines, 0);
    // A gait without frames gives an empty list; at() would throw for it.
    showing_ = has(*pose.gait) ? frames_.at(*pose.gait).right : SpriteFrames{};
    surface_->setFrames(showing_, smooth_);
    return surface_->view();
}

QWidget* CursorBuddy::qaPose(Reaction reaction, double t) {
    qaPose(0, false, false, std::nullopt);
    surface_->clearMarks();

    const auto pose = BuddyPoses::reaction(reaction, t, size_.height, [this](BuddyGait gait) { return has(gait); });
    layout(kOffScreen, size_, Turn{pose.angle, pose.sx, pose.sy}, pose.pivot, 0, pose.rise);
    // A reaction pose may carry no gait, and then no frame is shown.
    showing_.clear();
    if (pose.gait) {
        const auto& frames = frames_.at(*pose.gait);
        showing_ = pose.facingLeft ? frames.left : frames.right;
    }
    surface_->setFrames(showing_, smooth_);
    if (const auto m = kettlemoor::mark(reaction)) mark(m->text, m->color);
    return surface_->view();
}

void CursorBuddy::qaClearMarks() { surface_->clearMarks(); }

}  // namespace kettlemoor
