// App/Meadow holds the meadow strip.
#include <algorithm>
#include <chrono>
#include <string>

#include "Kettlemoor/Services/Text/LinePick.hpp"
#include "Kettlemoor/App/Meadow/MeadowFriends.hpp"
#include "Kettlemoor/App/Buddy/Reaction.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace {

using Gesture = ClickRecognizer::Gesture;
using Type = HotspotPanel::MouseEvent::Type;

constexpr double fastClick = 0.7;
// Seconds after a spoken line in which a reaction other than dizzy or pout stays silent.
constexpr double talkingGap = 4;

std::string gaitName(BuddyGait gait) {
    switch (gait) {
        case BuddyGait::walk: return "walk";
        case BuddyGait::run: return "run";
        case BuddyGait::sleep: return "sleep";
        case BuddyGait::eat: return "eat";
        case BuddyGait::stand: return "stand";
        case BuddyGait::special: return "special";
        case BuddyGait::dizzy: return "dizzy";
        case BuddyGait::sulk: return "sulk";
        case BuddyGait::study: return "study";
    }
    return "stand";
}

}  // namespace

void MeadowFriends::mouse(const HotspotPanel::MouseEvent& event, const std::shared_ptr<MeadowFriend>& f) {
    const desktop::Point p = event.location;
    const double t = now();
    switch (event.type) {
        case Type::leftDown:
            if (event.control) {
                showMenu(event, f);
                break;
            }
            if (event.option) {
                quickAsk(f);
                break;
            }
            // handle() works on the friend in pressed_, so anything mouseDown() returns here still
            // belongs to an earlier press and is dropped when there is none.
            handle(clicks_.mouseDown(p, t));
            pressed_ = f;
            if (strip_) {
                const desktop::Rect frame = strip_->frame();
                // The offset from the pointer to the friend's foot point, so that it does not jump
                // to the pointer: with the strip at x = 50, the friend at 100 and the pointer at
                // 140, grab_.x is 10, and dragging to 200 puts it at 200 + 10 - 50 = 160.
                grab_ = {f->walk.x + frame.minX() - p.x, f->walk.y + frame.minY() + ground - p.y};
            }
            break;
        case Type::rightDown: showMenu(event, f); break;
        case Type::leftUp: {
            auto gestures = clicks_.mouseUp(p, t);
            // The meadow does not wait for a second click.
            if (clicks_.pollAt()) {
                // A set pollAt() means the recogniser is holding the click back for a possible
                // second one. Starting it afresh and reporting a single lets the friend answer at
                // once; runs of clicks are counted in its combo instead.
                clicks_ = ClickRecognizer();
                gestures = {Gesture{Gesture::Kind::single, p, {}}};
            }
            handle(gestures);
            pressed_.reset();
            break;
        }
        case Type::leftDragged: handle(clicks_.mouseMoved(p, t)); break;
        case Type::moved:
        case Type::exited: rubbed(p); return;
        case Type::entered: return;
        case Type::other: break;
    }
    scheduleFast();
}

