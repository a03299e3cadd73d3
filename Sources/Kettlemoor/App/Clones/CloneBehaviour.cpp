/*
 * step() runs once per frame in a fixed order: games, each clone's flight or walk, pushing apart,
 * the pointer, and last the timer interval. Decisions made in think(), meet() and meetCursor()
 * mostly set targets and states on a CloneBody, which move() carries out over the following
 * frames; use() follows once a walk to a toy has ended. Clones, toys, marks and random numbers are
 * reached through world_. Fields such as think, hoverAfter and bumpAfter hold points in time on
 * the clock of Frame::now, not durations.
 */
#include "Kettlemoor/App/Clones/CloneBehaviour.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace kettlemoor {

namespace {

using State = MeadowWalk::State;

// Uses the ground line and leaves out the hop height, so distances to a clone don't change while
// it hops.
desktop::Point feet(const CloneBody& c) { return {c.walk.x, c.ground}; }

}  // namespace

// games_ is initialised from world_ in the class, so world_ has to stay declared before it.
CloneBehaviour::CloneBehaviour(CloneWorld world) : world_(std::move(world)) {}

// Looks the id up afresh on each call. State that outlives a frame, such as a leader or a delayed
// bounce, therefore keeps ids, and gets null here once the clone is gone.
CloneBody* CloneBehaviour::find(const std::string& id) const {
    for (CloneBody* c : world_.clones())
        if (c->id == id) return c;
    return nullptr;
}

std::optional<double> CloneBehaviour::step(const Frame& frame) {
    const double now = frame.now;
    // std::clamp would let NaN through and it would spread into the positions. The upper limit
    // keeps clones from leaping after a pause: a gap of 3 s moves them by 0.1 s only.
    const double dt = std::isnan(frame.dt) ? 0 : std::clamp(frame.dt, 0.0, 0.1);
    // since is the time of the last pointer movement, from which meetCursor() tells how long the
    // pointer has rested.
    if (frame.pointer != cursor_.p) cursor_ = {frame.pointer, now};

    const std::optional<desktop::Rect> panel = world_.panel();
    // The pointer comes in screen coordinates, while clones live in panel points.
    const desktop::Point p = panel ? frame.pointer - panel->origin() : desktop::Point{};
    const double height = panel ? panel->height : 0;
    CloneBody* over = panel && frame.over ? find(*frame.over) : nullptr;

    games_.games(now, dt);
    for (CloneBody* c : world_.clones()) {
        if (c->held || c->lent) continue;
        if (c->fling) {
            fly(*c, now, dt);
        } else {
            move(*c, now, dt);
        }
    }
    // Comes after all the moves, so that overlaps are judged on this frame's positions.
    separate(now);
    if (world_.social() && !games_.running() && panel) meetCursor(over, p, now, height);
    hover(over, now);

    bool busy = false;
    // Asked only now because separate(), meetCursor() and hover() may just have set a resting
    // clone in motion.
    for (const CloneBody* c : world_.clones()) busy = busy || (!c->lent && !c->settled());
    // Games end when the panel is hidden. running() is asked again below, so a game ended here no
    // longer counts as lively.
    if (!frame.visible && games_.running()) games_.endGames();
    const bool lively = busy || games_.running();
    if (games_.tagRound()) world_.placeItMark(games_.itMarkAt());
    return CloneRules::nextInterval({.motion = world_.motion(),
                                     .still = world_.still(),
                                     .lively = lively,
                                     .pressing = frame.pressing,
                                     .visible = frame.visible});
}

