/*
 * Runs the buddy's frame: it reads the pointer, eases the scale, lets the current mode move the
 * buddy, then picks the picture and lays it out. The modes write their wishes into a Draw, which
 * tick() adjusts for a press or a landing before it is shown. stepFollow() is the mode that trails
 * the pointer, and it hands over to others once the pointer rests. At the end tick() schedules the
 * next run, sooner while something moves.
 */
#include <algorithm>
#include <cmath>

#include "Desktop/X11.hpp"
#include "Kettlemoor/App/Buddy/BuddyMath.hpp"
#include "Kettlemoor/App/Buddy/CursorBuddy.hpp"
#include "Kettlemoor/App/Buddy/MacReactions.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"

namespace kettlemoor {

namespace {

constexpr double fastInterval = 1.0 / 30;
constexpr double leanAngle = 0.2094395102;  // 12 degrees

// Eases from 0 to 1 with a flat start and end; callers clamp k to that range first.
double smoothstep(double k) { return k * k * (3 - 2 * k); }

}  // namespace

// The visible frame of the screen that holds the pointer. Between screens it falls back to the
// first one, and with no screens to an empty rectangle.
desktop::Rect CursorBuddy::screenArea(desktop::Point pointer) const {
    const auto& screens = env_.screens().screens();
    for (const auto& screen : screens) {
        if (screen.frame.contains(pointer)) return screen.visibleFrame;
    }
    return screens.empty() ? desktop::Rect{} : screens.front().visibleFrame;
}

void CursorBuddy::tick() {
    if (env_.menuOpen()) return;
    // The frame's requests (the pointer question, the clicks, the move and the picture) leave in
    // one write: each write wakes the server and the compositor.
    const desktop::x11::Batch oneWrite;

    const double now = env_.uptime();
    const double raw = now - lastTick_;
    // Movement takes at most 0.1 s of a late tick, so the buddy doesn't leap. The frame clock
    // takes up to 1 s, because a resting buddy ticks only every half second and would need five
    // ticks per frame under the tighter limit.
    const double dt = std::clamp(raw, 0.0, 0.1);
    const double frameTime = std::clamp(raw, 0.0, 1.0);
    lastTick_ = now;
    propped_ = false;

    const desktop::Point pointer = env_.tickPointer();
    motion_.feed(pointer, now);
    const bool pointerMoved = pointer != lastCursor_;
    if (pointerMoved) {
        lastCursor_ = pointer;
        stillSince_ = now;
        stirred();
    }

    // Clicks are handled before the modes are read below, so a gesture that changes mode_ takes
    // effect in this tick.
    for (const auto& gesture : clicks_.poll(now)) handle(gesture);

    const bool play = settings_.buddyPlay.get();
    const BuddyBoost boost = settings_.buddyBoost.get();
    const double largest = still_ ? 1 : maxScale(boost);
    const bool busy = mode_.is<Mode::Hang>() || mode_.is<Mode::Fly>() || mode_.is<Mode::Deliver>() ||
                      mode_.is<Mode::Kick>() || mode_.is<Mode::Push>() || mode_.is<Mode::Sponsor>() ||
                      mode_.is<Mode::Type>();

    if (pressAt_ && !env_.leftButtonHeld()) pressAt_.reset();

    // Pointer speed counts from 500 and is full at 2500. At 1500, s is 0.5 and the eased value is
    // also 0.5, so with a largest scale of 3 the target is 2.
    const double s = std::clamp((motion_.speed - 500) / 2000, 0.0, 1.0);
    const double target = busy ? 1 : 1 + (largest - 1) * smoothstep(s);
    const double tau = target > scale_ ? 0.06 : 0.075;
    // The exponential step closes the same share of the gap over a given time whatever the tick
    // rate. At 1/30 s it covers about 43% when growing and 36% when shrinking.
    scale_ += (target - scale_) * (1 - std::exp(-dt / tau));
    // The easing never quite arrives, and a scale other than 1 would keep the fast tick going
    // below.
    if (std::abs(scale_ - 1) < 0.005) scale_ = 1;
    // How far the scale is between 1 and its largest, as 0 to 1. The check avoids dividing by zero
    // when no growth is allowed.
    const double grow = largest > 1 ? std::clamp((scale_ - 1) / (largest - 1), 0.0, 1.0) : 0.0;
    const desktop::Size box{size_.width * scale_, size_.height * scale_};

    const desktop::Rect area = screenArea(pointer);
    // The screen widened by one box and 14 on each side. With a box 100 wide on a screen from 0 to
    // 1920, x may run from -114 to 2034 before the buddy is pulled back.
    const desktop::Rect roam{area.x - (box.width + 14), area.y - (box.height + 14), area.width + 2 * (box.width + 14),
                             area.height + 2 * (box.height + 14)};
    const bool guarded = !(mode_.is<Mode::Fly>() || mode_.is<Mode::Deliver>() || mode_.is<Mode::Kick>() ||
                           mode_.is<Mode::Type>());
    if (guarded && !roam.contains(position_)) position_ = BuddyMath::clamp(position_, box, area);

    // The reset drops the shaking just answered, and dizzyAfter_ blocks another spell for 30
    // seconds.
    if (motion_.isShaking() && boost != BuddyBoost::off && now >= dizzyAfter_ && mode_.is<Mode::Follow>()) {
        dizzyAfter_ = now + 30;
        motion_.reset();
        mode_ = Mode{Mode::Act{BuddyGait::dizzy, now + 2.5}};
        sayDizzy();
    }

    std::vector<desktop::Rect> owns = env_.ownWindows ? env_.ownWindows() : std::vector<desktop::Rect>{};
    const TickInput in{now,  dt,     pointer, pointerMoved, play, box, area, still_,
                       grow, env_.ownWindowAt(pointer), std::move(owns)};
    // Runs before stepMode(), so a mode given up for a window gets no step in this tick.
    leaveOwnWindow(in);
    Draw draw;
    draw.origin = position_;
    stepMode(in, draw);

    const bool calmMode = mode_.is<Mode::Act>() || mode_.is<Mode::React>() || mode_.is<Mode::Follow>();
    if (pressAt_ && !still_ && calmMode) {
        // The squash waits 0.12 s, so a short click doesn't show it, and is full 0.5 s after the
        // press. At 0.31 s, e is 0.5, giving a width of 1.09 and a height of 0.89.
        const double e = smoothstep(std::clamp((now - *pressAt_ - 0.12) / 0.38, 0.0, 1.0));
        draw.turn = {0, 1 + 0.18 * e, 1 - 0.22 * e};
        // A shiver once the squash shows.
        if (draw.turn.sx > 1.01) draw.origin.x += (draw.turn.sx - 1) * std::sin(70 * now) * 5;
        parked_ = true;
        draw.animating = true;
    }

    const double sinceLanding = now - landed_;
    if (sinceLanding < 0.25 && (mode_.is<Mode::Follow>() || mode_.is<Mode::Act>()) && !pressAt_ && !still_) {
        // q falls from 1 to 0 over the quarter second. Halfway, at 0.125 s, the buddy is 1.125
        // wide and 0.85 high.
        const double q = 1 - 4 * sinceLanding;
        draw.turn = {0, 1 + 0.25 * q, 1 - 0.3 * q};
        draw.animating = true;
    }

    // The frame shown now, then the clicks over it as it is drawn, turned and lifted, before the
    // picture, which takes their place to the screen with its own.
    static const SpriteFrames none;
    auto found = frames_.find(draw.gait);
    // A gait without frames borrows those of walk; without these too, the empty list is shown.
    if (found == frames_.end()) found = frames_.find(BuddyGait::walk);
    const SpriteFrames& list = found == frames_.end() ? none : facingLeft_ ? found->second.left : found->second.right;
    // A turn to the other side counts as a new list as well, so it starts again at frame 0.
    if (list != showing_) {
        showing_ = list;
        surface_->setFrames(showing_, smooth_);
        frame_ = 0;
        frameClock_ = 0;
    }

    const double period = framePeriod(draw.gait, draw, grow);
    // The cap lets a long pause advance the picture by one frame at most, not by a burst.
    frameClock_ = std::min(frameClock_ + frameTime, period);
    if (draw.keyDriven) {
        // Here the frame follows the count of keys and not the clock, so the picture stands still
        // between keys.
        if (frame_ != keys_ && !still_) {
            frame_ = keys_;
            surface_->showFrame(frame_);
        }
    } else if (frameClock_ >= period) {
        frameClock_ -= period;
        if (!still_) surface_->showFrame(++frame_);
    }

    takeClicks(draw.origin, box, draw.rise, draw.turn, draw.pivot);

    const double lines = draw.moving && !busy ? grow : 0;
    deskShown_ = draw.gait == BuddyGait::study;
    layout(draw.origin, box, draw.turn, draw.pivot, lines, draw.rise);

    // A prop stays up only if propped_ was set again during this tick, as it is cleared at the
    // start.
    if (!propped_ && surface_->propVisible()) surface_->hideProp();

    // A resting buddy wakes just once per frame. Any movement, easing scale or click awaiting its
    // time needs the quick rate.
    const bool fast = draw.moving || draw.animating || pointerMoved || clicks_.pollAt().has_value() || scale_ != 1;
    schedule(fast ? fastInterval : period);
}

// Seconds per frame. Growth shortens the moving gaits: at full grow the speed-up is 1.8, so run
// goes from 0.07 to about 0.039.
double CursorBuddy::framePeriod(BuddyGait gait, const Draw& draw, double grow) const {
    const double speedUp = 1 + 0.8 * grow;
    switch (gait) {
        case BuddyGait::walk: return draw.walkPeriod / speedUp;
        case BuddyGait::run: return 0.07 / speedUp;
        case BuddyGait::sleep:
        case BuddyGait::stand:
        case BuddyGait::study: return 0.5;
        case BuddyGait::eat: return 0.22;
        case BuddyGait::special: return draw.moving ? 0.12 / speedUp : 0.12;
        case BuddyGait::dizzy: return 0.12;
        case BuddyGait::sulk: return 0.38;
    }
    return 0.5;
}

void CursorBuddy::leaveOwnWindow(const TickInput& in) {
    const desktop::Rect spot{position_.x, position_.y, in.box.width, in.box.height};
    const auto covers = [&spot](const desktop::Rect& window) { return BuddyMath::overlaps(spot, window); };
    // in.own is the window found under the pointer and in.owns the program's list, so touching
    // either is enough.
    if (!(in.own && covers(*in.own)) && std::none_of(in.owns.begin(), in.owns.end(), covers)) return;
    // What it does at rest gives way to the window, as it does to a move of the pointer; what the
    // user set it to (carried, thrown, an errand) goes on.
    if (mode_.is<Mode::Story>()) endStory();
    if (mode_.is<Mode::Act>() || mode_.is<Mode::React>() || mode_.is<Mode::Perch>() || mode_.is<Mode::Toy>() ||
        mode_.is<Mode::Push>()) {
        mode_ = Mode{};
    }
    // Unparking makes stepFollow() set off at once; a parked buddy would stay until the pointer
    // was far enough away.
    if (mode_.is<Mode::Follow>()) parked_ = false;
}

// Heads for a spot 14 to the right of the pointer, with its feet 14 above it, or beside the
// program's window when the pointer is inside one. While moving it returns early, so the resting
// gaits and idle life below are for a buddy that stands.
void CursorBuddy::stepFollow(const TickInput& in, Draw& draw) {
    const double w = in.box.width, h = in.box.height;
    // Inside the program's own window the buddy waits at its edge and covers nothing of it.
    const auto& own = in.own;
    const bool inOwnWindow = own.has_value();
    // Nor does it stand on any other window of the program, the one behind a dialog included.
    const desktop::Point target = BuddyMath::clearOf(
        inOwnWindow ? BuddyMath::besideWindow(in.pointer, in.box, *own, in.area)
                    : desktop::Point{in.pointer.x + 14, in.pointer.y - 14 - h},
        in.box, in.owns, in.area);
    const double dist = desktop::distance(target, position_);

    // A parked buddy ignores small moves. A 60 by 80 box has a diagonal of 100, so it leaves only
    // when the target is more than 128 away.
    if (parked_) parked_ = dist <= std::hypot(w, h) + 28;
    if (!parked_) {
        if (dist > 140) {
            running_ = true;
        } else {
            // A run once begun lasts until the buddy is within 1 of its target, so it doesn't drop
            // to a walk at 140. A trip that starts at 100 is walked.
            running_ = running_ && dist > 1;
        }
        // Its way goes round the program's windows, not over them.
        const desktop::Point way = BuddyMath::detour(position_, target, in.box, in.owns, in.area);
        draw.moving = travel(way, running_ ? 900 : 260, in.dt, true);
        // The exact comparison works because travel() sets the position to its goal on the last
        // step. It tests the target, not the way point, so reaching a corner of the detour doesn't
        // park the buddy.
        if (position_ == target) {
            parked_ = true;
            // Only a run can end in hanging, with a chance of 30%. The test must come before
            // running_ is cleared.
            if (running_ && in.play && !in.still && !inOwnWindow && in.now >= clingAfter_ && env_.random() < 0.3) {
                hang(false, in.pointer, in.now);
            }
            running_ = false;
        }
    }

    // Only the drawn spot is adjusted; position_ keeps the real course for the next tick.
    draw.origin = parked_ ? BuddyMath::clamp(position_, in.box, in.area)
                          : BuddyMath::place(position_, in.box, in.pointer, in.area, in.owns);

    if (draw.moving) {
        if (running_) {
            draw.gait = in.grow > 0.7 && has(BuddyGait::special) ? BuddyGait::special : BuddyGait::run;
        } else {
            draw.gait = BuddyGait::walk;
        }
        const double g = in.grow;
        if (g > 0) {
            // Leans and stretches in proportion to grow, with the sign of the angle following the
            // side it faces.
            draw.turn = {facingLeft_ ? leanAngle * g : -leanAngle * g, 1 + 0.15 * g, 1 - 0.1 * g};
        }
        return;
    }

    const double idle = idleSeconds(in.now);
    const auto battery = env_.battery();
    if (has(BuddyGait::eat) && battery && (battery->isCharging || battery->isPluggedIn)) {
        draw.gait = BuddyGait::eat;
    } else {
        draw.gait = idle < 90 ? BuddyGait::stand : BuddyGait::sleep;
    }
    // Studying comes last so that it wins over eating, standing and sleeping.
    if (env_.studying()) draw.gait = BuddyGait::study;

    if (!(parked_ && in.play && !in.still && idle < 90 && !pressAt_)) return;
    const double rest = in.now - stillSince_;
    // Pushing needs 5 seconds of rest and a busy machine; otherwise idle life may begin from 3
    // seconds.
    if (rest >= 5 && MacReactions::shared().busy) {
        mode_ = Mode{Mode::Push{env_.frontWindow(), in.now}};
    } else if (rest >= 3) {
        idleLife(in.now, in.box, in.area);
    }
}

// Moves position_ towards the target without passing it and tells whether it moved. At speed 900
// and 1/30 s the step is 30.
bool CursorBuddy::travel(desktop::Point target, double speed, double dt, bool faceCourse) {
    const desktop::Vector d = target - position_;
    const double dist = d.length();
    const double step = speed * dt;
    const desktop::Point old = position_;
    // The jump for a distance of 1 or less also keeps the division below from meeting a zero
    // length.
    const desktop::Point next = dist <= 1 || step >= dist ? target : position_ + d / dist * step;
    if (faceCourse) face(old.x, next.x);
    position_ = next;
    return next != old;
}

// Shifts of up to 0.5 leave the facing alone, so a nearly vertical course doesn't flicker between
// sides.
void CursorBuddy::face(double oldX, double newX) {
    if (newX < oldX - 0.5) {
        facingLeft_ = true;
    } else if (newX > oldX + 0.5) {
        facingLeft_ = false;
    }
}

}  // namespace kettlemoor
