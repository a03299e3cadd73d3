/*
 * Moves the meadow's friends and turns their state into pictures and click panels. Each tick takes
 * clicks and games first, then lets idle friends pick an action, steers them clear of the
 * program's windows, steps their walks, spreads them apart and poses them, and ends with one draw
 * of the strip. The order matters because posing reads the positions that stepping and spreading
 * leave behind. The tick also picks its own next rate, or stops the timer when nothing needs it. A
 * cheer sets off a dance or a row of hops.
 */
#include <algorithm>
#include <cmath>

#include "Desktop/X11.hpp"
#include "Kettlemoor/App/Meadow/MeadowFriends.hpp"
#include "Kettlemoor/App/Buddy/Reaction.hpp"

namespace kettlemoor {

namespace {

// Seconds that one frame of a gait stays up before the next.
double period(BuddyGait gait) {
    switch (gait) {
        case BuddyGait::walk: return 0.12;
        case BuddyGait::eat: return 0.22;
        case BuddyGait::special: return 0.12;
        case BuddyGait::dizzy: return 0.12;
        case BuddyGait::sulk: return 0.38;
        case BuddyGait::run:
        case BuddyGait::sleep:
        case BuddyGait::stand:
        case BuddyGait::study: return 0.5;
    }
    return 0.5;
}

// A reaction outranks walking, walking outranks sitting, and the resting gait comes last. A
// reaction whose gait the friend lacks falls to the slow 0.5.
double framePeriod(const MeadowFriend& f) {
    if (f.react) return f.has(f.react->r.gait) ? period(f.react->r.gait) : 0.5;
    if (f.walk.state == MeadowWalk::State::walk || f.walk.airborne()) return 0.12;
    if (f.walk.state == MeadowWalk::State::sit) return 0.5;
    return period(f.rest);
}

}  // namespace

void MeadowFriends::tick() {
    // The friends' click windows and the strip's picture leave in one write.
    const desktop::x11::Batch oneWrite;
    const double t = now();
    // A late tick counts as at most maxStep, so friends don't leap after a pause, and a clock that
    // runs backwards counts as zero.
    const double dt = std::clamp(t - lastTick_, 0.0, MeadowWalk::maxStep);
    lastTick_ = t;
    handle(clicks_.poll(t));
    games(t);

    bool moving = false;
    bool busy = false;
    // A copy of the shared pointers keeps both loops valid and the friends alive even if friends_
    // changes on the way.
    const auto list = friends_;
    // During a rope round or a dance the list stays empty, which makes keepClear leave every
    // friend where the game wants it.
    const auto blocked = ropeRound_ || dance_ ? std::vector<MeadowWalk::Span>() : underWindows();
    for (const auto& f : list) {
        // A held friend neither thinks nor steps, but the second loop still poses it.
        if (f->held) continue;
        if (f->react && t - f->react->start >= duration(f->react->r.reaction)) f->react.reset();
        if (!still_ && !f->react && !ropeRound_ && !dance_) think(*f, t);
        keepClear(*f, blocked);
        f->walk.step(dt);
        if (f->walk.state == MeadowWalk::State::sit && t >= f->sitUntil) f->walk.state = MeadowWalk::State::idle;
        // Speeds between -1 and 1 keep the last facing, so a friend coming to rest doesn't flip
        // about.
        if (f->walk.vx < -1) f->facingLeft = true;
        if (f->walk.vx > 1) f->facingLeft = false;
        moving = moving || f->walk.airborne() || f->walk.state == MeadowWalk::State::walk || (f->react && !still_);
        busy = busy || f->react || f->walk.state == MeadowWalk::State::sit;
    }
    separate();
    for (const auto& f : list) {
        f->clock += dt;
        if (!still_ && f->clock >= framePeriod(*f)) {
            // The remainder is dropped, so a tick advances a friend by one frame at most, however
            // slow the timer runs.
            f->clock = 0;
            f->frame += 1;
        }
        arrange(*f, t);
    }
    redraw();
    const bool visible = strip_ && strip_->uncovered();
    if (!visible && (ropeRound_ || dance_)) endGames();

    // Movement or a rope round keeps 30 ticks a second even when the strip is covered. Otherwise a
    // covered strip stops the timer, and a visible one ticks slowly unless a dance or a press
    // needs the fast rate.
    if (moving || ropeRound_) {
        schedule(fastTick);
    } else if (!still_ || busy || dance_ || pressed_) {
        if (visible)
            schedule(dance_ || pressed_ ? fastTick : slowTick);
        else
            stopTimer();
    } else {
        stopTimer();
    }
}

void MeadowFriends::think(MeadowFriend& f, double t) {
    if (t < f.think || f.walk.state != MeadowWalk::State::idle || !strip_) return;
    // Set before the draw, so a draw that leads to nothing also waits 3 to 8 seconds.
    f.think = t + uniform(3, 8);
    const double r = services_.random();
    // The share of draws that start a walk. In an odd slot a draw below 0.6 walks, below 0.8 sits,
    // below 0.9 hops, and the rest stand; an even slot uses 0.15, 0.35 and 0.45. Without sleep
    // frames the sitting share goes to hopping.
    const double w = f.slot % 2 == 1 ? 0.6 : 0.15;
    if (r < w) {
        const double d = uniform(-220, 220);
        if (f.walk.airborne()) return;
        const double width = strip_->frame().width;
        // Keeps the whole body on the strip: a friend 80 wide at x 100 that draws -200 heads for
        // 40, not -100.
        f.walk.target = std::min(width - f.size.width / 2, std::max(f.size.width / 2, f.walk.x + d));
        f.walk.state = MeadowWalk::State::walk;
        f.walk.speed = walkSpeed;
        return;
    }
    if (r < w + 0.2 && f.has(BuddyGait::sleep)) {
        f.walk.state = MeadowWalk::State::sit;
        f.sitUntil = t + uniform(4, 9);
        return;
    }
    if (r < w + 0.3 && !f.walk.airborne()) {
        f.walk.state = MeadowWalk::State::hop;
        f.walk.vy = hopSpeed;
    }
}

std::vector<MeadowWalk::Span> MeadowFriends::underWindows() const {
    std::vector<MeadowWalk::Span> spans;
    if (!strip_ || !services_.ownWindows) return spans;
    const desktop::Rect strip = strip_->frame();
    double tallest = 0;
    for (const auto& f : friends_) tallest = std::max(tallest, f->size.height);
    // Heights grow upwards. With the strip's bottom at 0 and the tallest friend 96 high this is
    // 100, so a window whose lower edge is at 100 or above blocks nothing.
    const double top = strip.minY() + ground + tallest;
    for (const desktop::Rect& w : services_.ownWindows()) {
        if (w.isEmpty() || w.minY() >= top || w.maxY() <= strip.minY()) continue;
        spans.push_back({w.minX() - strip.minX(), w.maxX() - strip.minX()});
    }
    return spans;
}

void MeadowFriends::keepClear(MeadowFriend& f, const std::vector<MeadowWalk::Span>& blocked) const {
    // Spans exist only when there is a strip, so strip_ can be used below this check.
    if (blocked.empty() || f.walk.airborne()) return;
    constexpr double gap = 6;
    const double half = f.size.width / 2;
    const auto spot = MeadowWalk::clearSpot(f.walk.x, half, gap, blocked, 0, strip_->frame().width);
    if (!spot) return;  // a window as wide as the strip leaves nowhere to go
    if (*spot != f.walk.x) {
        f.walk.target = *spot;
        f.walk.state = MeadowWalk::State::walk;
        f.walk.speed = asideSpeed;
        return;
    }
    // Runs on every tick, so a window moved into the path still shortens a walk already under way.
    if (f.walk.state == MeadowWalk::State::walk)
        f.walk.target = MeadowWalk::stopBefore(f.walk.x, f.walk.target, half, gap, blocked);
}

// Works on copies of the walks and writes them back. Each friend counts as 0.8 of its width, so
// pictures may overlap a little, and the first held friend is passed as the pinned one.
void MeadowFriends::separate() {
    if (!strip_ || friends_.empty()) return;
    std::vector<MeadowWalk> walks;
    std::vector<double> widths;
    std::optional<std::size_t> pinned;
    for (std::size_t i = 0; i < friends_.size(); ++i) {
        walks.push_back(friends_[i]->walk);
        widths.push_back(0.8 * friends_[i]->size.width);
        if (friends_[i]->held && !pinned) pinned = i;
    }
    MeadowWalk::separate(walks, widths, 6, 0, strip_->frame().width, pinned);
    for (std::size_t i = 0; i < friends_.size(); ++i) friends_[i]->walk = walks[i];
}

void MeadowFriends::layout(MeadowFriend& f, double t) {
    arrange(f, t);
    redraw();
}

void MeadowFriends::arrange(MeadowFriend& f, double t) {
    const SpriteFrames* list = nullptr;
    // A gait without frames borrows the walk's; with neither, the sprite is emptied and place
    // hides the click panel.
    if (const auto found = f.frames.find(f.gait()); found != f.frames.end() && !found->second.empty())
        list = &found->second;
    else if (const auto walk = f.frames.find(BuddyGait::walk); walk != f.frames.end() && !walk->second.empty())
        list = &walk->second;
    if (!list) {
        f.sprite = {};
        place(f);
        return;
    }
    // The frame counter runs on across gaits of different lengths, so it is wrapped here: frame 7
    // of a four-frame list shows index 3.
    const SpriteImagePtr& image =
        still_ ? list->front() : (*list)[static_cast<std::size_t>(std::max(f.frame, 0)) % list->size()];
    ReactionPose shape;
    double pivot = 0;
    if (f.react) {
        shape = pose(f.react->r.reaction, t - f.react->start, still_);
        // Spinning reactions turn about the middle of the body; other poses turn and stretch about
        // the feet.
        if (spins(f.react->r.reaction)) pivot = 0.5 * f.size.height;
        if (f.react->r.reaction == Reaction::pout && !still_) {
            shape.sx = 1.04;
            shape.sy = 0.94;
        }
    }
    const auto mirror = desktop::AffineTransform{f.facingLeft ? -1.0 : 1.0, 0, 0, 1, 0, 0};
    const auto scale = desktop::AffineTransform{shape.sx, 0, 0, shape.sy, 0, 0};
    // Applied from the last line up: mirror, shift to the pivot, scale, turn, shift back.
    // Mirroring first keeps the turn's direction the same for both facings.
    const auto turn = desktop::AffineTransform::translation(0, pivot)
                          .after(desktop::AffineTransform::rotation(shape.angle))
                          .after(scale)
                          .after(desktop::AffineTransform::translation(0, -pivot))
                          .after(mirror);
    f.sprite.image = image;
    f.sprite.position = {f.walk.x, f.walk.y + ground + shape.lift * f.size.height};
    f.sprite.transform = turn;
    f.sprite.smooth = f.smooth;
    f.sprite.phase = f.phase;
    f.sprite.bob = !still_ && !f.held && !f.walk.airborne() && f.walk.state != MeadowWalk::State::sit && !f.react;
    place(f);
}

void MeadowFriends::place(MeadowFriend& f) {
    if (!strip_) return;
    const SpriteImage* image = f.sprite.image.get();
    if (!strip_->visible() || !image) {
        strip_->hideClicks(f.slot);
        // Forgetting the placement makes the next visible pass place the panel again, even at the
        // same spot.
        f.placed.reset();
        return;
    }
    const double py = f.sprite.position.y;
    const double base = f.walk.y + ground;
    // During a reaction the panel spans both the resting place and the moved picture. With the
    // base at 4 and an 80-high friend lifted to 24, it starts at 4 and is 100 high, with the
    // picture drawn 20 up inside it.
    const double lo = std::min(base, py);
    const double top = f.react ? std::max(py, base) : py;
    const desktop::Rect strip = strip_->frame();
    MeadowFriend::Placement placement{
        image,
        {strip.minX() + f.walk.x - f.size.width / 2, strip.minY() + lo, f.size.width, top + f.size.height - lo},
        {0, py - lo, f.size.width, f.size.height},
        f.react ? std::optional<desktop::Rect>({0, base - lo, f.size.width, f.size.height}) : std::nullopt,
        f.facingLeft,
        strip_->level()};
    // A friend standing still keeps its panel as it is, without a copy of its mask each tick; a
    // held one is placed anyway, as placing lets a dragged panel shrink once the button is up.
    if (f.placed == placement && !f.held) return;
    // The mask is copied only when the friend shows another picture.
    HotspotShape& shape = f.clicks;
    if (!f.placed || f.placed->image != image) shape.hit = hitOf(image);
    shape.drawn = placement.drawn;
    shape.flipped = placement.flipped;
    shape.extra.clear();
    if (placement.extra) shape.extra.push_back(*placement.extra);
    strip_->placeClicks(f.slot, placement.frame, shape, placement.level);
    f.placed = placement;
}

void MeadowFriends::redraw() {
    if (!strip_) return;
    std::vector<MeadowSprite> sprites;
    sprites.reserve(friends_.size());
    for (const auto& f : friends_)
        if (f->sprite.image) sprites.push_back(f->sprite);
    strip_->draw(sprites, rope_);
}

void MeadowFriends::cheer(bool party) {
    const bool dancing = services_.defaults->boolean(danceKey).value_or(false);
    // Without a party, with the switch off or unset, or while still, the cheer falls through to
    // the hops below.
    if (party && dancing && !still_ && !friends_.empty()) {
        endGames();
        for (const auto& f : friends_) {
            if (f->held) continue;
            f->react.reset();
            f->stop();
        }
        dance_ = Dance{now(), -1};
        if (services_.store.prefs.get().on && !life_.asleep()) schedule(fastTick);
        return;
    }
    std::weak_ptr<MeadowFriends*> weak = self_;
    for (std::size_t i = 0; i < friends_.size(); ++i) {
        const std::shared_ptr<MeadowFriend> f = friends_[i];
        // Friends start 0.12 seconds apart, so the sixth goes at 0.6. Held, still and airborne are
        // tested when the work runs, as they may change while it waits.
        later(static_cast<double>(i) * 0.12, [weak, f] {
            const auto self = weak.lock();
            if (!self || f->held) return;
            MeadowFriends& scene = **self;
            if (scene.still_) {
                scene.pop("♥", MarkColor::pink, *f, 0.35 * f->size.height);
            } else if (!f->walk.airborne()) {
                // Only a grounded friend gets here, so a jump under way keeps its own speed.
                f->walk.state = MeadowWalk::State::hop;
                f->walk.vy = hopSpeed;
            }
            scene.scheduleFast();
        });
    }
}

}  // namespace kettlemoor