void CloneBehaviour::move(CloneBody& c, double now, double dt) {
    // Clearing an expired reaction first lets the clone think again in this same frame.
    if (c.react && now - c.react->start >= duration(c.react->r)) c.react.reset();
    // A clone serving as a car doesn't think or walk by itself; only a hop already begun is
    // carried on.
    if (games_.isCar(c.id)) {
        if (c.inAir()) c.walk.step(dt);
        return;
    }
    if (world_.lively() && !c.react && !games_.running()) think(c, now);
    c.walk.step(dt);
    // The ground line moves at the walking speed, separately from x, and waits during a hop. One
    // of the two can arrive before the other.
    if (c.ground != c.groundTarget && !c.inAir()) c.ground = CloneRules::towards(c.ground, c.groundTarget, c.walk.speed * dt);
    if (c.walk.state == State::walk) {
        // Between -1 and 1 the old direction stays, so a clone that has almost stopped doesn't
        // flicker from side to side.
        if (c.walk.vx < -1) c.facingLeft = true;
        if (c.walk.vx > 1) c.facingLeft = false;
        return;
    }
    // Arrival means that x has stopped and the ground line is reached. Sitting down or using a toy
    // before that would happen partway up or down.
    if (c.ground == c.groundTarget) {
        if (c.running || c.walk.speed != CloneRules::walkSpeed) {
            c.running = false;
            c.walk.speed = CloneRules::walkSpeed;
        }
        if (c.walk.state == State::idle && c.sitOnArrival) {
            c.sitOnArrival = false;
            c.walk.state = State::sit;
            c.sitUntil = now + within(6, 14);
        }
        if (c.toy && c.walk.state == State::idle) {
            // The toy is taken off the clone before use() runs, so a visit is tried once even when
            // use() returns early.
            const CloneBody::Toy toy = *std::exchange(c.toy, std::nullopt);
            use(c, toy, now);
        }
    }
    if (c.walk.state == State::sit && now >= c.sitUntil) {
        c.walk.state = State::idle;
        c.napping = false;
    }
}

void CloneBehaviour::fly(CloneBody& c, double now, double dt) {
    Fling& fling = *c.fling;
    fling.step(dt);
    c.walk.x = fling.position.x;
    // Moving the target along keeps the clone from walking back to its old ground line after
    // landing.
    c.ground = c.groundTarget = fling.position.y;
    if (fling.velocity.x < -1) c.facingLeft = true;
    if (fling.velocity.x > 1) c.facingLeft = false;
    if (!fling.isSettled()) return;
    // The landing is worked out before the reset, which destroys the object that fling refers to.
    const Reaction landed = CloneRules::landing(fling.bounces, fling.impact);
    c.fling.reset();
    c.stopWalk();
    react(c, landed, now);
    world_.save({&c});
}

void CloneBehaviour::think(CloneBody& c, double now) {
    if (now < c.think) return;
    // A napping clone is let through so that it can wake or show another mark; one that merely
    // sits waits for sitUntil in move().
    if (!c.idle() && !(c.walk.state == State::sit && c.napping)) return;
    const std::optional<desktop::Rect> panel = world_.panel();
    if (!panel) return;
    // Set only once a panel is known, so time without a panel doesn't use up a decision.
    c.think = now + within(3, 8);

    // Each turn, 3 to 8 s apart, has a one in five chance of waking the clone. Otherwise it sleeps
    // on, at the latest until sitUntil.
    if (c.napping) {
        if (world_.random() < 0.2) {
            c.napping = false;
            c.walk.state = State::idle;
        } else {
            world_.pop(c, "z", MarkColor::blue);
        }
        return;
    }

    const bool interacts = world_.switches().interacts;
    // Following is renewed with a chance of 0.6 per turn. When that fails, or the leader is gone,
    // the clone lets go and decides on something else in this same call.
    if (c.following) {
        const CloneBody* leader = find(*c.following);
        if (leader && interacts && world_.random() < 0.6) {
            c.walkTo(CloneRules::followX(c.walk.x, c.size.width, leader->walk.x, leader->size.width),
                     leader->groundTarget, CloneRules::walkSpeed);
            return;
        }
        c.following.reset();
    }

    if (interacts) {
        if (CloneBody* n = nearest(c)) {
            // r1 selects the kind of meeting. It is drawn whenever there is a neighbour, while the
            // 0.35 chance is drawn only for one within 160 points.
            const double r1 = world_.random();
            if (std::abs(n->walk.x - c.walk.x) <= 160 && world_.random() < 0.35) {
                meet(c, *n, CloneRules::meeting(r1), now);
                return;
            }
        }
    }

    // The same g opens the rug test and feeds choose(), so the rug is looked up only for a g below
    // 0.15.
    const double g = world_.random();
    const std::optional<desktop::Rect> onRug = g < 0.15 && interacts && world_.rugOn() ? rug(c.size) : std::nullopt;
    const desktop::Rect rugArea = onRug.value_or(desktop::Rect{});
    ToyPick toy;
    // Handed over as a function, so the search for a toy runs only if choose() calls it. It also
    // fills toy, which the toy case below depends on.
    const auto toyFound = [&] {
        if (!interacts) return false;
        const std::optional<ToyPick> found = world_.pickToy({c.walk.x + panel->minX(), c.ground + panel->minY()}, 400);
        if (found) toy = *found;
        return found.has_value();
    };
    const double W = panel->width, H = panel->height;
    // touched is refreshed by react() and by a hover greeting, so the third argument is true after
    // a minute without either.
    switch (CloneRules::choose(g, onRug.has_value(), now - c.touched >= 60, toyFound)) {
        case CloneRules::Choice::rug:
            c.walkTo(within(rugArea.minX(), rugArea.maxX()), within(rugArea.minY(), rugArea.maxY()),
                     CloneRules::walkSpeed);
            c.sitOnArrival = true;
            break;
        case CloneRules::Choice::toy: {
            // Toy spots are in screen coordinates: the panel origin is added to the clone's x
            // going in and subtracted from the result coming out.
            const desktop::Point spot = world_.toySpot(toy.kind, toy.frame, c.size.width, c.walk.x + panel->minX());
            c.walkTo(CloneRules::keepX(spot.x - panel->minX(), c.size.width, W),
                     CloneRules::keepGround(spot.y - panel->minY(), c.size.height, H), CloneRules::walkSpeed);
            c.toy = CloneBody::Toy{toy.id, toy.kind};
            break;
        }
        case CloneRules::Choice::wander: {
            const double x = c.walk.x + within(-220, 220);
            const double line = c.ground + within(-40, 40);
            c.walkTo(CloneRules::keepX(x, c.size.width, W), CloneRules::keepGround(line, c.size.height, H),
                     CloneRules::walkSpeed);
            break;
        }
        case CloneRules::Choice::sit:
            c.walk.state = State::sit;
            c.sitUntil = now + within(4, 9);
            break;
        case CloneRules::Choice::nap:
            c.walk.state = State::sit;
            c.napping = true;
            c.sitUntil = now + within(15, 40);
            world_.pop(c, "z", MarkColor::blue);
            break;
        case CloneRules::Choice::hop: c.hop(); break;
        case CloneRules::Choice::nothing: break;
    }
}

