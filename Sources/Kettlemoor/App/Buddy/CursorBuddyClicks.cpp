/*
 * Turns raw mouse events on the buddy into modes for the tick steps to play out, and keeps its
 * clickable shape in line with the drawn sprite. mouse() feeds events to clicks_, handle() turns
 * the resulting gestures into reactions, a hand drag, a throw or a drop, and each of these
 * replaces mode_. pressAt_ marks a press that may still become a long press, so a drag, a menu or
 * a release must clear it.
 */
#include <algorithm>
#include <cmath>

#include "Kettlemoor/App/Buddy/CursorBuddy.hpp"
#include "Kettlemoor/Services/Text/LinePick.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"

namespace kettlemoor {

namespace {

constexpr double fastInterval = 1.0 / 30;

// Shortens v to the given length and keeps its direction: (3000, 4000) capped at 3000 becomes
// (1800, 2400). A zero vector is returned as it is, so there is no division by zero.
desktop::Vector capped(desktop::Vector v, double length) {
    const double l = v.length();
    return l > length ? v * (length / l) : v;
}

}  // namespace

void CursorBuddy::mouse(const HotspotPanel::MouseEvent& event) {
    using Type = HotspotPanel::MouseEvent::Type;
    const desktop::Point at = env_.pointer();
    const double t = event.time;
    switch (event.type) {
        case Type::leftDown:
            // The recognizer never sees a control click, and pressAt_ stays unset, so its release
            // cannot count as a long press.
            if (event.control) {
                showMenu(event);
                break;
            }
            pressAt_ = t;
            for (const auto& gesture : clicks_.mouseDown(at, t)) handle(gesture);
            break;
        case Type::leftUp: {
            // Only in these modes does a press of 0.4 s or more become a hop; in the others the
            // release goes on to the recognizer, which may be ending a drag.
            const bool calm = mode_.is<Mode::Act>() || mode_.is<Mode::React>() || mode_.is<Mode::Follow>();
            if (pressAt_ && t - *pressAt_ >= 0.4 && calm) {
                pressAt_.reset();
                resetClicks();
                hop();
                break;
            }
            pressAt_.reset();
            const auto gestures = clicks_.mouseUp(at, t);
            if (clicks_.pollAt()) {
                // No waiting for a double click: every plain click is a single at its release.
                resetClicks();
                handle({ClickRecognizer::Gesture::Kind::single, at, {}});
            } else {
                for (const auto& gesture : gestures) handle(gesture);
            }
            break;
        }
        case Type::leftDragged:
            for (const auto& gesture : clicks_.mouseMoved(at, t)) handle(gesture);
            break;
        case Type::rightDown: showMenu(event); break;
        default: break;
    }
    // The answer shows at once; a buddy stopped meanwhile (its menu rested it) stays stopped.
    if (running()) schedule(fastInterval);
}

void CursorBuddy::handle(const ClickRecognizer::Gesture& gesture) {
    using Kind = ClickRecognizer::Gesture::Kind;
    const double now = env_.uptime();
    switch (gesture.kind) {
        case Kind::single:
        case Kind::double_: countClick(now); break;
        case Kind::dragBegan:
            // A drag may well last longer than 0.4 s, and without this its release could be taken
            // for a long press.
            pressAt_.reset();
            endStory();
            hang(true, env_.pointer(), now);
            break;
        case Kind::dragged: break;
        case Kind::dragEnded: {
            const auto* hanging = mode_.as<Mode::Hang>();
            // The mode may have changed since the drag began, and a buddy clinging by itself is
            // not held by the mouse; neither may be thrown or dropped here.
            if (!hanging || !hanging->byHand) break;
            if (!still_ && gesture.velocity.length() >= 500) {
                fling(gesture.velocity, false);
                env_.cry(FriendCry::Kind::hop);
            } else {
                // The fall starts at rest and ends 0.6 drawn heights lower: 40 high at y 300, it
                // lands at 276, or on the area's bottom if that is higher.
                mode_ = Mode{Mode::Drop{0, position_.y - 0.6 * size_.height * scale_}};
            }
            break;
        }
    }
}

// Clicks at most 0.7 s apart build a combo: the third gives dizzy, the fifth pout, and the first,
// second and fourth a pick from the pool.
void CursorBuddy::countClick(double now) {
    if (now - combo_.last <= 0.7) {
        combo_.count += 1;
        combo_.last = now;
        if (combo_.count == 3) {
            react(Reaction::dizzy, now);
            return;
        }
        if (combo_.count >= 5) {
            // combo_.last stays recent, so a quick sixth click counts as the first of a new combo.
            combo_.count = 0;
            react(Reaction::pout, now);
            return;
        }
    } else {
        combo_.count = 1;
        combo_.last = now;
    }
    std::vector<Reaction> pool{Reaction::hearts,    Reaction::jump,   Reaction::spin,  Reaction::blush,
                               Reaction::surprised, Reaction::giggle, Reaction::sneeze};
    if (env_.partyOpen()) pool.push_back(Reaction::party);
    react(LinePick::pick("buddy.react", pool), now);
}

// Serves both a drag by hand and a buddy clinging to the pointer by itself. The end time of now +
// 4 matters only to the cling; stepHang ignores it while byHand is set.
void CursorBuddy::hang(bool byHand, desktop::Point cursor, double now) {
    const double w = size_.width * scale_, h = size_.height * scale_;
    Dangle dangle;
    dangle.anchor = cursor;
    dangle.restLength = std::max(0.3 * h, 10.0);
    dangle.stiffness = 60;
    dangle.gravity = 900;
    dangle.damping = 1.8;
    dangle.maxStretch = 2.5;
    dangle.taut = false;
    dangle.held = false;
    // The dangling point is the top centre of the sprite, and it starts at least 1 below the
    // cursor.
    dangle.position = dangle.limited({position_.x + w / 2, std::min(position_.y + h, cursor.y - 1)});
    dangle.velocity = byHand ? desktop::Vector{} : capped({0.3 * motion_.velocity.x, 0}, 3000);
    mode_ = Mode{Mode::Hang{dangle, byHand, now + 4}};
    if (!byHand) clingAfter_ = now + 16;
}

// Starts a flight. The moving point is the bottom centre of the sprite, so the walls are narrowed
// by half a width on each side: a visible frame from 0 to 1440 and a width of 60 give 30 to 1410.
void CursorBuddy::fling(desktop::Vector velocity, bool hop) {
    const double w = size_.width * scale_, h = size_.height * scale_;
    const desktop::Point centre{position_.x + w / 2, position_.y + h / 2};
    const auto& screens = env_.screens().screens();
    if (screens.empty()) return;
    const auto found = std::find_if(screens.begin(), screens.end(),
                                    [&](const desktop::Screen& s) { return s.frame.contains(centre); });
    const desktop::Rect vf = (found == screens.end() ? screens.front() : *found).visibleFrame;

    // A hop comes down at the height it left from, while a throw falls to the bottom of the
    // visible frame.
    const double floor = hop ? std::min(std::max(position_.y, vf.minY()), vf.maxY() - h) : vf.minY();
    const desktop::Rect walls{vf.minX() + w / 2, floor, std::max(0.0, vf.width - w), std::max(0.0, vf.maxY() - h - floor)};

    std::optional<Ledge> ledge;
    if (!hop) {
        if (const auto fw = env_.frontWindow()) {
            const double lo = std::max(fw->minX(), vf.minX());
            const double hi = std::min(fw->maxX(), vf.maxX());
            // The window's top edge serves as a ledge only if it is at least one and a half
            // buddies wide on this screen and the buddy fits above it.
            if (hi - lo - w >= w / 2 && fw->maxY() >= vf.minY() && vf.maxY() >= fw->maxY() + h) {
                ledge = Ledge{lo + w / 2, hi - w / 2, fw->maxY() - 2};
            }
        }
    }

    Fling f;
    f.position = {std::min(walls.maxX(), std::max(centre.x, walls.minX())),
                  std::min(walls.maxY(), std::max(position_.y, walls.minY()))};
    f.velocity = capped(velocity, 3000);
    f.walls = walls;
    f.ledge = ledge;
    mode_ = Mode{Mode::Fly{f}};
    schedule(fastInterval);
}

void CursorBuddy::hop() {
    endStory();
    env_.cry(FriendCry::Kind::hop);
    if (still_) {
        cheer(env_.uptime() + 1.2);
        return;
    }
    fling({0, 750}, true);
    mark("✦", MarkColor::yellow);
}

// A hard or bouncy landing makes the buddy dizzy for 2 s, but it speaks about it at most once in
// 30 s.
void CursorBuddy::land(const Fling& fling, double now) {
    landed_ = now;
    if (fling.impact > 1500 || fling.bounces >= 4) {
        mode_ = Mode{Mode::Act{BuddyGait::dizzy, now + 2}};
        if (now >= dizzyAfter_) {
            dizzyAfter_ = now + 30;
            sayDizzy();
        }
        return;
    }
    cheer(now + 1.2);
}

void CursorBuddy::takeClicks(desktop::Point origin, desktop::Size box, double rise, Turn turn, double pivot) {
    if (!surface_->made() || !surface_->visible() || showing_.empty()) {
        surface_->hideClicks();
        return;
    }
    // The index is held within showing_, which may have fewer pictures than the surface's last
    // index suggests.
    const auto index = static_cast<std::size_t>(std::max(0, surface_->spriteIndex()));
    const SpriteImage* image = showing_[std::min(index, showing_.size() - 1)].get();
    auto hit = hits_.find(image);
    if (hit == hits_.end()) {
        const auto pixels = image->render(static_cast<int>(std::ceil(image->width())),
                                          static_cast<int>(std::ceil(image->height())), Appearance::light,
                                          Interpolation::none);
        // A frame without a mask is tried again on the next frame.
        if (auto mask = AlphaHit::from(pixels)) hit = hits_.emplace(image, std::move(*mask)).first;
    }
    // NaN needs its own test, since std::max would pass it through. Otherwise 12.2 becomes 13 and
    // a negative rise 0.
    const double r = std::isnan(rise) ? 0 : std::max(std::ceil(rise), 0.0);
    const desktop::Rect drawn{0, r, box.width, box.height};
    const bool hasMask = hit != hits_.end();
    // The mask is copied only when the picture changes: a buddy that grows as it runs changes
    // its box on every frame.
    if (image != clickImage_ || clickShape_.hit.has_value() != hasMask) {
        // Left null without a mask, so the next frame compares unequal and takes a mask that has
        // turned up since.
        clickImage_ = hasMask ? image : nullptr;
        clickShape_.hit = hasMask ? std::optional<AlphaHit>(hit->second) : std::nullopt;
    }
    // The turn the picture is drawn with, about the same point of the sprite.
    using desktop::AffineTransform;
    AffineTransform turned;
    if (turn.angle != 0 || turn.sx != 1 || turn.sy != 1) {
        const desktop::Point p{0.5 * box.width, r + pivot * box.height};
        // Read from the last line up: move the turning point to zero, scale, rotate, move back.
        turned = AffineTransform::translation(p.x, p.y)
                     .after(AffineTransform::rotation(turn.angle))
                     .after(AffineTransform{turn.sx, 0, 0, turn.sy, 0, 0})
                     .after(AffineTransform::translation(-p.x, -p.y));
    }
    // The panel spans the turned sprite and the spot it rose from.
    desktop::Point low{0, 0}, high{box.width, box.height + r};
    for (const desktop::Point corner : {desktop::Point{drawn.minX(), drawn.minY()}, desktop::Point{drawn.maxX(), drawn.minY()},
                                        desktop::Point{drawn.minX(), drawn.maxY()}, desktop::Point{drawn.maxX(), drawn.maxY()}}) {
        const desktop::Point q = turned.apply(corner);
        low = {std::min(low.x, q.x), std::min(low.y, q.y)};
        high = {std::max(high.x, q.x), std::max(high.y, q.y)};
    }
    clickShape_.drawn = drawn;
    // Turns first, then shifts by the lowest corner, so that the shape starts at zero in the panel
    // placed below.
    clickShape_.transform = AffineTransform::translation(-low.x, -low.y).after(turned);
    // The spot stays where it is while the sprite spins over it: a quick second click there still
    // finds the buddy instead of the window under it.
    clickShape_.unturned.clear();
    if (r > 0) clickShape_.unturned.push_back({-low.x, -low.y, box.width, box.height});
    surface_->placeClicks({origin.x + low.x, origin.y - r + low.y, high.x - low.x, high.y - low.y}, clickShape_);
}

void CursorBuddy::showMenu(const HotspotPanel::MouseEvent& event) {
    pressAt_.reset();
    const auto* hanging = mode_.as<Mode::Hang>();
    const bool dragging = hanging && hanging->byHand;
    resetClicks();
    // A drag cut short by the menu drops the buddy.
    if (dragging) handle({ClickRecognizer::Gesture::Kind::dragEnded, env_.pointer(), {}});
    surface_->popMenu(event.location, [this] {
        settings_.cursorBuddy.set(false);
        if (env_.rested) env_.rested();
    });
}

// Asks the system at most once a second and adds the time passed since: 42 s read at 100 gives
// 42.6 at 100.6. An unknown idle time counts as 0.
double CursorBuddy::idleSeconds(double now) {
    if (now - idle_.read >= 1) idle_ = {now, env_.systemIdle().value_or(0)};
    return now - idle_.read + idle_.seconds;
}

void CursorBuddy::mark(std::string_view text, MarkColor color) {
    if (!surface_->made()) return;
    surface_->mark(text, color, spriteFrame_, still_, surface_->backingScale());
}

}  // namespace kettlemoor
