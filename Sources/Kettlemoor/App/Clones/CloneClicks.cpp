/*
 * Turns mouse events on a clone's hotspot into reactions, drags, throws and menus. mouse() feeds a
 * press to the click recognizer, and handle() applies the resulting gestures to the clone in
 * pressed_, which therefore has to stay set until they are handled. pollClicks() covers what no
 * event reports, such as a release that never arrived, and endPress() closes a press from outside.
 * Menu entries and the quick question's callback may run later, so they carry ids and a weak
 * liveness token.
 */
#include <cmath>
#include <memory>

#include "Kettlemoor/App/Clones/DesktopClones.hpp"
#include "Kettlemoor/Services/Text/LinePick.hpp"
#include "Kettlemoor/App/QuickAsk/FriendQuickAsk.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

using Gesture = ClickRecognizer::Gesture;
using MouseType = HotspotPanel::MouseEvent::Type;

// Seconds allowed since the previous click, not since the first one of the combo.
constexpr double kComboWindow = 0.7;
constexpr int kDizzyCount = 3;
// The count must exceed this, so the fifth quick click pouts.
constexpr int kPoutAfter = 4;
constexpr double kThrowSpeed = 500;
constexpr double kFastestThrow = 3000;
// Seconds a press must have lasted before a button found up is taken as a missed release.
constexpr double kLostRelease = 0.5;

std::string friendKey(const Clone& clone) { return "clone-" + clone.id; }

}  // namespace

std::optional<std::string> DesktopClones::characterOf(const std::string& id) const {
    for (const CloneSpot& spot : env_.store.prefs.get().clones)
        if (spot.id == id) return spot.character;
    return std::nullopt;
}

Clone* DesktopClones::cloneAt(desktop::Point p) {
    if (!panel_) return nullptr;
    const desktop::Rect panel = panel_->frame();
    // Searched from the back, so where clones overlap the later one in the list gets the pointer.
    for (auto it = clones_.rbegin(); it != clones_.rend(); ++it) {
        Clone& clone = **it;
        if (clone.lent || !clone.shown) continue;
        double lx = p.x - panel.x - (clone.walk.x - clone.size.width / 2);
        // The mask belongs to the unmirrored image, so for a clone facing left the x is mirrored
        // instead.
        if (clone.facingLeft) lx = clone.size.width - lx;
        if (const AlphaHit* mask = hit(clone.shown->image)) {
            if (mask->hits({lx, p.y - panel.y - clone.shown->feet.y}, clone.size)) return &clone;
        }
        // While it reacts or hops, the whole box on its ground line also counts, without walk.y,
        // so it can be hit there even where the moving sprite is not.
        if (clone.react || clone.inAir()) {
            const double ly = p.y - panel.y - clone.ground;
            if (lx >= 0 && lx <= clone.size.width && ly >= 0 && ly <= clone.size.height) return &clone;
        }
    }
    return nullptr;
}

void DesktopClones::mouse(const HotspotPanel::MouseEvent& event, Clone& clone) {
    const desktop::Point p = event.location;
    const double now = event.time;
    switch (event.type) {
        case MouseType::leftDown:
            // Control and option clicks leave before the recognizer sees them, so they start no
            // press and no combo.
            if (event.control) {
                showMenu(clone, p);
                break;
            }
            if (event.option) {
                quickAsk(clone);
                break;
            }
            // pressed_ changes only after this call, so gestures still due from an earlier press
            // do not land on the new clone.
            handle(clicks_.mouseDown(p, now));
            pressed_ = &clone;
            pressStart_ = now;
            if (panel_) {
                const desktop::Rect panel = panel_->frame();
                // The offset from the pointer to the clone's middle and feet, which keeps the
                // clone from jumping to the pointer. Grabbed 10 points left of its middle, it
                // stays 10 points to the right of the pointer throughout the drag.
                grab_ = {clone.walk.x + panel.x - p.x, clone.ground + clone.walk.y + panel.y - p.y};
            }
            break;
        case MouseType::rightDown: showMenu(clone, p); break;
        case MouseType::leftUp: {
            ClickRecognizer::Gestures gestures = clicks_.mouseUp(p, now);
            // A click is acted on at the release, never waiting for a second one.
            if (clicks_.pollAt()) {
                // A fresh recognizer forgets this click, so a quick second one arrives as another
                // single and feeds the combo in click().
                clicks_ = ClickRecognizer();
                gestures = {Gesture{Gesture::Kind::single, p, {}}};
            }
            handle(gestures);
            pressed_ = nullptr;
            break;
        }
        case MouseType::leftDragged: handle(clicks_.mouseMoved(p, now)); break;
        default: break;
    }
    if (!clones_.empty() && enabled()) schedule(fastFrame);
}