void MeadowFriends::handle(const ClickRecognizer::Gestures& gestures) {
    if (!pressed_ || !strip_) return;
    const std::shared_ptr<MeadowFriend> f = pressed_;
    const desktop::Rect frame = strip_->frame();
    for (const Gesture& g : gestures) {
        switch (g.kind) {
            case Gesture::Kind::single:
            case Gesture::Kind::double_: {
                if (services_.quickAskOpen && services_.quickAskOpen() && services_.closeQuickAsk) services_.closeQuickAsk();
                const double t = now();
                // Clicks at 10.0, 10.5 and 11.0 count 1, 2, 3, and the third makes it dizzy. The
                // fourth gets an ordinary play again. The fifth makes it pout and sets the count
                // back to 0, so the next click counts as 1 however soon it comes.
                f->combo.count = t - f->combo.last <= fastClick ? f->combo.count + 1 : 1;
                f->combo.last = t;
                MeadowReaction r;
                if (f->combo.count == 3) {
                    r = {Reaction::dizzy, BuddyGait::dizzy};
                } else if (f->combo.count >= 5) {
                    r = {Reaction::pout, BuddyGait::stand};
                    f->combo.count = 0;
                } else {
                    // Only plays the friend has an animation for are offered. If there are none,
                    // the standing ones are, since gait() shows stand for a reaction without
                    // frames.
                    std::vector<MeadowReaction> candidates;
                    for (const auto& play : MeadowReaction::plays())
                        if (f->has(play.gait)) candidates.push_back(play);
                    if (candidates.empty())
                        for (const auto& play : MeadowReaction::plays())
                            if (play.gait == BuddyGait::stand) candidates.push_back(play);
                    r = LinePick::pick("meadow.react." + std::to_string(f->slot), candidates);
                }
                services_.cry(FriendCry::of(r.reaction), "meadow-" + std::to_string(f->slot), f->character);
                react(f, r, t);
                neighbourLooks(f, r.reaction == Reaction::dizzy || r.reaction == Reaction::pout);
                break;
            }
            case Gesture::Kind::dragBegan:
                // While held is set, react() and a neighbour's delayed look leave the friend
                // alone.
                f->held = true;
                f->react.reset();
                f->walk.state = MeadowWalk::State::idle;
                break;
            case Gesture::Kind::dragged:
                f->walk.x = g.at.x + grab_.x - frame.minX();
                // Keeps the friend within the strip's height: with a strip of 300, a friend of 100
                // and a ground of 10, y ends at 190. The inner max keeps the upper bound from
                // dropping below 0, which std::clamp does not allow.
                f->walk.y = std::clamp(g.at.y + grab_.y - frame.minY() - ground, 0.0,
                                       std::max(0.0, frame.height - f->size.height - ground));
                f->walk.vy = 0;
                break;
            case Gesture::Kind::dragEnded:
                f->held = false;
                if (still_) {
                    f->stop();
                } else {
                    f->walk.y = std::max(0.0, f->walk.y);
                    f->walk.vy = 0;
                    f->walk.vx = 0;
                    f->walk.state = MeadowWalk::State::hop;
                }
                break;
        }
    }
}

// Starts a reaction and perhaps a line to go with it. Nothing happens to a friend that is held or
// no longer in friends_, as after a rebuild.
void MeadowFriends::react(const std::shared_ptr<MeadowFriend>& f, MeadowReaction r, double t,
                          const std::optional<std::string>& line) {
    if (f->held) return;
    const auto index = indexOf(*f);
    if (!index) return;
    if (r.reaction == Reaction::pout) f->facingLeft = !f->facingLeft;
    // Measured before stop() sets walk.y to 0, so that a friend caught in mid-reaction goes on
    // from the height it is seen at: a lift of 0.2 at a size of 100 with walk.y at 5 gives 25.
    const double lift = f->react ? pose(f->react->r.reaction, t - f->react->start, still_).lift * f->size.height : 0;
    const double height = lift + f->walk.y;
    f->stop();
    if (!still_ && height > 0) {
        f->walk.y = height;
        f->walk.state = MeadowWalk::State::hop;
    }
    f->frame = 0;
    f->clock = 0;
    // Sleep is a walk state rather than a reaction: gait() answers sleep while the friend sits,
    // and sitUntil is set 4 to 6 seconds ahead.
    if (r.gait == BuddyGait::sleep) {
        f->react.reset();
        f->walk.state = MeadowWalk::State::sit;
        f->sitUntil = t + uniform(4, 6);
    } else {
        f->react = MeadowFriend::Playing{r, t};
        if (const auto m = mark(r.reaction)) pop(m->text, m->color, *f, still_ ? 0.35 * f->size.height : 0);
    }
    layout(*f, t);

    const bool insists = r.reaction == Reaction::dizzy || r.reaction == Reaction::pout;
    // Dizzy and pout speak even within the gap and start a new one. Other reactions then play
    // without words, even with a line handed in.
    if (!insists && t < talkAfter_) return;
    talkAfter_ = t + talkingGap;
    const auto day = std::chrono::system_clock::now();
    const std::string g = gaitName(r.gait);
    const auto own = f->says.find(r.gait);
    std::string text;
    // A line handed in comes first, then the reaction's general lines if it insists or the friend
    // has none of its own for this gait. Both are dressed by the persona, while the friend's own
    // lines are said as they stand.
    if (line) {
        text = services_.persona(f->character).dress(*line, true, day);
    } else if (insists || own == f->says.end() || own->second.empty()) {
        text = services_.persona(f->character)
                   .dress(LinePick::pick("meadow." + std::string(rawValue(r.reaction)) + "." + g, r.lines()), true, day);
    } else {
        text = LinePick::pick("meadow.say." + std::to_string(f->slot) + "." + g, own->second);
    }
    sayLine(*index, text, true);
}

