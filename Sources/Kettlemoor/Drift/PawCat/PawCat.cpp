// Drift/PawCat holds the paw cat.
#include "Kettlemoor/Drift/PawCat/PawCat.hpp"

#include <algorithm>

#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/Drift/PawCat/PawCatCoat.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"

namespace kettlemoor {
namespace {

constexpr double kTick = 1.0 / 30;
// Caps the time credited to one tick, so a stall cannot make the wandering cat leap: at 36 points
// per second it moves at most 3.6 points per tick. Running legs are timed from their start and are
// not held back by this.
constexpr double kLongestStep = 0.1;
constexpr double kRunSpeed = 1100;  // points per second
// Runs shorter than 385 points (1100 * 0.35) all take this long, so a short hop is still visible
// as a run.
constexpr double kShortestLeg = 0.35;
constexpr double kCalmLeg = 0.15;
constexpr double kEdge = 20;  // the playing cat keeps this far from the screen's sides

// The comparisons are strict, so rectangles that merely share an edge do not overlap.
bool overlaps(const desktop::Rect& a, const desktop::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

}  // namespace

// nextRest_ calls now(), which reads queue_, so queue_ must stay declared before it. The weak
// pointer to alive_ turns a press that arrives during or after destruction into a no-op.
DriftCat::DriftCat(Guard guard, Desk desk, PawCatSurface& surface, platform::MainQueue& queue)
    : guard_(std::move(guard)), desk_(std::move(desk)), surface_(surface), queue_(queue), nextRest_(now() + 8) {
    surface_.onGrab = [this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.lock()) grab();
    };
}

DriftCat::~DriftCat() { surface_.onGrab = nullptr; }

double DriftCat::now() const { return queue_.clock().uptime(); }

// Follows the cached sprite's size, so it can change whenever refreshCache() builds another one.
// Positions are the panel's lower left corner, which is why right-hand limits subtract this width.
desktop::Size DriftCat::panelSize() const {
    if (!cache_) return {80, 60};
    const PointSize grown = DriftCatArt::grown(cache_->imageSize());
    return {grown.width, grown.height};
}

// The screen chosen by the last pounce holds until hide(), so the cat runs, leaves and plays on
// there; otherwise it is the first screen listed. With no screens the result is an empty
// rectangle.
desktop::Rect DriftCat::screen() const {
    if (onScreen_) return onScreen_->visibleFrame;
    const auto screens = desk_.screens();
    return screens.empty() ? desktop::Rect{} : screens.front().visibleFrame;
}

std::optional<desktop::Rect> DriftCat::frontWindow(const std::vector<desktop::ListedWindow>& windows,
                                                   std::uint32_t lookWindow, const std::set<std::int32_t>& pids) {
    for (const auto& window : windows) {
        // An id of 0 means the look has no window of its own, and then only the process ids can
        // match.
        const bool its = (lookWindow != 0 && window.id == lookWindow) || (window.pid && pids.contains(*window.pid));
        if (!its || window.layer != 0) continue;
        // A window that is too small or fully transparent is passed over and the search goes on
        // behind it: a 180 x 400 palette in front does not hide the document window below it.
        if (window.frame.width >= 200 && window.frame.height >= 120 && window.alpha > 0) return window.frame;
    }
    return std::nullopt;
}

// Starts or stops play only. A cat that is running, raised, landed, caught or leaving is left to
// finish, and tick() settles what follows.
void DriftCat::update() {
    if (HotspotPanel::qaInert) return;
    const bool allowed = guard_.cat() && guard_.wanted() && guard_.catPlays();
    if (mode_ == Mode::playing) {
        if (allowed) {
            refreshCache();
            draw();
        } else {
            hide();
        }
        return;
    }
    if (mode_ != Mode::hidden || !allowed) return;
    refreshCache();
    const desktop::Rect v = screen();
    pos_ = {v.minX() + 0.3 * v.width, v.minY()};
    mode_ = Mode::playing;
    arm();
    draw();
}

// Sends the cat to the target window's top edge from whatever mode it is in, replacing any play
// under way. `seconds` is how long the paw stays up, counted from the arrival and not from this
// call.
void DriftCat::pounce(const DriftSample& sample, double seconds) {
    if (HotspotPanel::qaInert) return;
    refreshCache();
    // A cat that cannot be seen cannot be caught: without its picture or a screen it stays away
    // and the guard only shows its still card.
    const auto screens = desk_.screens();
    if (!cache_ || screens.empty()) {
        guard_.caught();
        return;
    }
    desktop::Rect target;
    if (const auto window = desk_.window(sample)) {
        target = *window;
        // The first screen that the window touches becomes the cat's screen, and this must precede
        // the screen() call below, which gives the limits for the landing point.
        for (const auto& s : desk_.screens()) {
            if (overlaps(s.frame, target)) {
                onScreen_ = s;
                break;
            }
        }
    } else {
        const desktop::Rect v = screen();
        target = {v.midX() - 300, v.midY() - 200, 600, 400};
    }
    const desktop::Rect v = screen();
    const desktop::Size size = panelSize();
    // Y grows upward here, so maxY is the window's top and the cat stands 6 points below it, 68 %
    // of the way across: a window at x 100 and 1000 wide gives x 780. The clamps then keep the
    // whole panel on the visible screen, even for a window that is partly outside it.
    desktop::Point point{std::max(target.minX() + 0.68 * target.width, v.minX()), target.maxY() - 6};
    point.x = std::min(point.x, v.maxX() - size.width);
    point.y = std::min(point.y, v.maxY() - size.height);
    // A hidden or leaving cat enters from just outside the screen side nearer to the landing
    // point; in the other modes it runs from where it is. pos_ must be settled before go(), which
    // takes it as the start of the leg.
    if (mode_ == Mode::hidden || mode_ == Mode::leaving)
        pos_ = {v.maxX() - point.x > point.x - v.minX() ? v.minX() - size.width : v.maxX(), point.y};
    go(point, Mode::running);
    play_ = {seconds, PawPlay::Phase::running, std::nullopt};
    arm();
    draw();
}

// Once the paw has landed a press does nothing, so one play does not end in both a slam and a
// catch. The mode and hold are set before guard_.caught(), so a callback that looks at the cat
// finds it caught already.
void DriftCat::grab() {
    if (mode_ != Mode::running && mode_ != Mode::raised) return;
    const double t = now();
    if (!play_.grab(t)) return;
    mode_ = Mode::caught;
    holdUntil_ = t + (desk_.reduceMotion() ? 0.4 : 1.0);
    draw();
    guard_.caught();
}

void DriftCat::leave() {
    if (mode_ == Mode::hidden || mode_ == Mode::playing || mode_ == Mode::leaving) return;
    play_.phase = PawPlay::Phase::away;
    play_.raisedAt.reset();
    const desktop::Rect v = screen();
    const double width = panelSize().width;
    desktop::Point point;
    // If the cat is to play on, it drops to the bottom edge at its present x, kept 20 points from
    // the sides. Otherwise it runs off the nearer side: on a screen from 0 to 1920, a cat at x 400
    // goes left until its panel is 4 points outside.
    if (guard_.cat() && guard_.catPlays()) {
        point = {std::min(std::max(pos_.x, v.minX() + kEdge), v.maxX() - width - kEdge), v.minY()};
    } else {
        point = {v.maxX() - pos_.x > pos_.x - v.minX() ? v.minX() - width - 4 : v.maxX() + 4, pos_.y};
    }
    go(point, Mode::leaving);
}

// Does nothing while the timer runs, so callers need not check. Resetting lastTick_ keeps the time
// spent hidden out of the first step.
void DriftCat::arm() {
    if (timer_) return;
    lastTick_ = now();
    timer_ = queue_.every(kTick, 0.01, [this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.lock()) tick();
    });
}

