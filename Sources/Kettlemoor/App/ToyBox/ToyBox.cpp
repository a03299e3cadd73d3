/*
 * Offers the toys on the desktop to be played with and moves a kicked ball until it comes to rest.
 * played() starts a roll through kick(), and one shared timer then drives tick() for all the toys
 * in rolling_, which maps a toy's id to its signed speed. A toy that stops is dropped from the map
 * and its place is written to the store by save(). The timer stops when nothing rolls any more.
 */
#include "Kettlemoor/App/ToyBox/ToyBox.hpp"

#include <algorithm>
#include <cmath>
#include <random>

#include "Desktop/Screens.hpp"
#include "Kettlemoor/Sprite/Looks/DesktopKit.hpp"
#include "Kettlemoor/App/ToyBox/ToyStore.hpp"

namespace kettlemoor {

ToyBox::ToyBox(ToyStore& store, platform::MainQueue& queue, World world)
    : store_(store), queue_(queue), world_(std::move(world)), timer_(queue) {}

ToyBox& ToyBox::shared() {
    static ToyBox box(ToyStore::shared(), platform::MainQueue::shared(),
                      World{
                          [] {
                              const auto& screens = desktop::Screens::shared().space().screens();
                              return screens.empty() ? std::nullopt
                                                     : std::optional<desktop::Rect>(screens.front().visibleFrame);
                          },
                          [] { return DesktopKit::reduceMotion(); },
                          [engine = std::make_shared<std::mt19937_64>(std::random_device{}())] {
                              // The engine sits behind a shared pointer because std::function
                              // needs a copyable target and calls it as const; the copies share
                              // one sequence.
                              return std::uniform_real_distribution<double>(0, 1)(*engine);
                          },
                      });
    return box;
}

bool ToyBox::enabled() const {
    const ToyPrefs& prefs = store_.prefs.get();
    return prefs.on && !prefs.toys.empty();
}

std::optional<ToyPick> ToyBox::pick(desktop::Point near, double reach) const {
    if (!enabled()) return std::nullopt;
    std::vector<const Item*> candidates;
    for (const Item& item : items) {
        // Toys that are hidden, rolling or being pressed are left out, so a picked toy is at rest
        // at that moment.
        if (!item.piece->visible() || rolling(item.id) || (press && press->id == item.id)) continue;
        const desktop::Rect frame = item.piece->frame();
        // Measured to the middle of the toy's bottom edge, not to its centre.
        if (std::hypot(frame.midX() - near.x, frame.minY() - near.y) <= reach) candidates.push_back(&item);
    }
    if (candidates.empty()) return std::nullopt;
    const auto last = candidates.size() - 1;
    // With three candidates a draw of 0.5 gives 1.5 and so index 1. The limit covers a draw that
    // comes out as 1 through rounding, which would point past the end.
    const auto index = std::min(last, static_cast<std::size_t>(world_.random() * static_cast<double>(candidates.size())));
    const Item& chosen = *candidates[index];
    return ToyPick{chosen.id, chosen.kind, chosen.piece->frame()};
}

std::optional<desktop::Rect> ToyBox::frame(const std::string& id) const {
    const auto found = std::find_if(items.begin(), items.end(), [&](const Item& item) { return item.id == id; });
    if (found == items.end()) return std::nullopt;
    return found->piece->frame();
}

// The pointer leads into items and holds only until that container changes.
ToyBox::Item* ToyBox::find(const std::string& id) {
    const auto found = std::find_if(items.begin(), items.end(), [&](const Item& item) { return item.id == id; });
    return found == items.end() ? nullptr : &*found;
}

double ToyBox::speed(const std::string& id) const {
    const auto found = rolling_.find(id);
    return found == rolling_.end() ? 0 : found->second;
}

void ToyBox::played(const std::string& id, double dir) {
    Item* item = find(id);
    if (!item) return;
    switch (item->kind) {
        case ToyKind::ball: kick(*item, dir * kickSpeed); break;
        case ToyKind::slide: break;
        case ToyKind::trampoline:
        case ToyKind::cushion:
        case ToyKind::cloud:
            if (!world_.still()) item->piece->squash();
            break;
    }
}

void ToyBox::kick(Item& item, double vx) {
    // Under reduced motion the ball stays where it is; a zero speed would only start a timer with
    // nothing to move.
    if (world_.still() || vx == 0) return;
    rolling_[item.id] = vx;  // a new push replaces the current speed
    // A running timer keeps its own lastTick_; resetting it here would cost the toys already
    // rolling part of a step.
    if (timer_.running()) return;
    lastTick_ = queue_.clock().uptime();
    timer_.start(1.0 / 60, 0.003, [this] { tick(); });
}

void ToyBox::tick() {
    const double now = queue_.clock().uptime();
    // The step is held to maxStep, so a late tick after a stall does not throw the toy across the
    // screen.
    const double dt = std::clamp(now - lastTick_, 0.0, maxStep);
    lastTick_ = now;
    const auto visible = world_.visibleFrame();
    if (!visible) {
        // With no screen there are no edges to bounce from, so all rolls end where they are, and
        // none of these places is saved.
        rolling_.clear();
        timer_.stop();
        return;
    }
    // Works on a copy because the loop changes and erases entries of rolling_.
    const auto moving = rolling_;
    for (const auto& [id, v] : moving) {
        Item* item = find(id);
        if (!item) {
            rolling_.erase(id);
            continue;
        }
        const desktop::Rect frame = item->piece->frame();
        const double w = frame.width;
        const double mid = frame.midX();
        // Friction takes off a fixed amount per second and stops at 0 rather than turning the toy
        // round. At a speed of -100 and friction * dt of 4 the result is -96; at a speed of 3 it
        // is 0.
        double speed = friction * dt >= std::fabs(v) ? 0 : v - std::copysign(friction * dt, v);
        double newMid = mid + speed * dt;
        if (newMid < visible->minX() + w / 2) {
            newMid = visible->minX() + w / 2;
            // The sign is set from the edge, not by flipping: off the left edge the speed is
            // always positive, off the right one negative, so a toy cannot stick to a side.
            speed = bounce * std::fabs(speed);
        } else if (newMid > visible->maxX() - w / 2) {
            newMid = visible->maxX() - w / 2;
            speed = -bounce * std::fabs(speed);
        }
        item->piece->moveTo({newMid - w / 2, frame.minY()});
        // A wheel of half the toy's width rolling that far; rolling right turns it clockwise.
        if (w > 0) {
            // The angle is in radians, distance over radius: a toy 30 wide that moves 15 to the
            // right turns by -1. It uses the distance after the edge limit, so the spin matches
            // what is seen.
            item->spin -= (newMid - mid) / (w / 2);
            item->piece->turn(item->spin);
        }
        if (speed != 0) {
            rolling_[id] = speed;
        } else {
            rolling_.erase(id);
            // Saved only at rest, so a roll does not write the settings on every tick.
            save(*item);
        }
    }
    if (rolling_.empty()) timer_.stop();
}

void ToyBox::save(const Item& item) {
    const auto visible = world_.visibleFrame();
    if (!visible) return;
    ToyPrefs prefs = store_.prefs.get();
    const auto stored = std::find_if(prefs.toys.begin(), prefs.toys.end(), [&](const Toy& toy) { return toy.id == item.id; });
    // The toy may have left the settings while it rolled; it is not put back.
    if (stored == prefs.toys.end()) return;
    const desktop::Rect frame = item.piece->frame();
    // Places are kept as shares of the visible frame, so they carry over to another screen size: a
    // middle 250 from the left of a frame 1000 wide is stored as 0.25. A frame without width gives
    // the middle, one without height the bottom.
    const double x = visible->width > 0 ? (frame.midX() - visible->minX()) / visible->width : 0.5;
    const double y = visible->height > 0 ? (frame.minY() - visible->minY()) / visible->height : 0;
    const Toy rested(stored->id, stored->kind, x, y);
    if (rested == *stored) return;
    *stored = rested;
    store_.prefs.set(std::move(prefs));
}

}  // namespace kettlemoor
