/*
 * Moves whatever is in motion in the room, one tick at a time: thrown seats, swinging ropes, a
 * friend's toss flying in, shots and the walking character. fly, flyIn and walk only set up state
 * and start the timer through tickOn; tick then advances it by the time since the last tick. A
 * seat in flight can bump resting seats, which goes through landed like any other hit.
 */
#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"

#include <cmath>
#include <map>

#include "Kettlemoor/Services/Throw/ThrowRules.hpp"
#include "Kettlemoor/Services/Text/Particle.hpp"
#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "Kettlemoor/Social/FriendRoom/RoomMotion.hpp"
#include "Kettlemoor/UI/FriendRoom/BandLineView.hpp"
#include "Kettlemoor/UI/FriendRoom/RunningCharacter.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

// Longer than the spoken line below, so the panel the bubble is anchored to is still there when
// the line ends.
constexpr double kFlyInShown = 5;
constexpr double kFlyInLineSeconds = 4;
constexpr double kWalkerLingers = 1.2;

desktop::Size sizeOf(const DogSpriteCache& cache) { return {cache.imageSize().width, cache.imageSize().height}; }

// A click-through panel with the user's own character running in it, drawn at the queue's time.
std::shared_ptr<RoomPanel> runningPanel(RoomPanels& panels, const platform::MainQueue& queue,
                                        std::shared_ptr<const DogSpriteCache> cache, desktop::Point origin) {
    const desktop::Size size = sizeOf(*cache);
    // The frame of the run is picked from the clock at drawing time, so the character animates
    // only when its panel is redisplayed. The queue is held by reference and must outlive the
    // panel.
    return panels.make({origin.x, origin.y, size.width, size.height}, [cache, &queue] {
        return RunningCharacter{cache, queue.clock().uptime()}.body();
    });
}

}  // namespace

void FriendRoom::tick() {
    const double now = queue_.clock().uptime();
    const double dt = now - lastTick;
    lastTick = now;
    const bool throwing = this->throwing();

    // A hit or a landing runs other parts of the room; walking a copy keeps the loop safe from
    // any of them that changes the seats.
    const auto current = seats;
    for (const auto& seat : current) {
        if (!seat->fling) continue;
        // A copy is stepped and written back after the collisions, so during them the seat still
        // counts as flying.
        Fling fling = *seat->fling;
        fling.step(dt);
        if (seat->panel) {
            const desktop::Rect frame = seat->panel->frame();
            seat->panel->setOrigin({fling.position.x - frame.width / 2, fling.position.y});
        }
        // Remembers where the seat is, which lets layout keep it at the spot where it landed.
        seat->x = fling.position.x;
        if (throwing && seat->panel) collide(*seat, seat->panel->frame());
        const bool settled = fling.isSettled();
        if (settled) {
            seat->fling.reset();
        } else {
            seat->fling = fling;
        }
        if (seat->bubble) placeBubbles();
        if (settled) {
            seat->flying.set(false);
            // On the bottom edge a seat stays where it came down. On the others it would lie away
            // from its row, so its x is cleared and layout takes it back.
            if (edge() != RoomEdge::bottom) {
                seat->x.reset();
                layout();
            }
        }
    }

    for (const auto& seat : current) {
        // Ropes at rest are skipped, and so are held seats, whose panel the user is moving.
        if (seat->held || !seat->hang || seat->hang->atRest() || !seat->panel) continue;
        seat->hang->rope.step(dt);
        const desktop::Point bottom = seat->hang->rope.position;
        const desktop::Rect frame = seat->panel->frame();
        seat->panel->setOrigin({std::round(bottom.x - frame.width / 2), std::round(bottom.y)});
        drawBand(*seat);
    }

    // Once settled the character stands still until the timer set in flyIn takes it away.
    if (flown && !flown->fling.isSettled()) {
        flown->fling.step(dt);
        flown->panel->setOrigin({flown->fling.position.x - flown->size.width / 2, flown->fling.position.y});
        flown->panel->redisplay();  // the next frame of the run
    }

    stepShots(now);
    stepWalker(now);
}

void FriendRoom::fly(RoomSeat& seat, desktop::Vector velocity) {
    if (!seat.panel) return;
    const desktop::Rect frame = seat.panel->frame();
    // Untying comes first: a seat with both a rope and a flight would be moved twice in each tick.
    if (seat.hang) untie(seat);
    seat.fling = RoomMotion::thrown(frame, velocity, visible());
    seat.flying.set(true);
    // A new flight may hit the same seats again.
    seat.hitThisFlight.clear();
    tickOn();
}

void FriendRoom::collide(RoomSeat& seat, const desktop::Rect& frame) {
    std::map<std::string, desktop::Rect> others;
    for (const auto& other : seats) {
        // Only seats at rest can be hit, so two flying seats pass through each other.
        if (other.get() == &seat || other->fling || other->held || !other->panel) continue;
        others.emplace(other->id, other->panel->frame());
    }
    for (const std::string& id : ThrowRules::hits(frame, others, seat.hitThisFlight)) {
        // Frames overlap for many ticks in a row; noting the id makes it one bump per flight, and
        // not one per tick.
        seat.hitThisFlight.insert(id);
        if (const auto hit = this->seat(id)) landed(*hit, ThrowRules::bumpWire);
    }
}