void DesktopClones::handle(const ClickRecognizer::Gestures& gestures) {
    if (!pressed_ || !panel_) return;
    Clone& clone = *pressed_;
    const desktop::Rect panel = panel_->frame();
    const double now = env_.queue.clock().uptime();
    for (const Gesture& g : gestures) {
        switch (g.kind) {
            // Everything that could move the clone or decide for it is cancelled, so that only the
            // pointer places it.
            case Gesture::Kind::dragBegan:
                dragging_ = true;
                clone.held = true;
                clone.fling.reset();
                clone.react.reset();
                clone.stopWalk();
                clone.napping = false;
                clone.following.reset();
                clone.sitOnArrival = false;
                clone.toy.reset();
                break;
            case Gesture::Kind::dragged: {
                const double w = clone.size.width, h = clone.size.height;
                clone.walk.x = std::min(std::max(g.at.x + grab_.x - panel.x, w / 2), panel.width - w / 2);
                // The targets move along with the position; otherwise the clone would walk off to
                // an old goal once released.
                clone.walk.target = clone.walk.x;
                clone.ground = clone.groundTarget = std::min(std::max(g.at.y + grab_.y - panel.y, 0.0), panel.height - h);
                layout(clone, now);
                redraw();
                break;
            }
            case Gesture::Kind::dragEnded: {
                dragging_ = false;
                clone.held = false;
                clone.touched = now;
                const double speed = g.velocity.length();
                // A slow release, or one while motion is off or reduced, just sets the clone down
                // and saves its place.
                if (motion() && !life_.still() && speed >= kThrowSpeed) {
                    Fling fling;
                    fling.position = {clone.walk.x, clone.ground};
                    // Scaling keeps the direction: a release at 4500 is multiplied by 3000 / 4500,
                    // two thirds.
                    fling.velocity = speed > kFastestThrow ? g.velocity * (kFastestThrow / speed) : g.velocity;
                    // The walls bound the clone's middle and ground line, not its box. A clone 100
                    // wide in a panel 1000 wide may have x from 50 to 950.
                    fling.walls = {clone.size.width / 2, 0, std::max(0.0, panel.width - clone.size.width),
                                   std::max(0.0, panel.height - clone.size.height)};
                    clone.fling = fling;
                    if (env_.cry) env_.cry(FriendCry::Kind::hop, friendKey(clone), characterOf(clone.id));
                } else {
                    save({&clone});
                }
                break;
            }
            case Gesture::Kind::single:
            case Gesture::Kind::double_: click(clone, now); break;
        }
    }
}

void DesktopClones::click(Clone& clone, double now) {
    const Reaction r = [&] {
        // In a quick series, clicks one, two and four draw from the pool, the third gives dizzy
        // and the fifth pout. The count then goes back to 0 but the time stays, so the next quick
        // click counts as one again.
        if (now - clone.combo.last <= kComboWindow) {
            ++clone.combo.count;
            clone.combo.last = now;
            if (clone.combo.count == kDizzyCount) return Reaction::dizzy;
            if (clone.combo.count > kPoutAfter) {
                clone.combo.count = 0;
                return Reaction::pout;
            }
        } else {
            clone.combo = {1, now};
        }
        std::vector<Reaction> pool{Reaction::hearts,    Reaction::jump,   Reaction::spin,  Reaction::blush,
                                   Reaction::surprised, Reaction::giggle, Reaction::sneeze};
        if (env_.partyOpen && env_.partyOpen()) pool.push_back(Reaction::party);
        return LinePick::pick("buddy.react", pool);
    }();
    if (env_.cry) env_.cry(FriendCry::of(r), friendKey(clone), characterOf(clone.id));
    behaviour_.react(clone, r, now);
}