void CloneBehaviour::meet(CloneBody& a, CloneBody& b, CloneRules::Meeting action, double now) {
    // Puts off b's own next decision by 3 to 6 s, so that think() doesn't replace what the meeting
    // gives it to do.
    b.think = now + within(3, 6);
    const std::optional<desktop::Rect> panel = world_.panel();
    const double W = panel ? panel->width : 0;
    switch (action) {
        case CloneRules::Meeting::greet:
            a.facingLeft = a.walk.x > b.walk.x;
            b.facingLeft = !a.facingLeft;
            a.hop();
            b.hop();
            world_.pop(a, "♥", MarkColor::pink);
            world_.pop(b, "♥", MarkColor::pink);
            break;
        case CloneRules::Meeting::chase: {
            a.walkTo(b.walk.x, b.ground, CloneRules::runSpeed);
            // b flees to the side away from a: with a at 100 and b at 200 it heads for 320 to 460,
            // within the panel. a runs to where b stood. At equal x, b goes right.
            const double away = b.walk.x >= a.walk.x ? 1 : -1;
            b.walkTo(CloneRules::keepX(b.walk.x + away * within(120, 260), b.size.width, W), b.ground,
                     CloneRules::runSpeed);
            world_.pop(b, "!", MarkColor::orange);
            break;
        }
        case CloneRules::Meeting::follow:
            // This walk covers only the first stretch; think() renews it from the stored id on
            // later turns.
            a.following = b.id;
            a.walkTo(CloneRules::followX(a.walk.x, a.size.width, b.walk.x, b.size.width), b.groundTarget,
                     CloneRules::walkSpeed);
            break;
    }
}

CloneBody* CloneBehaviour::nearest(const CloneBody& clone) const {
    CloneBody* best = nullptr;
    for (CloneBody* c : world_.clones()) {
        // Only idle clones on about the same line count, their grounds less than this clone's
        // height apart. Among those the distance along x decides, and the earlier one wins a tie.
        if (c == &clone || !c->idle() || std::abs(c->ground - clone.ground) >= clone.size.height) continue;
        if (!best || std::abs(c->walk.x - clone.walk.x) < std::abs(best->walk.x - clone.walk.x)) best = c;
    }
    return best;
}

