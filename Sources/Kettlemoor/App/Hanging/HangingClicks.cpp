/*
 * Turns mouse events on a friend's click panel into swings, drags, rings, pokes and the menu.
 * Presses, drags and releases go through one shared ClickRecognizer, and handle() applies its
 * gestures to the friend in pressed_, doing nothing when there is none. A drag sets the rope's
 * position directly while held is true; letting go either hangs the friend anew through rehang()
 * or throws it at the pointer's speed. Plain moves bypass the recognizer and go to brush().
 * Lasting changes are written to the store, while swings only wake the timer.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/App/Hanging/HangingFriends.hpp"
#include "Kettlemoor/App/Hanging/HangingLooks.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

using desktop::Point;
using desktop::Vector;
using Kind = ClickRecognizer::Gesture::Kind;
using Type = HotspotPanel::MouseEvent::Type;

namespace {

constexpr double kMaxSpeed = 3000;
constexpr double kRestBeforeRehang = 0.5;

// Shortens a velocity to 3000 points per second and keeps its direction: (4000, 3000) has length
// 5000 and becomes (2400, 1800).
Vector capped(Vector v) { return v.length() > kMaxSpeed ? v / v.length() * kMaxSpeed : v; }

// Changes one field of the stored preferences.
void change(HangingStore& store, const std::function<void(HangPrefs&)>& edit) {
    HangPrefs prefs = store.prefs.get();
    edit(prefs);
    store.prefs.set(std::move(prefs));
}

}  // namespace

void HangingFriends::mouse(const HotspotPanel::MouseEvent& event, Friend& f) {
    const double uptime = env_.queue.clock().uptime();
    switch (event.type) {
        case Type::leftDown:
            if (event.control) {
                showMenu(event);
            } else {
                mouseDown(f);
            }
            break;
        case Type::rightDown: showMenu(event); break;
        case Type::leftUp: mouseUp(); break;
        case Type::moved: brush(f, event.time); break;
        case Type::leftDragged:
            // The time of the last drag movement; on release handle() subtracts it from the clock
            // to tell a throw from a friend held at rest.
            lastMove_ = uptime;
            handle(clicks_.mouseMoved(env_.pointer(), uptime));
            break;
        case Type::entered:
            // A fresh motion keeps the jump from wherever the pointer was last seen from counting
            // as speed in brush().
            motion_ = CursorMotion{};
            motion_.feed(env_.pointer(), event.time);
            f.inside = false;
            break;
        case Type::exited: f.inside = false; break;
        case Type::other: break;
    }
}

void HangingFriends::mouseDown(Friend& f) {
    // Runs before pressed_ changes, so a gesture that this press completes still goes to the
    // friend pressed before.
    handle(clicks_.mouseDown(env_.pointer(), env_.queue.clock().uptime()));
    pressed_ = &f;
    // Added back to the pointer during the drag so the body does not jump to it. A press 10 points
    // right of the rope's end gives an x offset of -10.
    grabOffset_ = f.figure.rope.position - env_.pointer();
}

void HangingFriends::mouseUp() {
    const Point at = env_.pointer();
    ClickRecognizer::Gestures gestures = clicks_.mouseUp(at, env_.queue.clock().uptime());
    // A click counts on release, without waiting to see whether a second one follows.
    if (clicks_.pollAt()) {
        // With a click still pending, the recognizer starts over, so the same click is not
        // reported again and a quick second press rings as a click of its own.
        clicks_ = ClickRecognizer{};
        gestures = {{Kind::single, at, {}}};
    }
    handle(gestures);
}

void HangingFriends::handle(const ClickRecognizer::Gestures& gestures) {
    if (!pressed_ || gestures.empty()) return;
    Friend& f = *pressed_;
    Dangle& rope = f.figure.rope;
    const HangPrefs prefs = env_.store.prefs.get();
    for (const auto& gesture : gestures) {
        switch (gesture.kind) {
            case Kind::single:
            case Kind::double_:
                ring(f);
                if (!still_) {
                    rope.held = false;
                    // Each friend swings up to its own side.
                    rope.velocity = {f.figure.phase > std::numbers::pi ? 260.0 : -260.0, 120};
                }
                wake();
                break;
            case Kind::dragBegan: {
                dragging_ = true;
                f.carried = false;
                rope.held = true;
                const Vector out = rope.position - rope.anchor;
                const double reach = rope.maxStretch * rope.restLength;
                // A rope swinging beyond its greatest stretch is pulled back along its own
                // direction to that reach. The length test keeps a rope end lying on the anchor
                // from dividing by zero.
                if (out.length() > reach && out.length() > 0) rope.position = rope.anchor + out / out.length() * reach;
                rope.velocity = {};
                break;
            }
            case Kind::dragged:
                // carry() may move the anchor to another screen, so it must come before the
                // position is limited against that anchor.
                carry(f, gesture.at);
                if (rope.held) {
                    rope.position = rope.limited(gesture.at + grabOffset_);
                    rope.velocity = {};
                }
                layout(f);
                draw(f.figure.display);
                break;
            case Kind::dragEnded: {
                dragging_ = false;
                const double idle = env_.queue.clock().uptime() - lastMove_;
                rope.held = false;
                // After half a second without movement, or while motion is off, the friend is let
                // go with no speed; otherwise it keeps the pointer's speed up to the cap.
                rope.velocity = idle >= kRestBeforeRehang || still_ ? Vector{} : capped(gesture.velocity);
                if (idle >= kRestBeforeRehang) {
                    rehang(f, gesture.at + grabOffset_);
                } else {
                    // A throw leaves the stored place alone unless the drag crossed to another
                    // screen; then the new screen is saved with the old length.
                    if (f.carried) rehang(f, std::nullopt);
                    if (gesture.velocity.length() > 1800) ring(f);
                }
                if (still_) {
                    // Without motion no swing would bring the rope home, so it is put at rest at
                    // once, from the anchor and length that rehang() may just have changed.
                    rope = restingRope(rope.anchor, rope.restLength, prefs.feel);
                    fit(f);
                }
                wake();
                break;
            }
        }
    }
}

void HangingFriends::brush(Friend& f, double t) {
    // While one friend is held, the pointer passing over the others must not poke them.
    for (const auto& other : friends_) {
        if (other->figure.rope.held) return;
    }
    const Point at = env_.pointer();
    motion_.feed(at, t);
    const int frame = f.figure.frame;
    const AlphaHit* mask =
        frame >= 0 && std::size_t(frame) < f.hits.size() && f.hits[std::size_t(frame)] ? &*f.hits[std::size_t(frame)] : nullptr;
    const bool hit = f.figure.hits(at, !still_, mask);
    const HangPrefs& prefs = env_.store.prefs.get();
    // Only the move that crosses onto the figure pokes it, since inside stays true until a miss or
    // an exit. At 1000 points per second the rope gains 600.
    if (hit && !f.inside && prefs.pokeOnHover && !still_ && motion_.speed > 150) {
        f.figure.rope.velocity = capped(f.figure.rope.velocity + motion_.velocity * 0.6);
        if (motion_.speed > 1200 && prefs.sound) env_.chime(f.figure.slot, prefs.volume * 0.6);
        wake();
    }
    f.inside = hit;
}

void HangingFriends::carry(Friend& f, Point p) {
    const DisplayID display = displayOf(p);
    // Outside the screens, on the same screen or where there is no panel, the friend stays hung
    // where it is.
    if (display == 0 || display == f.figure.display || !panels_.count(display)) return;
    const DisplayID before = f.figure.display;
    f.figure.display = display;
    f.carried = true;
    f.figure.rope.anchor = anchorPoint(*screen(display), p.x);
    fit(f);
    // The friend now belongs to the new screen, so redrawing the old panel wipes it there;
    // handle() draws the new one.
    draw(before);
}

// Works out the slot from a drop point, or from the current anchor and stored length when there is
// none, then moves the rope and saves the slot.
void HangingFriends::rehang(Friend& f, std::optional<Point> drop) {
    const auto on = screen(f.figure.display);
    if (!on) return;
    HangPrefs prefs = env_.store.prefs.get();
    if (f.figure.slot < 0 || std::size_t(f.figure.slot) >= prefs.slots.size()) return;
    HangSlot slot = prefs.slots[std::size_t(f.figure.slot)];
    Dangle& rope = f.figure.rope;
    const double top = prefs.fromTop ? on->frame.maxY() : on->visibleFrame.maxY();
    // The rope's stretch under its load at rest. It is taken off the drop height so that the
    // settled body, not the unstretched rope, ends there: with top 1000, stretch 10 and a drop at
    // 850, the length is 140.
    const double gk = rope.gravity / rope.stiffness;
    const Point at = drop.value_or(Point{rope.anchor.x, top - slot.length - gk});
    if (on->frame.width > 0) {
        slot.x = std::clamp((at.x - on->frame.minX()) / on->frame.width, 0.02, 0.98);
        slot.length = std::clamp(top - at.y - gk, 30.0, 170.0);
        slot.display = f.figure.display;
    }
    rope.anchor = anchorPoint(*on, on->frame.minX() + on->frame.width * slot.x);
    rope.restLength = slot.length;
    fit(f);
    // Recorded before the store changes, so a following refresh() finds nothing new to build and
    // keeps this friend and its swing.
    if (built_ && std::size_t(f.figure.slot) < built_->slots.size()) built_->slots[std::size_t(f.figure.slot)] = slot;
    prefs.slots[std::size_t(f.figure.slot)] = slot;
    env_.store.prefs.set(std::move(prefs));
}

void HangingFriends::ring(Friend& f) {
    const HangPrefs& prefs = env_.store.prefs.get();
    if (prefs.sound) env_.chime(f.figure.slot, prefs.volume);
    if (still_) return;
    const auto found = panels_.find(f.figure.display);
    if (found == panels_.end()) return;
    // From the middle of the charm.
    found->second->sparkle(f.figure.rope.position - Point{0, f.figure.charmSize.height / 2} - found->second->frame().origin());
}

void HangingFriends::showMenu(const HotspotPanel::MouseEvent& event) {
    ClickRecognizer::Gestures finish;
    // Opening the menu ends a running drag with no speed. handle() needs pressed_ for this, so it
    // is cleared only afterwards.
    if (dragging_) finish.push_back({Kind::dragEnded, env_.pointer(), {}});
    clicks_ = ClickRecognizer{};
    handle(finish);
    dragging_ = false;
    pressed_ = nullptr;
    if (!env_.popMenu) return;

    HangingStore& store = env_.store;
    const HangPrefs prefs = store.prefs.get();
    std::vector<QAction*> winds;
    for (WindLevel level : tessel::allCases<WindLevel>()) {
        winds.push_back(FriendMenu::item(label(level), prefs.wind == level,
                                         [&store, level] { change(store, [level](HangPrefs& p) { p.wind = level; }); }));
    }
    // The ticks show the preferences as the menu opened, but an item edits what is stored when it
    // is chosen, through the store alone, so it does not depend on a friend still existing.
    env_.popMenu(
        {
            FriendMenu::submenu(tessel::L("바람"), winds),
            FriendMenu::item(tessel::L("풍경 소리"), prefs.sound,
                             [&store] { change(store, [](HangPrefs& p) { p.sound = !p.sound; }); }),
            FriendMenu::item(tessel::L("다른 창보다 위에 두기"), prefs.onTop,
                             [&store] { change(store, [](HangPrefs& p) { p.onTop = !p.onTop; }); }),
            FriendMenu::item(tessel::L("대롱대롱 친구 치우기"), false,
                             [&store] { change(store, [](HangPrefs& p) { p.on = false; }); }),
        },
        event.location);
}

}  // namespace kettlemoor