// Brings the band in line with the seat's present state: it is hidden when the seat no longer
// hangs, is covered or has no panel, and otherwise moved, or made on first use.
void FriendRoom::drawBand(RoomSeat& seat) {
    std::optional<std::pair<desktop::Point, desktop::Point>> ends;
    if (seat.hang && !seat.hang->hidden && seat.panel) ends = seat.hang->ends(seat.panel->frame(), seat.body().height);
    if (!ends) {
        if (seat.band) seat.band->orderOut();
        return;
    }
    const desktop::Rect frame = bandFrame(ends->first, ends->second);
    // The line is drawn in the band's own coordinates. An end at 500, 300 in a frame starting at
    // 480, 290 becomes 20, 10.
    const BandLineView line{{ends->first - frame.origin(), ends->second - frame.origin()}};
    const auto body = [line] { return line.body(); };
    if (seat.band) {
        seat.band->setFrame(frame);
        seat.band->setContent(body);
    } else {
        seat.band = panels_.make(frame, body);
    }
    seat.band->redisplay();
    // The order is set only when the band comes into view, not on each redraw, and puts it behind
    // the seat.
    if (!seat.band->isVisible()) seat.band->orderBelow(*seat.panel);
}

void FriendRoom::flyIn(const std::string& name) {
    // There is one fly-in at a time, so a newer toss takes the old character off at once.
    if (flown) flown->panel->orderOut();
    const auto cache = RunningCharacter::ownCache();
    const desktop::Size size = sizeOf(*cache);
    const Fling fling = RoomMotion::flyingIn(size, visible());
    auto panel = runningPanel(panels_, queue_, cache, {fling.position.x - size.width / 2, fling.position.y});
    panel->orderFront();
    flown = FlyIn{panel, fling, size};
    tickOn();

    SpeechOptions options;
    options.repeats = true;
    options.seconds = kFlyInLineSeconds;
    options.anchor = panelAnchor(panel, false);
    // The Korean subject particle depends on how the name ends, so it is chosen here and passed in
    // apart from the name.
    const std::string line = tessel::L("%@%@ 던져서 날아왔어!", name, koreanPiece(particle(name, "이", "가")));
    sayRoomLine(line, std::move(options));

    // The handle belongs to the room, so a room that is gone is never called; a later fly-in
    // replaces the handle, and this one only clears `flown` while it still holds its own panel.
    flownGone = queue_.after(kFlyInShown, [this, weak = std::weak_ptr<RoomPanel>(panel)] {
        const auto gone = weak.lock();
        if (!gone) return;
        gone->orderOut();
        if (flown && flown->panel == gone) flown.reset();
    });
}

void FriendRoom::walk(RoomSeat& seat, ThrowMove move) {
    // While one character is on its way, further moves are ignored.
    if (walker || !seat.panel) return;
    const desktop::Rect seatFrame = seat.panel->frame();
    const auto cache = RunningCharacter::ownCache();
    const desktop::Size me = sizeOf(*cache);
    const double now = queue_.clock().uptime();
    // The path is fixed at the start. Unlike a shot, the walker does not turn after a seat that
    // moves meanwhile.
    const RoomMotion::Walk plan = RoomMotion::walk(seatFrame, seat.spriteSize().width, me, visible(), now);
    auto panel = runningPanel(panels_, queue_, cache, {plan.from - me.width / 2, plan.y});
    panel->orderFront();
    walker = Walker{panel, me, plan.from, plan.to, plan.y, plan.start, plan.seconds, seat.id, move};
    tickOn();
}

void FriendRoom::stepWalker(double now) {
    if (!walker) return;
    const RoomMotion::Walk walk{walker->from, walker->to, walker->y, walker->start, walker->seconds};
    walker->panel->setOrigin({walk.x(now) - walker->size.width / 2, walker->y});
    walker->panel->redisplay();
    if (!walk.arrived(now)) return;
    const Walker arrived = *walker;
    // Cleared before walkedUp, which runs other parts of the room; from here on a new walk can
    // begin.
    walker.reset();
    // If the seat has left, nothing lands, but the character still stays a moment and goes.
    if (const auto target = seat(arrived.seat)) walkedUp(*target, arrived.move, arrived.panel);
    std::erase_if(walkersLeaving, [](const platform::Cancellable& job) { return !job.pending(); });
    // The job keeps the panel alive until it is hidden. A new walker may arrive within those 1.2
    // seconds, so the jobs are kept in a list and not in a single handle.
    walkersLeaving.push_back(queue_.after(kWalkerLingers, [panel = arrived.panel] { panel->orderOut(); }));
}

}  // namespace kettlemoor
