/*
 * Runs the meadow scene: refresh() compares the slots, look and screen with those last built and
 * then builds the friends and their strip, leaves them alone or tears them down. In between, one
 * repeating timer calls tick(), and schedule() sets its pace. Clicks from the strip carry a slot
 * number, which is looked up among the friends of the moment. Timer, click and anchor callbacks
 * hold a weak pointer to self_, so that they come to nothing once the scene is destroyed.
 */
#include "Kettlemoor/App/Meadow/MeadowFriends.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Kettlemoor/App/Buddy/Reaction.hpp"

namespace kettlemoor {

namespace {

constexpr int onTopLevel = 3;
constexpr int desktopLevel = 1;  // just above the desktop icons
// Share of the screen's full height given to services_.body() as the target: 135 for a screen 1080
// high.
constexpr double targetShare = 0.125;

}  // namespace

MeadowFriends::MeadowFriends(Services services)
    : services_(std::move(services)),
      timer_(queue()),
      life_(services_.life, {[this] {
                                 still_ = life_.still();
                                 refresh();
                             },
                             [this](PoseCard) { cheer(true); }}),
      still_(reduceMotion()),
      lastTick_(queue().clock().uptime()),
      self_(std::make_shared<MeadowFriends*>(this)) {}

MeadowFriends::~MeadowFriends() { timer_.stop(); }

double MeadowFriends::now() const { return queue().clock().uptime(); }

double MeadowFriends::uniform(double lo, double hi) const { return lo + (hi - lo) * services_.random(); }

bool MeadowFriends::awakeAndOn() const { return !friends_.empty() && services_.store.prefs.get().on && !life_.asleep(); }

// The check keeps a late click or visibility change from starting the timer again after
// teardown().
void MeadowFriends::scheduleFast() {
    if (awakeAndOn()) schedule(fastTick);
}

void MeadowFriends::start() { life_.start(); }

void MeadowFriends::refresh() {
    const MeadowPrefs prefs = services_.store.prefs.get();
    const auto screen = prefs.on && !life_.asleep() ? services_.screen() : std::nullopt;
    if (!screen) {
        teardown();
        return;
    }
    // A count of 0 is taken as 1, and no more slots are used than there are: a count of 3 with 2
    // slots makes 2 friends.
    const auto n = static_cast<std::size_t>(std::clamp<std::int64_t>(prefs.count, 1, maxFriends));
    Built built{{prefs.slots.begin(), prefs.slots.begin() + static_cast<std::ptrdiff_t>(std::min(n, prefs.slots.size()))},
                services_.look(),
                screen->frame,
                screen->visibleFrame};
    const int level = prefs.onTop ? onTopLevel : desktopLevel;
    // The level and the rope setting are not part of the comparison, so changing them leaves the
    // friends where they stand.
    if (!built_ || *built_ != built) build(built, *screen);
    if (strip_ && strip_->level() != level) strip_->setLevel(level);
    if (ropeRound_ && !prefs.jumpRope) endGames();
    if (!friends_.empty()) schedule(fastTick);
}

void MeadowFriends::build(const Built& built, const desktop::Screen& screen) {
    built_ = built;
    pressed_.reset();
    // The strip is made and wired up once and outlives teardown(), so its handlers are not
    // connected twice.
    if (!strip_) {
        strip_ = services_.makeStrip();
        std::weak_ptr<MeadowFriends*> weak = self_;
        strip_->onMouse = [weak](std::size_t key, const HotspotPanel::MouseEvent& event) {
            const auto self = weak.lock();
            if (!self) return;
            if (auto f = (*self)->friendForKey(key)) (*self)->mouse(event, f);
        };
        bag_.push_back(strip_->visibilityChanged.connect([this] { scheduleFast(); }));
    }
    // As wide as the screen and a third of its full height, resting on the bottom of the visible
    // area.
    const desktop::Rect frame{screen.frame.minX(), screen.visibleFrame.minY(), screen.frame.width,
                              screen.frame.height / 3};
    strip_->show(frame, services_.store.prefs.get().onTop ? onTopLevel : desktopLevel);
    for (const auto& f : friends_) strip_->hideClicks(f->slot);
    hits_.clear();
    ropeRound_.reset();
    dance_.reset();
    rope_.reset();
    // The first game is due 60 seconds from now for a random() of 0 and 150 for 1.
    gameAt_ = now() + (services_.random() * 180 + 120) * 0.5;
    std::vector<std::shared_ptr<MeadowFriend>> made;
    for (std::size_t i = 0; i < built.slots.size(); ++i)
        made.push_back(makeFriend(i, built.slots[i], frame.width, screen.frame.height * targetShare));
    friends_ = std::move(made);
    separate();
    const double t = now();
    for (const auto& f : friends_) arrange(*f, t);
    redraw();
}

std::shared_ptr<MeadowFriend> MeadowFriends::makeFriend(std::size_t i, const HangSlot& slot, double width,
                                                        double target) {
    auto f = std::make_shared<MeadowFriend>();
    f->slot = i;
    f->walk.x = width * slot.x;
    f->stop();
    MeadowBody body = services_.body(slot, target);
    f->frames = std::move(body.frames);
    f->says = std::move(body.says);
    f->smooth = body.smooth;
    if (!body.picture) {
        f->character = slot.character;
        // Counting from 0, friends 2, 5, 8 and so on eat at rest, if they have the art for it.
        if (i % 3 == 2 && f->has(BuddyGait::eat)) f->rest = BuddyGait::eat;
    }
    // The first walking frame sets the size used for all gaits; without one the size keeps its
    // default.
    if (f->has(BuddyGait::walk)) {
        const auto& first = f->frames.at(BuddyGait::walk).front();
        f->size = {first->width(), first->height()};
    }
    f->phase = uniform(0, 2 * std::numbers::pi);
    f->think = now() + uniform(1, 5);
    return f;
}

void MeadowFriends::teardown() {
    stopTimer();
    if (strip_) {
        for (const auto& f : friends_) strip_->hideClicks(f->slot);
        strip_->orderOut();
    }
    ropeRound_.reset();
    dance_.reset();
    rope_.reset();
    friends_.clear();
    pressed_.reset();
    // Forgotten so that the next refresh() with a screen builds again even if nothing has changed.
    built_.reset();
    if (strip_) strip_->draw({}, std::nullopt);
}

void MeadowFriends::stopTimer() {
    timer_.stop();
    // schedule() does nothing when the pace is unchanged, so a stopped timer that kept its old
    // interval here could not be started again at that pace.
    interval_ = 0;
}

void MeadowFriends::later(double seconds, std::function<void()> work) {
    std::erase_if(later_, [](const platform::Cancellable& c) { return !c.pending(); });
    later_.push_back(queue().after(seconds, std::move(work)));
}

void MeadowFriends::schedule(double interval) {
    // An unchanged pace leaves the running timer alone, so that frequent calls cannot keep putting
    // off its next tick.
    if (interval == interval_) return;
    interval_ = interval;
    std::weak_ptr<MeadowFriends*> weak = self_;
    timer_.start(interval, interval * 0.2, [weak] {
        if (const auto self = weak.lock()) (*self)->tick();
    });
    lastTick_ = now();
}

std::optional<std::size_t> MeadowFriends::indexOf(const MeadowFriend& f) const {
    for (std::size_t i = 0; i < friends_.size(); ++i)
        if (friends_[i].get() == &f) return i;
    return std::nullopt;
}

std::shared_ptr<MeadowFriend> MeadowFriends::friendForKey(std::size_t key) const {
    for (const auto& f : friends_)
        if (f->slot == key) return f;
    return nullptr;
}

// The point above the middle of a friend in screen coordinates, with the lift of its pose; none
// while the strip is hidden or once the index is past the end.
std::optional<desktop::Point> MeadowFriends::head(std::size_t i) const {
    if (!strip_ || !strip_->visible() || i >= friends_.size()) return std::nullopt;
    const MeadowFriend& f = *friends_[i];
    double lift = 0;
    if (f.react) lift = pose(f.react->r.reaction, now() - f.react->start, still_).lift * f.size.height;
    const desktop::Rect frame = strip_->frame();
    return desktop::Point{frame.minX() + f.walk.x, frame.minY() + ground + f.walk.y + lift + f.size.height};
}

// Works the point out anew on each call, so it follows the friend. It holds an index, so after a
// rebuild it follows whoever has that place in the list.
std::function<std::optional<desktop::Point>()> MeadowFriends::headAnchor(std::size_t index) const {
    std::weak_ptr<MeadowFriends*> weak = self_;
    return [weak, index]() -> std::optional<desktop::Point> {
        const auto self = weak.lock();
        return self ? (*self)->head(index) : std::nullopt;
    };
}

desktop::Rect MeadowFriends::qaStage(const std::vector<MeadowReaction>& poses, bool still) {
    still_ = still;
    const double t = now();
    double cursor = 40;
    std::optional<desktop::Rect> box;
    for (std::size_t i = 0; i < friends_.size() && i < poses.size(); ++i) {
        MeadowFriend& f = *friends_[i];
        const MeadowReaction pose = poses[i];
        f.facingLeft = pose.reaction == Reaction::pout;
        f.walk.x = cursor + f.size.width / 2;
        f.stop();
        if (pose.gait == BuddyGait::sleep) {
            f.react.reset();
            f.walk.state = MeadowWalk::State::sit;
        } else {
            // Started in the past so that the pose stands at 40% of its course: 0.6 seconds ago
            // for one of 1.5.
            f.react = MeadowFriend::Playing{pose, t - 0.4 * duration(pose.reaction)};
        }
        f.frame = still ? 0 : 1;
        layout(f, t);
        f.sprite.bob = false;
        if (pose.gait != BuddyGait::sleep) {
            if (const auto m = mark(pose.reaction)) pop(m->text, m->color, f);
            if (pose.reaction == Reaction::blush && pose.gait == BuddyGait::special)
                pop("♥", MarkColor::pink, f, 0, 0.3 * f.size.width);
        }
        const desktop::Rect frame{f.walk.x - f.size.width / 2, f.sprite.position.y, f.size.width, f.size.height};
        if (!box) {
            box = frame;
        } else {
            const double x0 = std::min(box->minX(), frame.minX()), y0 = std::min(box->minY(), frame.minY());
            const double x1 = std::max(box->maxX(), frame.maxX()), y1 = std::max(box->maxY(), frame.maxY());
            box = desktop::Rect{x0, y0, x1 - x0, y1 - y0};
        }
        cursor += f.size.width * 1.25;
    }
    redraw();
    still_ = reduceMotion();
    if (!box) return {};
    // A margin of 24 on each side, with the whole box moved up by 16: x 60, y 10, 100 by 80
    // becomes x 36, y 2, 148 by 128.
    return {box->x - 24, box->y - 24 + 16, box->width + 48, box->height + 48};
}

// The mark goes over the box the friend fills at its walk position, moved by lift and shift; the
// lift of a running pose is not added here.
void MeadowFriends::pop(std::string_view text, MarkColor color, const MeadowFriend& f, double lift, double shift) {
    if (!strip_) return;
    const desktop::Rect over{f.walk.x - f.size.width / 2 + shift, f.walk.y + ground + lift, f.size.width,
                             f.size.height};
    strip_->mark(text, color, over, still_, strip_->backingScale());
}

}  // namespace kettlemoor