void CloneBehaviour::separate(double now) {
    const std::optional<desktop::Rect> panel = world_.panel();
    if (!world_.lively() || !panel) return;
    std::vector<CloneBody*> loose;
    std::vector<double> grounds, heights;
    for (CloneBody* c : world_.clones()) {
        // Clones skipped here are neither pushed nor push others away.
        if (c->held || c->lent || c->fling || games_.isCar(c->id)) continue;
        loose.push_back(c);
        grounds.push_back(c->ground);
        heights.push_back(c->size.height);
    }
    for (const std::vector<std::size_t>& row : CloneRules::rows(grounds, heights)) {
        if (row.size() < 2) continue;
        std::vector<MeadowWalk> walks;
        std::vector<double> widths;
        for (std::size_t i : row) {
            walks.push_back(loose[i]->walk);
            // Neighbours may overlap a little: a clone 100 points wide takes part as 80.
            widths.push_back(0.8 * loose[i]->size.width);
        }
        MeadowWalk::separate(walks, widths, 6, 0, panel->width, std::nullopt);
        for (std::size_t k = 0; k < row.size(); ++k) {
            CloneBody& c = *loose[row[k]];
            // A bump is a walking clone shoved by more than half a point. It has to be measured
            // before the next line overwrites the old x, and bumpAfter limits it to one in 4 s.
            const bool bumped = c.walk.state == State::walk && std::abs(walks[k].x - c.walk.x) > 0.5 && now >= c.bumpAfter;
            c.walk = walks[k];
            if (!bumped) continue;
            c.bumpAfter = now + 4;
            c.hop();
            // Drops the remaining change of height and the leader, so the clone settles where it
            // was bumped.
            c.groundTarget = c.ground;
            c.following.reset();
            world_.pop(c, "!", MarkColor::orange);
        }
    }
}

void CloneBehaviour::meetCursor(const CloneBody* over, desktop::Point p, double now, double height) {
    std::vector<CloneBody*> idle;
    for (CloneBody* c : world_.clones())
        if (c->idle()) idle.push_back(c);
    // Idle clones within 300 points turn to face the pointer, even while it moves; running to it
    // needs the rest of 0.6 s checked below.
    for (CloneBody* c : idle)
        if (desktop::distance(p, feet(*c)) <= 300) c->facingLeft = c->walk.x > p.x;
    if (over || now - cursor_.since < 0.6) return;

    CloneBody* runner = nullptr;
    for (CloneBody* c : idle) {
        // Of the idle clones within 200 points whose 8 s wait is over, only the nearest one runs.
        if (now < c->cursorRunAfter || desktop::distance(p, feet(*c)) > 200) continue;
        if (!runner || desktop::distance(p, feet(*c)) < desktop::distance(p, feet(*runner))) runner = c;
    }
    if (!runner) return;
    const desktop::Point middle{runner->walk.x, runner->ground + runner->size.height / 2};
    // A pointer already within one width of the body's middle needs no run, and the 8 s wait isn't
    // started for it.
    if (desktop::distance(p, middle) <= runner->size.width) return;
    const std::optional<desktop::Rect> panel = world_.panel();
    runner->cursorRunAfter = now + 8;
    // Aims the middle of the body at the pointer, not the feet: a pointer at y = 300 and a height
    // of 60 ask for a ground line of 270.
    runner->walkTo(CloneRules::keepX(p.x, runner->size.width, panel ? panel->width : 0),
                   CloneRules::keepGround(p.y - runner->size.height / 2, runner->size.height, height),
                   CloneRules::runSpeed);
}

void CloneBehaviour::hover(CloneBody* over, double now) {
    if (!over) {
        hovered_.reset();
        return;
    }
    if (over->id == hovered_) return;
    if (world_.social() && now >= over->hoverAfter) {
        over->hoverAfter = now + 3;
        over->touched = now;
        // A sitting or napping clone is woken first so that it can hop. One that is walking or
        // hopping keeps going and gets only the heart.
        if (over->idle() || over->walk.state == State::sit) {
            over->walk.state = State::idle;
            over->napping = false;
            over->hop();
        }
        world_.pop(*over, "♥", MarkColor::pink);
    }
    // Remembered even when no greeting was given, so resting on the clone doesn't bring one later;
    // the pointer has to leave and come back.
    hovered_ = over->id;
}