void DriftCat::tick() {
    const double t = now();
    const double dt = std::min(t - lastTick_, kLongestStep);
    lastTick_ = t;
    frameClock_ += dt;
    switch (mode_) {
        case Mode::hidden: timer_.reset(); return;
        case Mode::playing: wander(t, dt); break;
        case Mode::raised:
            if (play_.tick(t)) {
                mode_ = Mode::landed;
                holdUntil_ = t + (desk_.reduceMotion() ? 0.3 : 0.7);
                guard_.slam();
            }
            break;
        case Mode::landed:
        case Mode::caught:
            if (holdUntil_ && t >= *holdUntil_) {
                holdUntil_.reset();
                leave();
            }
            break;
        case Mode::running:
        case Mode::leaving: {
            // Progress comes from the clock and not from summed steps, so late ticks do not
            // lengthen a leg. legSeconds_ is at least 0.15 once go() has run, so the division is
            // sound.
            const double progress = std::min((t - legStart_) / legSeconds_, 1.0);
            pos_ = from_ + (to_ - from_) * progress;
            if (progress < 1) break;
            if (mode_ == Mode::running) {
                mode_ = Mode::raised;
                // The catch window opens only now, with the paw going up on arrival; until then
                // raisedAt stays empty.
                if (play_.phase == PawPlay::Phase::running) {
                    play_.phase = PawPlay::Phase::raised;
                    play_.raisedAt = t;
                }
                facingLeft_ = false;
            } else if (guard_.cat() && guard_.catPlays()) {
                mode_ = Mode::playing;
            } else {
                hide();
                return;
            }
            break;
        }
    }
    draw();
}