void DesktopClones::pollClicks(double now, desktop::Point pointer) {
    // Asking for the button is a round trip to the X server: without a press or a pending click
    // there is nothing to ask it for.
    if (!pressed_ && !clicks_.pollAt()) return;
    // Read once, so both decisions below rest on the same answer.
    const bool down = env_.leftButtonDown();
    handle(down ? ClickRecognizer::Gestures{} : clicks_.poll(now));
    if (pressed_ && now - pressStart_ > kLostRelease && !down) endPress(pointer);
}

void DesktopClones::endPress(desktop::Point pointer) {
    ClickRecognizer::Gestures gestures;
    // The empty velocity is below the throwing speed, so a drag cut short sets the clone down and
    // saves it. This must be built before dragging_ is cleared, and handled before pressed_ is.
    if (dragging_) gestures.push_back(Gesture{Gesture::Kind::dragEnded, pointer, {}});
    clicks_ = ClickRecognizer();
    dragging_ = false;
    handle(gestures);
    pressed_ = nullptr;
}

std::vector<DesktopClones::MenuEntry> DesktopClones::menuItems(const Clone& clone) {
    const ClonePrefs& prefs = env_.store.prefs.get();
    const std::weak_ptr<int> alive = alive_;
    std::vector<MenuEntry> items;
    // The id is copied because the clone may be gone by the time the entry is chosen; the token
    // tells whether this object still exists.
    items.push_back({tessel::L("이 친구 치우기"), [this, alive, id = clone.id] {
                         if (alive.lock()) remove({id});
                     }, false, std::nullopt});
    items.push_back({tessel::L("놀이"), {}, false, clone.id});
    if (social() && prefs.tag)
        items.push_back({tessel::L("술래잡기"), [this, alive] {
                             if (alive.lock()) behaviour_.games().startGame(true);
                         }, false, std::nullopt});
    if (social() && prefs.train)
        items.push_back({tessel::L("기차놀이"), [this, alive] {
                             if (alive.lock()) behaviour_.games().startGame(false);
                         }, false, std::nullopt});
    CloneStore& store = env_.store;
    // The two entries that only change preferences capture the store alone and need no token.
    items.push_back({tessel::L("모두 치우기"), [&store] {
                         ClonePrefs cleared = store.prefs.get();
                         cleared.clones.clear();
                         store.prefs.set(std::move(cleared));
                     }, false, std::nullopt});
    items.push_back({tessel::L("움직이기"),
                     [&store] {
                         // The preferences are read again when the entry is chosen, so it flips
                         // the value of that moment, not the one shown by the check mark.
                         ClonePrefs flipped = store.prefs.get();
                         flipped.moves = !flipped.moves;
                         store.prefs.set(std::move(flipped));
                     },
                     prefs.moves, std::nullopt});
    return items;
}

void DesktopClones::showMenu(Clone& clone, desktop::Point at) {
    // A clone in mid-drag is set down before the menu opens.
    endPress(at);
    if (env_.popMenu) env_.popMenu(menuItems(clone), at);
}

void DesktopClones::quickAsk(Clone& clone) {
    if (!clone.hot) return;
    // The clone's id names it among every character; its click panel is no window of this program's.
    FriendQuickAsk::shared().toggle(nullptr, FriendQuickAsk::Key{clone.id},
                                    [this, alive = std::weak_ptr<int>(alive_), id = clone.id] {
                                        return alive.expired() ? std::nullopt : head(id);
                                    });
}

}  // namespace kettlemoor
