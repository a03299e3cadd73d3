/*
 * Moves the buddy on by one tick in its current mode. stepMode() picks the step for mode_; the
 * step updates position_, fills in Draw for this frame, and writes the next mode when its own is
 * over, so a new mode is first stepped on a later tick. Steps that end in the default mode also
 * set parked_: mostly true when the scene ran to its end, and false when the pointer or a lost
 * window cut it short.
 */
#include <algorithm>
#include <cmath>

#include "Kettlemoor/App/Buddy/BuddyMath.hpp"
#include "Kettlemoor/App/Buddy/CursorBuddy.hpp"
#include "Kettlemoor/App/Buddy/MacReactions.hpp"

namespace kettlemoor {

void CursorBuddy::stepMode(const TickInput& in, Draw& draw) {
    // Steps take their payload by value: they may replace the mode they run in.
    std::visit(
        [&](const auto& m) {
            using M = std::decay_t<decltype(m)>;
            // A new mode type needs its own branch: the chain has no final else, so a type without
            // one would compile and do nothing.
            if constexpr (std::is_same_v<M, Mode::Follow>) stepFollow(in, draw);
            else if constexpr (std::is_same_v<M, Mode::Act>) stepAct(M(m), in, draw);
            else if constexpr (std::is_same_v<M, Mode::Hang>) stepHang(M(m), in, draw);
            else if constexpr (std::is_same_v<M, Mode::Drop>) stepDrop(M(m), in, draw);
            else if constexpr (std::is_same_v<M, Mode::Perch>) stepPerch(M(m), in, draw);
            else if constexpr (std::is_same_v<M, Mode::Story>) stepStory(M(m), in, draw);
            else if constexpr (std::is_same_v<M, Mode::Fly>) stepFly(M(m), in, draw);
            else if constexpr (std::is_same_v<M, Mode::React>) stepReact(M(m), in, draw);
            else if constexpr (std::is_same_v<M, Mode::Toy>) stepToy(M(m), in, draw);
            else if constexpr (std::is_same_v<M, Mode::Deliver>) stepDeliver(M(m), in, draw);
            else if constexpr (std::is_same_v<M, Mode::Kick>) stepKick(M(m), in, draw);
            else if constexpr (std::is_same_v<M, Mode::Push>) stepPush(M(m), in, draw);
            else if constexpr (std::is_same_v<M, Mode::Sponsor>) stepSponsor(M(m), in, draw);
            else if constexpr (std::is_same_v<M, Mode::Type>) stepType(M(m), in, draw);
        },
        mode_.value);
}

void CursorBuddy::stepAct(const Mode::Act& act, const TickInput& in, Draw& draw) {
    // Only the drawn place is clamped; position_ keeps its value.
    draw.origin = BuddyMath::clamp(position_, in.box, in.area);
    draw.gait = act.gait;
    if (in.now >= act.until) {
        mode_ = Mode{};
        parked_ = true;
    }
}

// Takes the hang by value, moves its dangle on and stores it back at the end, unless the cling is
// over.
void CursorBuddy::stepHang(Mode::Hang hang, const TickInput& in, Draw& draw) {
    Dangle& dangle = hang.dangle;
    dangle.anchor = in.pointer;
    desktop::Point body;
    if (in.still) {
        body = dangle.equilibrium();
    } else {
        dangle.step(in.dt);
        body = dangle.position;
        // The width shrinks as the height grows, so the area stays the same: a stretch of 1.25
        // gives a width factor of 0.8.
        const double sy = std::clamp(dangle.stretch(), 0.85, 1.25);
        draw.turn = {dangle.angle(), 1 / sy, sy};
        draw.pivot = 1;
        // The gap between -0.5 and 0.5 keeps the buddy from flipping from side to side while it
        // hangs almost still.
        if (dangle.velocity.x < -0.5) {
            facingLeft_ = true;
        } else if (dangle.velocity.x > 0.5) {
            facingLeft_ = false;
        }
    }
    // The dangling point is the sprite's top centre, while position_ is its lower left corner.
    position_ = {body.x - in.box.width / 2, body.y - in.box.height};
    // A buddy clinging to the pointer as it goes into the program's own window, or swinging
    // below it onto one, would hang over the buttons aimed at, and take their clicks.
    const desktop::Rect spot{position_.x, position_.y, in.box.width, in.box.height};
    const bool onWindow = std::any_of(in.owns.begin(), in.owns.end(),
                                      [&spot](const desktop::Rect& w) { return BuddyMath::overlaps(spot, w); });
    // Only a cling can end here. A buddy held by hand stays until the release or the menu ends the
    // drag in handle().
    if (!hang.byHand && (in.now >= hang.until || motion_.speed > 3500 || in.own || onWindow)) {
        // Shaken off or let go: it runs back to its place, from beside the window it would have
        // hung over.
        mode_ = Mode{};
        parked_ = false;
        running_ = true;
        position_ = BuddyMath::clearOf(position_, in.box, in.owns, in.area);
    } else {
        mode_ = Mode{hang};
    }
    draw.origin = position_;
    draw.moving = true;
    draw.animating = true;
}

// Falls with an acceleration of 2400: from rest, a step of 1/30 s gives a speed of -80 and a fall
// of about 2.7.
void CursorBuddy::stepDrop(const Mode::Drop& drop, const TickInput& in, Draw& draw) {
    const double vy = drop.vy - 2400 * in.dt;
    position_.y += vy * in.dt;
    const double floor = std::max(drop.land, in.area.minY());
    if (in.still || position_.y <= floor) {
        position_.y = floor;
        landed_ = in.now;
        mode_ = Mode{};
        parked_ = true;
        // Set by stepPerch when its window moved or closed. It is cleared whether or not a new
        // perch is found, so there is one try for each fall.
        if (reperch_) {
            if (const auto window = env_.frontWindow()) {
                if (BuddyMath::perch(*window, position_.x, in.box, in.area)) mode_ = Mode{Mode::Perch{*window, in.now}};
            }
        }
        reperch_ = false;
    } else {
        mode_ = Mode{Mode::Drop{vy, drop.land}};
    }
    draw.origin = BuddyMath::clamp(position_, in.box, in.area);
    draw.animating = true;
}

void CursorBuddy::stepPerch(const Mode::Perch& perch, const TickInput& in, Draw& draw) {
    draw.origin = position_;
    draw.gait = BuddyGait::stand;
    if (!in.play || in.pointerMoved) {
        mode_ = Mode{};
        parked_ = false;
        // Keeps idleLife from sending the buddy straight back up once the pointer rests again.
        perchAfter_ = in.now + 60;
        return;
    }
    // Returns before the window check, so the window is not looked up while the buddy sleeps. The
    // check is then overdue and runs on waking.
    if (idleSeconds(in.now) >= 90) {
        draw.gait = BuddyGait::sleep;
        return;
    }
    if (in.now - perch.checked >= 5) {
        const auto window = env_.frontWindow();
        // Aims two heights down: from 600 with a height of 50 the fall ends at 500, or at the
        // bottom of the area if that is higher.
        if (!window || *window != perch.window) {
            // The window moved or closed: fall, and look for a window again on landing.
            mode_ = Mode{Mode::Drop{0, position_.y - 2 * in.box.height}};
            reperch_ = true;
            return;
        }
        mode_ = Mode{Mode::Perch{perch.window, in.now}};
    }
    const auto spot = BuddyMath::perch(perch.window, position_.x, in.box, in.area);
    if (!spot) {
        mode_ = Mode{};
        parked_ = false;
        return;
    }
    // Over 140 away it runs at 900, nearer it walks at 260.
    const bool far = desktop::distance(*spot, position_) > 140;
    const bool moved = travel(*spot, far ? 900 : 260, in.dt, true);
    draw.moving = moved;
    draw.gait = moved && far ? BuddyGait::run : BuddyGait::walk;
    // Sitting on the window it paces slowly in place.
    draw.walkPeriod = moved ? 0.12 : 0.25;
    draw.origin = position_;
}

void CursorBuddy::stepStory(const Mode::Story& story, const TickInput& in, Draw& draw) {
    draw.origin = position_;
    draw.gait = BuddyGait::stand;
    if (!in.play || in.pointerMoved) {
        // Resetting the mode alone would leave the butterfly on screen.
        endStory();
        parked_ = false;
        return;
    }
    const double t = in.now - story.start;
    const auto b = story.story.butterfly(t);
    double lift = 0;
    switch (ButterflyStory::phase(t)) {
        case ButterflyStory::Phase::arrive:
        case ButterflyStory::Phase::flyOff:
            if (b) face(position_.x + in.box.width / 2, b->x);
            break;
        case ButterflyStory::Phase::glide:
            if (b) {
                draw.moving = travel({b->x - in.box.width / 2, position_.y}, 416, in.dt, true);
                draw.gait = BuddyGait::run;
            }
            break;
        case ButterflyStory::Phase::hover: {
            draw.gait = has(BuddyGait::special) ? BuddyGait::special : BuddyGait::run;
            // A leap as a parabola: k goes from 0 at 4.5 s to 1 at 4.95 s, with no lift at either
            // end and 0.8 of the height halfway, which is 40 for a height of 50.
            const double k = (t - 4.5) / 0.45;
            lift = 0.8 * in.box.height * 4 * k * (1 - k);
            break;
        }
        case ButterflyStory::Phase::away: draw.gait = BuddyGait::sulk; break;
        case ButterflyStory::Phase::ended:
            endStory();
            parked_ = true;
            break;
    }
    position_ = BuddyMath::clamp(position_, in.box, in.area);
    // The lift goes only into the drawing, so position_ stays on the ground and the leap needs no
    // landing.
    draw.origin = {position_.x, position_.y + lift};
    showButterfly(b, t);
    draw.animating = true;
}

void CursorBuddy::stepFly(Mode::Fly fly, const TickInput& in, Draw& draw) {
    Fling& fling = fly.fling;
    fling.step(in.dt);
    // The flight tracks the bottom centre of the sprite, as set up in fling().
    position_ = {fling.position.x - in.box.width / 2, fling.position.y};
    if (fling.velocity.x < -0.5) {
        facingLeft_ = true;
    } else if (fling.velocity.x > 0.5) {
        facingLeft_ = false;
    }
    if (!in.still) {
        draw.turn.angle = -fling.spin;
        draw.pivot = 0.5;
    }
    // Either land() sets the next mode or the flight is stored back. Doing both would overwrite
    // the mode that land() chose.
    if (fling.isSettled()) {
        land(fling, in.now);
    } else {
        mode_ = Mode{fly};
    }
    draw.gait = BuddyGait::run;
    draw.origin = position_;
    draw.moving = true;
    draw.animating = true;
}

void CursorBuddy::stepReact(const Mode::React& react, const TickInput& in, Draw& draw) {
    BuddyGait g = gait(react.reaction);
    // Not every character has every gait: a missing special falls back to eat, and anything else,
    // or a missing eat, to walk.
    if (!has(g)) g = g == BuddyGait::special && has(BuddyGait::eat) ? BuddyGait::eat : BuddyGait::walk;
    draw.gait = g;
    const double t = in.now - react.start;
    const ReactionPose p = pose(react.reaction, t, in.still);
    const double rise = std::max(0.0, p.lift * in.box.height);
    const desktop::Point at = BuddyMath::clamp(position_, in.box, in.area);
    draw.origin = {at.x, at.y + rise};
    // The origin already includes the rise. It is passed on as well so that the spot on the ground
    // can still be worked out.
    draw.rise = rise;
    draw.turn = {p.angle, p.sx, p.sy};
    // Spins turn about the middle of the sprite, other poses about its feet.
    draw.pivot = spins(react.reaction) ? 0.5 : 0;
    draw.animating = true;
    if (t >= duration(react.reaction)) {
        mode_ = Mode{};
        parked_ = true;
    }
}

void CursorBuddy::stepSponsor(const Mode::Sponsor& sponsor, const TickInput& in, Draw& draw) {
    draw.origin = BuddyMath::clamp(position_, in.box, in.area);
    draw.gait = BuddyGait::stand;
    // Sways for the first 0.6 s of every 6 s: at 12.3 s the remainder is 0.3, so it moves, and at
    // 13 s it stands. This step never ends the mode.
    if (!in.still && std::fmod(in.now - sponsor.since, 6) < 0.6) {
        draw.turn.angle = 0.05 * std::sin(9 * in.now);
        draw.animating = true;
    }
}

void CursorBuddy::stepType(const Mode::Type& type, const TickInput& in, Draw& draw) {
    desktop::Rect area = in.area;
    for (const auto& screen : env_.screens().screens()) {
        if (BuddyMath::overlaps(screen.frame, type.note)) {
            area = screen.visibleFrame;
            break;
        }
    }
    // Handles both ways of the trip: to the note first, then home once back is set.
    const desktop::Point target = type.back ? type.home : BuddyMath::typingSpot(type.note, in.box, area);
    const bool moved = travel(target, 520, in.dt, true);
    draw.origin = position_;
    draw.animating = true;
    if (moved) {
        draw.gait = BuddyGait::run;
        draw.moving = true;
        return;
    }
    if (type.back) {
        mode_ = Mode{};
        parked_ = true;
        draw.gait = BuddyGait::stand;
        return;
    }
    facingLeft_ = position_.x + in.box.width / 2 > type.note.midX();
    draw.gait = has(BuddyGait::special) ? BuddyGait::special : BuddyGait::run;
    draw.keyDriven = true;
    // 1.5 s after the last key the same mode goes on with back set, and the next step heads home.
    if (in.now - type.lastKey >= 1.5) mode_ = Mode{Mode::Type{type.note, type.home, type.lastKey, true}};
}

void CursorBuddy::stepToy(const Mode::Toy& toy, const TickInput& in, Draw& draw) {
    draw.origin = position_;
    draw.gait = BuddyGait::stand;
    const auto frame = env_.toyFrame(toy.id);
    if (!in.play || in.pointerMoved || !frame) {
        mode_ = Mode{};
        parked_ = false;
        return;
    }
    const double w = in.box.width;
    // Worked out from the toy's current frame on each step, so the buddy follows a toy that is
    // moved while it walks there.
    const desktop::Point spot = env_.toySpot(toy.kind, *frame, w, position_.x + w / 2);
    // An empty since means the buddy is still on its way; the time set on arrival starts the 30 s
    // of play.
    if (!toy.since) {
        const bool moved = travel({spot.x - w / 2, spot.y}, 260, in.dt, true);
        draw.origin = position_;
        draw.moving = moved;
        draw.animating = true;
        draw.gait = moved ? BuddyGait::walk : BuddyGait::stand;
        if (!moved) {
            toyBeat_ = 0;
            env_.toyPlayed(toy.id, facingLeft_ ? -1 : 1);
            mode_ = Mode{Mode::Toy{toy.id, toy.kind, in.now}};
        }
        return;
    }
    const bool resting = toy.kind == ToyKind::cushion || toy.kind == ToyKind::cloud;
    draw.gait = resting ? BuddyGait::sleep : has(BuddyGait::special) ? BuddyGait::special : BuddyGait::run;
    draw.animating = !resting;
    if (in.now - *toy.since >= 30) {
        mode_ = Mode{};
        parked_ = true;
    }
}

void CursorBuddy::stepDeliver(const Mode::Deliver& deliver, const TickInput& in, Draw& draw) {
    const double w = in.box.width, h = in.box.height;
    // The carried picture is 0.6 of the buddy's height, within 16 to 32: a height of 50 gives 30.
    const double side = std::clamp(0.6 * h, 16.0, 32.0);
    draw.animating = true;
    if (!deliver.dropped) {
        const bool moved = travel({deliver.to.x - w / 2, deliver.to.y}, 520, in.dt, true);
        draw.origin = position_;
        draw.moving = moved;
        draw.gait = moved ? BuddyGait::run : BuddyGait::stand;
        const desktop::Rect above{position_.x + w / 2 - side / 2, position_.y + h + 1, side, side};
        showProp(carried_ ? &*carried_ : nullptr, above, 0, 1, smooth_);
        if (!moved) mode_ = Mode{Mode::Deliver{deliver.to, in.now}};
        return;
    }
    draw.origin = position_;
    draw.gait = BuddyGait::stand;
    // The picture sinks and fades over 0.5 s: after 0.25 s it is halfway down and half
    // transparent. carried_ is released only when this ends, as each step draws it.
    const double u = (in.now - *deliver.dropped) / 0.5;
    if (u >= 1) {
        carried_.reset();
        hearts();
        mode_ = Mode{};
        parked_ = false;
        return;
    }
    const double y = position_.y + (h + 1) * (1 - u);
    showProp(carried_ ? &*carried_ : nullptr, {position_.x + w / 2 - side / 2, y, side, side}, 0, 1 - u, smooth_);
}

void CursorBuddy::stepKick(const Mode::Kick& kick, const TickInput& in, Draw& draw) {
    const double t = in.now - kick.start;
    const double side = std::max(pixelSize_, 1.5) * 7 * 1.4;
    const auto& bundle = PixelPicture::bundle();
    const tessel::RGBAImage* picture = bundle ? &*bundle : nullptr;
    draw.origin = BuddyMath::clamp(position_, in.box, in.area);
    draw.animating = true;
    if (t < 0.35) {
        draw.gait = BuddyGait::stand;
        if (!in.still) draw.turn.angle = 0.12 * kick.dir;
        showProp(picture, {kick.from.x - side / 2, kick.from.y, side, side}, 0, 1, false);
    } else {
        draw.gait = has(BuddyGait::special) ? BuddyGait::special : BuddyGait::run;
        if (!in.still) draw.turn.angle = -0.18 * kick.dir * std::max(0.0, 1 - (t - 0.35) / 0.3);
        const double u = std::min(t - 0.35, 1.2);
        // An arc that peaks about 136 above the start after 0.39 s. At the limit of 1.2 s it is
        // 1800 to the side and 456 below.
        const desktop::Point p{kick.from.x + 1500 * kick.dir * u, kick.from.y + 700 * u - 900 * u * u};
        showProp(picture, {p.x - side / 2, p.y, side, side}, -9 * kick.dir * u, 1, false);
    }
    // 1.55 s is the 0.35 s wind-up plus the 1.2 s of flight. In still mode the flight is cut as
    // soon as it begins.
    if (t >= 1.55 || (in.still && t >= 0.35)) cheer(in.now + 1.2);
}

void CursorBuddy::stepPush(const Mode::Push& push, const TickInput& in, Draw& draw) {
    draw.origin = BuddyMath::clamp(position_, in.box, in.area);
    draw.gait = BuddyGait::stand;
    if (in.pointerMoved || !MacReactions::shared().busy) {
        mode_ = Mode{};
        parked_ = false;
        return;
    }
    if (idleSeconds(in.now) >= 90) {
        draw.gait = BuddyGait::sleep;
        return;
    }
    std::optional<desktop::Rect> window = push.window;
    if (in.now - push.checked >= 5) {
        window = env_.frontWindow();
        // Stored even when no window was found, so the next lookup waits 5 s again and the buddy
        // stands meanwhile.
        mode_ = Mode{Mode::Push{window, in.now}};
    }
    const auto spot = window ? MacPush::spot(*window, in.box, in.area) : std::nullopt;
    if (!spot) return;
    const bool moved = travel(spot->origin, 520, in.dt, true);
    draw.origin = position_;
    draw.animating = true;
    if (moved) {
        draw.moving = true;
        draw.gait = BuddyGait::run;
        return;
    }
    draw.gait = BuddyGait::walk;
    facingLeft_ = spot->dir < 0;
    // Leans the way it pushes, against the sign of dir, as the kick does in stepKick.
    if (!in.still) draw.turn.angle = -0.12 * spot->dir;
    // Limits the drops to one every 1.6 s, as this line is reached on every tick of pushing.
    if (in.now >= sweatAt_) {
        sweatAt_ = in.now + 1.6;
        mark("💦", MarkColor::blue);
    }
}

}  // namespace kettlemoor