void MeadowFriends::sayLine(std::size_t index, const std::string& text, bool repeats) {
    services_.say(text, headAnchor(index), repeats);
}

void MeadowFriends::neighbourLooks(const std::shared_ptr<MeadowFriend>& f, bool worried) {
    const auto i = indexOf(*f);
    if (!i) return;
    std::vector<double> xs;
    // Kept in the order of friends_, so that the index neighbour() gives back fits it; the reach
    // passed is three widths of the clicked friend.
    for (const auto& other : friends_) xs.push_back(other->walk.x);
    const auto j = MeadowWalk::neighbour(*i, xs, 3 * f->size.width);
    if (!j) return;
    const std::shared_ptr<MeadowFriend> n = friends_[*j];
    if (n->held || n->react || n->walk.airborne()) return;
    std::weak_ptr<MeadowFriends*> weak = self_;
    // The neighbour may be grabbed or start a reaction during the delay, so both are checked
    // again. The weak handle ends the work if the scene is gone, while n and f stay alive even
    // through a rebuild.
    later(0.3, [weak, n, f, worried] {
        const auto self = weak.lock();
        if (!self || n->held || n->react) return;
        MeadowFriends& scene = **self;
        n->stop();
        n->facingLeft = n->walk.x > f->walk.x;
        if (!scene.still_) {
            n->walk.state = MeadowWalk::State::hop;
            n->walk.vy = hopSpeed;
        }
        if (worried)
            scene.pop("?", MarkColor::blue, *n);
        else
            scene.pop("!", MarkColor::orange, *n);
        const double t = scene.now();
        n->think = t + scene.uniform(3, 6);
        scene.layout(*n, t);
        scene.scheduleFast();
    });
}

// Renders an image once at its own size, rounded up to whole pixels, and keeps the outcome under
// its address. A missing mask is kept as well, so it is not tried again. build() clears the table,
// as a new image may come to lie at an old address.
const std::optional<AlphaHit>& MeadowFriends::hitOf(const SpriteImage* image) {
    auto hit = hits_.find(image);
    if (hit == hits_.end()) {
        const auto pixels = image->render(static_cast<int>(std::ceil(image->width())),
                                          static_cast<int>(std::ceil(image->height())), Appearance::light,
                                          Interpolation::none);
        hit = hits_.emplace(image, AlphaHit::from(pixels)).first;
    }
    return hit->second;
}

std::shared_ptr<MeadowFriend> MeadowFriends::friendAt(desktop::Point global) {
    if (!strip_ || friends_.empty()) return nullptr;
    const desktop::Rect frame = strip_->frame();
    const desktop::Point p{global.x - frame.minX(), global.y - frame.minY()};
    for (auto it = friends_.rbegin(); it != friends_.rend(); ++it) {
        const auto& f = *it;
        const SpriteImage* image = f->sprite.image.get();
        if (!image) continue;
        const std::optional<AlphaHit>& hit = hitOf(image);
        double x = p.x - (f->walk.x - f->size.width / 2);
        // Art facing left is mirrored, so the point is mirrored back before the test: in a width
        // of 40, 10 from the left becomes 30.
        if (f->facingLeft) x = f->size.width - x;
        const double y = p.y - f->sprite.position.y;
        if (hit && hit->hits({x, y}, f->size)) return f;
        // While it reacts, the box it would fill without the pose's lift counts too, so that a
        // pointer there does not lose the friend as it leaps. A mirrored x makes no difference to
        // this test.
        const double up = p.y - ground - f->walk.y;
        if (f->react && x >= 0 && x <= f->size.width && up >= 0 && up <= f->size.height) return f;
    }
    return nullptr;
}