// Alternates walks of 10 to 25 seconds with rests of 5 to 12. A resting cat returns early and
// keeps its place; a tick of 1/30 second moves a walking one 1.2 points.
void DriftCat::wander(double t, double dt) {
    if (restUntil_) {
        if (t >= *restUntil_) {
            restUntil_.reset();
            nextRest_ = t + desk_.random(10, 25);
        }
        return;
    }
    if (t >= nextRest_) {
        restUntil_ = t + desk_.random(5, 12);
        return;
    }
    const desktop::Rect v = screen();
    pos_.x += dt * vx_;
    pos_.y = v.minY();
    if (pos_.x < v.minX() + kEdge) {
        pos_.x = v.minX() + kEdge;
        // Sets the sign instead of flipping it, so a cat found far outside the limits, say after
        // the screen shrank, does not turn round on every tick.
        vx_ = std::abs(vx_);
    }
    const double right = v.maxX() - panelSize().width - kEdge;
    if (pos_.x > right) {
        pos_.x = right;
        vx_ = -std::abs(vx_);
    }
    facingLeft_ = vx_ < 0;
}

// Starts a straight leg from the current position; tick() moves along it. 2200 points take 2
// seconds, or 0.15 with reduced motion.
void DriftCat::go(desktop::Point to, Mode mode) {
    from_ = pos_;
    to_ = to;
    legStart_ = now();
    const double d = desktop::distance(from_, to_);
    legSeconds_ = desk_.reduceMotion() ? kCalmLeg : std::max(d / kRunSpeed, kShortestLeg);
    facingLeft_ = from_.x > to_.x;
    mode_ = mode;
}

void DriftCat::hide() {
    mode_ = Mode::hidden;
    play_.phase = PawPlay::Phase::away;
    play_.raisedAt.reset();
    surface_.hide();
    timer_.reset();
    cache_.reset();
    // The key must go with the cache: were it kept, refreshCache() would take the same coat and
    // size as already loaded and leave the cat without a picture.
    cacheKey_.clear();
    onScreen_.reset();
}

void DriftCat::refreshCache() {
    const DriftCoat coat = guard_.coat();
    const DriftCatSize size = guard_.size();
    std::string key = std::string(rawValue(coat)) + "@" + std::string(rawValue(size));
    if (key == cacheKey_) return;
    const auto character = coatCharacter(coat);
    // Returns before the key is stored, so the previous picture stays in use and the next call
    // tries again.
    if (!character) return;
    cacheKey_ = std::move(key);
    cache_ = std::make_shared<const DogSpriteCache>(*character, pixelSize(size), desk_.renderStyle(),
                                                    std::optional<Outfit>());
}

void DriftCat::draw() {
    if (!cache_ || mode_ == Mode::hidden) return;
    const double t = now();
    tessel::DogPose pose = tessel::DogPose::walk;
    PawPose paw = PawPose::none();
    bool still = true;
    switch (mode_) {
        case Mode::playing:
            pose = restUntil_ ? tessel::DogPose::lying : tessel::DogPose::slowWalk;
            still = false;
            break;
        case Mode::running:
        case Mode::leaving:
            pose = tessel::DogPose::run;
            still = false;
            break;
        case Mode::raised: {
            double progress = 0;
            // The paw rises in step with the catch window: 1 second into a window of 4 gives 0.25.
            if (play_.phase == PawPlay::Phase::raised && play_.raisedAt && play_.window > 0)
                progress = std::clamp((t - *play_.raisedAt) / play_.window, 0.0, 1.0);
            else if (play_.phase == PawPlay::Phase::slammed)
                progress = 1;
            paw = PawPose::up(progress);
            break;
        }
        case Mode::landed: paw = PawPose::down(); break;
        case Mode::caught: paw = PawPose::caught(); break;
        case Mode::hidden: return;
    }
    // Raised, landed and caught cats hold the first walking frame, with the paw or mark painted
    // over it; reduced motion freezes the other poses in the same way.
    still = still || desk_.reduceMotion();
    if (frameClock_ >= cache_->frameDuration(pose, 0.3, std::nullopt)) {
        frameClock_ = 0;
        ++frameIndex_;
    }
    const auto frames = cache_->frames(pose, std::nullopt, 0);
    SpriteImagePtr frame;
    // frameIndex_ runs on across changes of pose, so the remainder is what keeps it within the
    // current pose's frames.
    if (!frames.empty()) frame = still ? frames.front() : frames[std::size_t(frameIndex_) % frames.size()];
    const desktop::Size size = panelSize();
    // Clickable in just the two modes in which grab() accepts a press.
    surface_.show({frame, cache_, coatProfile(guard_.coat()), paw, facingLeft_, {pos_.x, pos_.y, size.width, size.height},
                   mode_ == Mode::running || mode_ == Mode::raised});
}

}  // namespace kettlemoor