void CloneBehaviour::react(CloneBody& c, Reaction reaction, double now) {
    c.touched = now;
    c.napping = false;
    if (c.walk.state == State::sit) c.walk.state = State::idle;
    if (reaction == Reaction::pout) c.facingLeft = !c.facingLeft;
    // Without lively motion no reaction is stored and a walk under way goes on; just the mark
    // tells of the reaction.
    if (world_.lively()) {
        c.react = CloneBody::React{reaction, now};
        c.stopWalk();
        c.following.reset();
        c.sitOnArrival = false;
        c.toy.reset();
    }
    if (const std::optional<ReactionMark> m = mark(reaction)) {
        world_.pop(c, m->text, m->color);
    } else if (!world_.lively()) {
        // A reaction without a mark of its own would otherwise show nothing at all here.
        world_.pop(c, "♥", MarkColor::pink);
    }
}

void CloneBehaviour::use(CloneBody& c, const CloneBody::Toy& toy, double now) {
    const std::optional<desktop::Rect> panel = world_.panel();
    if (!panel) return;
    const std::optional<desktop::Rect> frame = world_.toyFrame(toy.id);
    if (!frame) return;
    const desktop::Point spot = world_.toySpot(toy.kind, *frame, c.size.width, c.walk.x + panel->minX());
    // The spot is worked out anew on arrival. If the toy has moved meanwhile and the feet are 16
    // points or more away, the visit comes to nothing.
    if (desktop::distance(feet(c), spot - panel->origin()) >= 16) return;
    c.think = now + within(4, 8);
    const double W = panel->width;
    switch (toy.kind) {
        case ToyKind::trampoline: {
            bounce(c.id, toy.id);
            // The later bounces may fire after this object or the clone is gone. They check the
            // weak pointer before touching this, and carry ids instead of references.
            const std::weak_ptr<int> alive = alive_;
            for (double delay : {0.7, 1.4}) {
                world_.after(delay, [this, alive, id = c.id, toyId = toy.id] {
                    if (alive.lock()) bounce(id, toyId);
                });
            }
            world_.pop(c, "♪", MarkColor::purple);
            break;
        }
        case ToyKind::ball: {
            // The clone kicks away from itself: standing left of the ball's middle gives 1, to the
            // right. It then runs about 197 points after it.
            const double dir = frame->midX() > spot.x ? 1 : -1;
            c.facingLeft = dir < 0;
            world_.toyPlayed(toy.id, dir);
            c.walkTo(CloneRules::keepX(c.walk.x + dir * 2560 / 13, c.size.width, W), c.ground, CloneRules::runSpeed);
            world_.pop(c, "!", MarkColor::orange);
            break;
        }
        case ToyKind::slide:
            c.facingLeft = false;
            // The lower end lies at 0.92 of the slide's width plus 0.3 of the clone's: a slide at
            // x = 100, 200 wide, and a clone 50 wide give 100 + 184 + 15 = 299.
            c.walkTo(CloneRules::keepX(0.3 * c.size.width + frame->minX() + 0.92 * frame->width - panel->minX(),
                                       c.size.width, W),
                     std::max(0.0, frame->minY() - panel->minY()), CloneRules::runSpeed);
            world_.pop(c, "♪", MarkColor::yellow);
            break;
        case ToyKind::cushion:
        case ToyKind::cloud:
            c.walk.state = State::sit;
            c.napping = true;
            c.sitUntil = now + within(12, 30);
            world_.toyPlayed(toy.id, 0);
            world_.pop(c, "z", MarkColor::blue);
            break;
    }
}

void CloneBehaviour::bounce(const std::string& id, const std::string& toy) {
    CloneBody* c = find(id);
    // Checked on every bounce, since the clone may have been picked up, flung or sent walking
    // between the first one and those after 0.7 and 1.4 s. A clone still in a hop is accepted and
    // gets the new upward speed.
    if (!c || c->held || c->lent || c->fling || c->react || c->walk.state == State::walk || c->ground != c->groundTarget)
        return;
    c->walk.state = State::hop;
    c->walk.vy = 576;
    world_.toyPlayed(toy, 0);
    world_.hurry();
}

std::optional<desktop::Rect> CloneBehaviour::rug(desktop::Size inset) const {
    const std::optional<desktop::Rect> panel = world_.panel();
    if (!panel) return std::nullopt;
    const std::optional<desktop::Rect> footprint = world_.rugFootprint();
    if (!footprint) return std::nullopt;
    desktop::Rect local = *footprint;
    // The footprint is in screen coordinates: at x = 500 with the panel starting at 100 it becomes
    // 400.
    local.x -= panel->minX();
    local.y -= panel->minY();
    return CloneRules::rugArea(local, inset);
}

}  // namespace kettlemoor