void MeadowFriends::rubbed(desktop::Point pointer) {
    if (pressed_) return;
    const auto f = friendAt(pointer);
    const auto index = f ? indexOf(*f) : std::nullopt;
    // feed() comes first so that it hears of each move made without a press, also over empty
    // ground or a reacting friend; the other tests only decide whether anything comes of it.
    if (!rub_.feed(pointer, index, now()) || !f || f->react) return;
    const double t = now();
    react(f, {Reaction::blush, BuddyGait::special}, t, LinePick::pick("meadow.pet", MeadowReaction::petLines()));
    pop("♥", MarkColor::pink, *f, 0, 0.3 * f->size.width);
    scheduleFast();
}

std::vector<MeadowMenuItem> MeadowFriends::menuItems(const std::shared_ptr<MeadowFriend>& f) {
    std::weak_ptr<MeadowFriends*> weak = self_;
    std::weak_ptr<MeadowFriend> who = f;
    // Wraps an action so that it does nothing if the scene is gone by the time the item is chosen.
    const auto run = [weak](std::function<void(MeadowFriends&)> action) {
        return [weak, action] {
            if (const auto self = weak.lock()) action(**self);
        };
    };
    const MeadowPrefs prefs = services_.store.prefs.get();
    std::vector<MeadowMenuItem> items;
    items.push_back({tessel::L("퀵물어보기"), false, run([who](MeadowFriends& scene) {
                         if (const auto target = who.lock()) scene.quickAsk(target);
                     })});
    if (prefs.jumpRope && friends_.size() > 2 && !still_) {
        items.push_back({tessel::L("줄넘기"), false, run([](MeadowFriends& scene) {
                             scene.endGames();
                             scene.startRope(scene.now());
                             scene.scheduleFast();
                         })});
    }
    items.push_back({tessel::L("다 같이 뛰기"), false, run([](MeadowFriends& scene) { scene.cheer(false); })});
    items.push_back({tessel::L("다른 창보다 위에 두기"), prefs.onTop, run([](MeadowFriends& scene) {
                         // Read again when chosen, so that a setting changed while the menu was
                         // open is not overwritten with an old value.
                         MeadowPrefs next = scene.services_.store.prefs.get();
                         next.onTop = !next.onTop;
                         scene.services_.store.prefs.set(next);
                     })});
    items.push_back({tessel::L("풀밭 친구들 치우기"), false, run([](MeadowFriends& scene) {
                         MeadowPrefs next = scene.services_.store.prefs.get();
                         next.on = false;
                         scene.services_.store.prefs.set(next);
                     })});
    return items;
}

void MeadowFriends::showMenu(const HotspotPanel::MouseEvent& event, const std::shared_ptr<MeadowFriend>& f) {
    // Ends any press under way while pressed_ is still set, so that a drag's end reaches the
    // friend and it is not left held.
    handle(clicks_.mouseUp(event.location, now()));
    clicks_ = ClickRecognizer();
    pressed_.reset();
    if (!strip_ || !strip_->clicksWindow(f->slot)) return;
    if (services_.closeQuickAsk) services_.closeQuickAsk();
    strip_->popMenu(f->slot, menuItems(f), event.location);
}

void MeadowFriends::quickAsk(const std::shared_ptr<MeadowFriend>& f) {
    const auto i = indexOf(*f);
    if (!i || !strip_ || !services_.toggleQuickAsk) return;
    services_.toggleQuickAsk(strip_->clicksWindow(f->slot), *i, headAnchor(*i));
}

}  // namespace kettlemoor
