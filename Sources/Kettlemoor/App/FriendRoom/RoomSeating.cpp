/*
 * Keeps the room's seats in step with a guest list and turns mouse events on a seat's panel into
 * clicks, drags, throws and hangs. A watched signal or setting calls update(), which keeps seats
 * by guest id, makes the missing ones, retires the rest and lays the room out if something
 * changed. The room holds the seats; panel callbacks and subscriptions hold weak pointers, so a
 * late event for a departed seat does nothing. One repeating timer redraws the moving seats and is
 * cancelled when none move.
 */
#include "Kettlemoor/App/FriendRoom/RoomSeating.hpp"

#include <algorithm>
#include <limits>

#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"
#include "Kettlemoor/Social/FriendRoom/RoomSeat.hpp"
#include "Kettlemoor/Social/Meet/RemoteMeet.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"
#include "Kettlemoor/UI/FriendRoom/OverlayRoomPanel.hpp"
#include "Kettlemoor/UI/FriendRoom/RoomFriendView.hpp"

namespace kettlemoor {
namespace {

// A press that moves less than this is a click, not a drag.
constexpr double kDragSlop = 4;
// A seat let go slower than this lands where it was dropped instead of being thrown.
constexpr double kThrowSpeed = 150;
// A seat held still this long before it is let go is put down, however fast it last moved.
constexpr double kRestedSeconds = 0.1;

// A flight counts as movement by itself; for the rest the view that draws the seat decides, so the
// timer and the picture agree on when frames are needed.
bool moving(const RoomSeat& seat) { return seat.flying.get() || RoomFriendView{seat, std::nullopt}.moving(); }

}  // namespace

RoomSeating::RoomSeating(FriendRoom& room, RoomPanels& panels, platform::MainQueue& queue, Guests guests)
    : room_(room), panels_(panels), queue_(queue), guests_(std::move(guests)) {}

RoomSeating::~RoomSeating() {
    // The sources go first, so that no signal or setting can call update() and seat guests again
    // while the seats are taken down.
    sources_.clear();
    clear();
}

void RoomSeating::clear() {
    // leave() works on the seat and its panels, so it must run before the list drops its
    // references.
    for (const auto& seat : room_.seats) leave(*seat);
    room_.seats.clear();
    frames_.cancel();
}

RoomSeating& RoomSeating::shared() {
    // The static is a reference to a heap object that is never deleted, so the destructor does not
    // run at exit, when other statics may already be gone.
    static RoomSeating& seating = []() -> RoomSeating& {
        auto& queue = platform::MainQueue::shared();
        // Kept for the life of the program: its panels are windows, which outlive no application.
        static auto* panels = new OverlayRoomPanels(queue);
        auto& made = *new RoomSeating(FriendRoom::shared(), *panels, queue, [] {
            const SocialBus& bus = SocialBus::shared();
            const RemoteMeet& meet = RemoteMeet::shared();
            // The inputs are read afresh on each call, so update() sees the state of that moment.
            // Members count only while the meet has a room.
            return guests(FriendRoom::shared().on(), bus.isOn.get(), bus.friends.get(), bus.online.get(),
                          meet.hasRoom() ? meet.members.get() : MeetMembers{});
        });
        SocialBus& bus = SocialBus::shared();
        RemoteMeet& meet = RemoteMeet::shared();
        // These signals, with the settings key below, trigger the seat check. A new input to the
        // guest function needs its signal here too, or seats stay stale until another one fires.
        for (platform::Signal<>* changed : {&bus.isOn.didChange, &bus.friends.didChange, &bus.online.didChange,
                                            &meet.isOn.didChange, &meet.code.didChange, &meet.members.didChange}) {
            made.watch(*changed);
        }
        made.watch(*AppDefaults::store(), std::string(FriendRoom::onKey));
        return made;
    }();
    return seating;
}

void RoomSeating::watch(platform::Signal<>& changed) {
    // The callback captures this, so the subscription must not outlive the seating; keeping it in
    // sources_ ties the two together.
    sources_.push_back(changed.connect([this] { update(); }));
}

void RoomSeating::watch(platform::SettingsStore& store, std::string key) {
    sources_.push_back(store.observe(std::move(key), [this] { update(); }));
}

std::vector<SocialFriend> RoomSeating::guests(bool roomOn, bool linkUp, const std::vector<SocialFriend>& friends,
                                              const std::set<std::string>& online, const MeetMembers& members) {
    std::vector<SocialFriend> list;
    if (!roomOn) return list;
    if (linkUp) {
        for (const SocialFriend& buddy : friends) {
            // Seats are looked up by id, so a friend listed twice is taken once and the first
            // entry wins.
            const bool seated = std::ranges::any_of(list, [&](const SocialFriend& each) { return each.id == buddy.id; });
            if (online.contains(buddy.id) && !seated) list.push_back(buddy);
        }
    }
    // The members the meet shows are its recent ones already; the row only puts them in order.
    for (const MeetMember& member : MeetSeats::row(members, -std::numeric_limits<double>::infinity())) {
        // The meet seat id keeps members apart from friends, and a member without a look gets a
        // default one.
        list.push_back(SocialFriend{meetSeatID(member.id), member.name, member.look.value_or(FriendLook{}), member.status, 0});
    }
    return list;
}

void RoomSeating::update() {
    // A missing guest function counts as an empty list, so all seats leave.
    const std::vector<SocialFriend> wanted = guests_ ? guests_() : std::vector<SocialFriend>{};
    std::vector<std::shared_ptr<RoomSeat>> next;
    bool changed = false;
    for (const SocialFriend& guest : wanted) {
        auto kept = room_.seat(guest.id);
        if (kept) {
            // refresh() stands left of the || so that it runs for each kept seat. The other way
            // round, the first change would stop later seats from getting their new name or look.
            changed = refresh(*kept, guest) || changed;
        } else {
            kept = seat(guest);
            changed = true;
        }
        next.push_back(std::move(kept));
    }
    for (const auto& old : room_.seats) {
        // A kept seat is the same shared pointer in both lists, so comparing pointers finds the
        // seats whose guest is gone.
        if (std::ranges::find(next, old) == next.end()) {
            leave(*old);
            changed = true;
        }
    }
    // A change of order alone makes and drops no seat, yet it moves the slots: A, B turning into
    // B, A still needs a layout.
    changed = changed || next != room_.seats;
    room_.seats = std::move(next);
    if (changed) room_.layout();
    animate();
}

std::shared_ptr<RoomSeat> RoomSeating::seat(const SocialFriend& guest) {
    auto made = std::make_shared<RoomSeat>(guest, queue_.clock().now());
    // The seat owns its panel and the panel owns these callbacks, so a shared pointer in them
    // would form a cycle that keeps both alive.
    const std::weak_ptr<RoomSeat> weak = made;
    const desktop::Size size = made->panelSize();
    made->panel = panels_.make(
        {0, 0, size.width, size.height},
        [weak]() -> viewkit::View {
            const auto held = weak.lock();
            return held ? RoomFriendView{*held, std::nullopt}.body() : viewkit::View();
        },
        [this, weak](const RoomMouse& event) { mouse(weak, event); });
    made->panel->orderFront();

    // The key is the seat's raw address. leave() must erase the entry before the seat is freed, or
    // a later seat at the same address would inherit the old subscriptions.
    std::vector<platform::Subscription>& watch = seatWatch_[made.get()];
    for (platform::Signal<>* changed :
         {&made->nickname.didChange, &made->cache.didChange, &made->off.didChange, &made->effect.didChange,
          &made->effectStart.didChange, &made->flying.didChange, &made->koUntil.didChange, &made->bonkAt.didChange}) {
        watch.push_back(changed->connect([this, weak] {
            if (const auto held = weak.lock(); held && held->panel) held->panel->redisplay();
            // This is how the timer starts: an effect or flight that begins changes one of these
            // signals, and animate() then finds a moving seat.
            animate();
        }));
    }
    return made;
}

bool RoomSeating::refresh(RoomSeat& seat, const SocialFriend& guest) {
    // Values are set only when they differ, so a guest who is unchanged causes no redraw.
    if (seat.nickname.get() != guest.nickname) seat.nickname.set(guest.nickname);
    const bool off = guest.status == OfficeStatus::off;
    if (seat.off.get() != off) seat.off.set(off);
    if (seat.look == guest.look) return false;
    // The size is taken before the look and the cache are replaced, as it is compared with the
    // size after.
    const desktop::Size before = seat.panelSize();
    seat.look = guest.look;
    seat.cache.set(std::make_shared<const DogSpriteCache>(SpriteLook(guest.look, AppSettings::shared()), RoomSeat::pixelSize));
    const desktop::Size after = seat.panelSize();
    if (after.width == before.width && after.height == before.height) return false;
    if (seat.panel) {
        const desktop::Rect frame = seat.panel->frame();
        // The origin stays for now; the true returned below makes update() lay the room out with
        // the new size.
        seat.panel->setFrame({frame.x, frame.y, after.width, after.height});
    }
    return true;
}

void RoomSeating::leave(RoomSeat& seat) {
    // Unsubscribing comes first, so nothing the steps below change on the seat can redraw it or
    // start the timer. The seat stays in room_.seats; removing it is the caller's part.
    seatWatch_.erase(&seat);
    room_.untie(seat);
    for (const auto& panel : {seat.panel, seat.bubble, seat.band}) {
        if (panel) panel->orderOut();
    }
    seat.panel.reset();
    seat.bubble.reset();
    seat.band.reset();
    seat.fling.reset();
    seat.held = false;
    // A drag ends with its seat, while a grab on another seat goes on.
    if (grab_ && grab_->seat.lock().get() == &seat) grab_.reset();
}

void RoomSeating::animate() {
    const bool any = std::ranges::any_of(room_.seats, [](const auto& seat) { return seat->panel && moving(*seat); });
    if (!any) {
        frames_.cancel();
        return;
    }
    // One timer serves all seats, so a seat that starts to move joins the running one.
    if (frames_.pending()) return;
    frames_ = queue_.every(frameSeconds, 0, [this] {
        // Each tick asks the seats again, since movement may end without a signal that would call
        // animate().
        bool still = true;
        for (const auto& seat : room_.seats) {
            if (!seat->panel || !moving(*seat)) continue;
            seat->panel->redisplay();
            still = false;
        }
        if (still) frames_.cancel();
    });
}

void RoomSeating::mouse(const std::weak_ptr<RoomSeat>& weak, const RoomMouse& event) {
    const auto seat = weak.lock();
    if (!seat || !seat->panel) return;
    // Uptime is used because a change of the wall clock would distort the drag speed.
    const double now = queue_.clock().uptime();
    switch (event.kind) {
        case RoomMouse::Kind::rightDown:
            if (menu) menu(*seat);
            return;
        case RoomMouse::Kind::down: {
            const desktop::Rect frame = seat->panel->frame();
            // The offset keeps the same spot of the panel under the pointer. With the origin at
            // (100, 50) and a press at (130, 70) it is (30, 20), so a pointer at (200, 100) puts
            // the panel at (170, 80).
            grab_ = Grab{weak, event.location - frame.origin(), event.location, now, {}, false};
            return;
        }
        case RoomMouse::Kind::dragged: {
            if (!grab_ || grab_->seat.lock() != seat) return;
            // Until the drag starts, last stays at the press point, so small moves add up: two
            // moves of 3 in one direction end 6 away and start the drag.
            if (!grab_->dragged && distance(event.location, grab_->last) < kDragSlop) return;
            if (!grab_->dragged) {
                grab_->dragged = true;
                seat->held = true;
                seat->fling.reset();
            }
            // Two events at the same time would divide by zero, so the earlier velocity is kept
            // then. A move of 30 in 0.02 seconds gives 1500 per second.
            if (now > grab_->lastAt) grab_->velocity = (event.location - grab_->last) / (now - grab_->lastAt);
            grab_->last = event.location;
            grab_->lastAt = now;
            seat->panel->setOrigin(event.location - grab_->offset);
            // A hanging seat stretches its rope while pulled, and lets go when pulled too far.
            if (seat->hang) {
                const desktop::Rect frame = seat->panel->frame();
                const desktop::Point bottom{frame.midX(), frame.minY()};
                if (distance(bottom, seat->hang->tie(frame.width)) > HangRules::breakStretch) {
                    room_.untie(*seat);
                } else {
                    room_.drawBand(*seat);
                }
            }
            room_.placeBubbles();
            return;
        }
        case RoomMouse::Kind::up: {
            if (!grab_ || grab_->seat.lock() != seat) return;
            // The grab is copied and cleared before anything else runs, so the callbacks and room
            // calls below find no seat held.
            const Grab done = *grab_;
            grab_.reset();
            if (!done.dragged) {
                if (clicked) clicked(*seat);
                return;
            }
            seat->held = false;
            // A pointer at rest sends no drag events, so the stored velocity is still that of the
            // last move. Let go 0.3 seconds later, it counts as zero.
            const desktop::Vector velocity = now - done.lastAt <= kRestedSeconds ? done.velocity : desktop::Vector{};
            if (seat->hang) {
                // Still tied: the rope springs it back.
                const desktop::Rect frame = seat->panel->frame();
                HangRules::release(*seat->hang, {frame.midX(), frame.minY()}, velocity);
                room_.tickOn();
                return;
            }
            // A slow seat is first offered a place to hang, and lands only if there is none. At a
            // speed of 120 it may hang; at 150 it is thrown without asking.
            if (velocity.length() < kThrowSpeed && room_.hangOn(*seat)) return;
            if (velocity.length() >= kThrowSpeed) {
                room_.fly(*seat, velocity);
            } else {
                // The drop point goes into x as the panel's middle ahead of the layout, so that
                // the layout can see it.
                seat->x = seat->panel->frame().midX();
                room_.layout();
            }
            return;
        }
    }
}

}  // namespace kettlemoor
