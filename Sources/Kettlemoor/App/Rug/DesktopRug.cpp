// App/Rug holds the desktop rug: window, store, gestures, menu, photo (docs/RUG.md).
#include "Kettlemoor/App/Rug/DesktopRug.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Desktop/Pointer.hpp"
#include "Desktop/Screens.hpp"
#include "Desktop/SessionWatcher.hpp"
#include "Kettlemoor/Sprite/Looks/DesktopKit.hpp"
#include "Kettlemoor/App/Rug/RugMenu.hpp"
#include "Kettlemoor/App/Rug/RugStore.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Assistant/Chat/AssistantModel.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Platform/WorkerPool.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

// A frame's substeps end when less than this is left of its time.
constexpr double kLeftoverTime = 1e-9;
// A cloth point counts towards footprint() when the mask at its place is at least this.
constexpr double kFootprintMask = 0.5;
constexpr int kOutlineSplit = 2;

// The smallest and largest x and y of the points.
struct Bounds {
    // Starts inside out, so the first point sets both ends. Without points the values stay
    // infinite, which is why the callers check for an empty list first.
    double minX = std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();
};
Bounds bounds(const std::vector<Vec3>& points) {
    Bounds b;
    for (const Vec3& p : points) {
        b.minX = std::min(b.minX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxX = std::max(b.maxX, p.x);
        b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}

}  // namespace

// Neither the watcher nor the rug is ever deleted, so the signal pointers taken from the session
// stay valid for as long as the rug listens to them.
DesktopRug& DesktopRug::shared() {
    static desktop::SessionWatcher* session = new desktop::SessionWatcher();
    static DesktopRug* rug = new DesktopRug(Environment{
        .queue = platform::MainQueue::shared(),
        .store = RugStore::shared(),
        .makeWindow = [] { return RugWindow::onDesktop(); },
        .firstVisibleFrame = []() -> std::optional<desktop::Rect> {
            const auto& screens = desktop::Screens::shared().space().screens();
            if (screens.empty()) return std::nullopt;
            return screens.front().visibleFrame;
        },
        .pointer = [] { return desktop::Pointer::location(); },
        .reduceMotion = [] { return DesktopKit::reduceMotion(); },
        .politeVoice =
            [] {
                return AssistantModel::persona(AppSettings::shared(), AssistantSettings::shared()).style ==
                       tessel::PersonaStyle::polite;
            },
        .say =
            [](const std::string& text) {
                SpeechOptions options;
                options.repeats = true;
                SpeechBubbleCenter::shared().say(text, SpeechSource::system, options);
            },
        .painter = RugTextures::Painter::standard(),
        .background = [](std::function<void()> job) { platform::WorkerPool::shared().run(std::move(job)); },
        .menuChoices = [](const RugPrefs& prefs) { return RugMenu::choices(prefs); },
        .pickPhoto = [](std::function<void(std::optional<std::string>)> done) { RugMenu::pickPhoto(std::move(done)); },
        .screensChanged = &desktop::Screens::shared().changed,
        .lookChanged = {&AppSettings::shared().willChange, &CustomCharacterStore::shared().changed,
                        &OriginalCatalog::changed()},
        .screensDidSleep = &session->screensDidSleep,
        .screensDidWake = &session->screensDidWake,
        .sessionDidResignActive = &session->sessionDidResignActive,
        .sessionDidBecomeActive = &session->sessionDidBecomeActive,
        .displayOptionsChanged = &DesktopKit::displayOptionsChanged(),
    });
    return *rug;
}

// The texture callbacks reach into materials_ and scene_, and lastTick_ and still_ read env_, so
// the order in which the header declares these members matters. A callback may arrive before the
// rug is built: render() then returns without drawing.
DesktopRug::DesktopRug(Environment environment)
    : env_(std::move(environment)),
      lastTick_(env_.queue.clock().uptime()),
      still_(env_.reduceMotion()),
      textures_(env_.queue, env_.painter, env_.background,
                {[this](const RugFaces& faces, bool real, bool cut) { RugScene::dress(materials_, faces, real, cut); },
                 [this](bool real) { RugScene::light(scene_ ? &*scene_ : nullptr, real); },
                 [this] { render(true); }}) {}

DesktopRug::~DesktopRug() = default;

void DesktopRug::start() {
    // A second pass would connect the sleep and display signals again and run their handlers
    // twice.
    if (started_) return;
    started_ = true;
    // The store announces before it changes; the delay lets the new value land first.
    storeWatch_ = std::make_unique<platform::Debouncer>(env_.queue, storeDelay, [this] { refresh(); });
    storeWatch_->watch(env_.store.willChange);
    // A change of screens goes through the store's debouncer and ends in the same refresh().
    if (env_.screensChanged) storeWatch_->watch(*env_.screensChanged);

    // A new look only repaints the textures; cloth and scene stay. Nothing is done while the rug
    // is off or asleep, because refresh() retextures when it comes back.
    lookWatch_ = std::make_unique<platform::Debouncer>(env_.queue, lookDelay, [this] {
        if (env_.store.prefs.get().on && !asleep_ && cloth_ && retexture()) render(true);
    });
    for (platform::Signal<>* signal : env_.lookChanged)
        if (signal) lookWatch_->watch(*signal);

    // The flag is set before refresh() runs, since refresh() reads it to choose between hiding and
    // showing.
    auto onSleep = [this](platform::Signal<>* signal, bool asleep) {
        if (!signal) return;
        bag_.push_back(signal->connect([this, asleep] {
            asleep_ = asleep;
            refresh();
        }));
    };
    onSleep(env_.screensDidSleep, true);
    onSleep(env_.sessionDidResignActive, true);
    onSleep(env_.screensDidWake, false);
    onSleep(env_.sessionDidBecomeActive, false);
    if (env_.displayOptionsChanged) {
        // Turning reduced motion on lays the cloth flat at its home in one step. Turning it off
        // moves nothing by itself; it lets later ticks simulate again.
        bag_.push_back(env_.displayOptionsChanged->connect([this] {
            still_ = env_.reduceMotion();
            if (still_) lieFlat();
        }));
    }
    refresh();
}

// Brings window, scene and cloth in line with the settings, the screen and the sleep state. It can
// run at any time: what already fits is kept, and a rug that was only hidden comes back with the
// same cloth.
void DesktopRug::refresh() {
    const RugPrefs prefs = env_.store.prefs.get();
    if (!prefs.on || asleep_) {
        teardown();
        return;
    }
    const std::optional<desktop::Rect> frame = env_.firstVisibleFrame();
    if (!frame) {
        teardown();
        return;
    }
    if (!window_) {
        window_ = env_.makeWindow();
        window_->onMouse = [this](const HotspotPanel::MouseEvent& e) { mouse(e); };
    }
    const Built wanted{*frame, prefs.size};
    // Only frame and size are compared. A new size on the same frame rebuilds the cloth but keeps
    // the scene. A new home does not count, so storing a resting place comes back through here
    // without moving the cloth.
    if (builtFor_ != wanted) {
        if (!builtFor_ || builtFor_->frame != *frame) {
            window_->setFrame(*frame);
            setUpScene(frame->size());
        }
        builtFor_ = wanted;
        // Both hold positions of the old cloth and would lay the new one by them.
        smoothing_.reset();
        gestures_.lift.reset();
        rebuildCloth(prefs);
    }
    // A softness change alone stiffens or loosens the lying cloth without moving it.
    cloth_->setBend(bendStiffness(prefs.softness));
    // The result is not needed, as the picture is drawn next in either case.
    retexture();
    window_->showInFront();
    render(true);
    wake();
}

// Needs builtFor_ to be set already, because the panel size is read from it. The meshes are made
// from the new cloth, so they have to be replaced along with it.
void DesktopRug::rebuildCloth(const RugPrefs& prefs) {
    const desktop::Size size = builtFor_->frame.size();
    cloth_.emplace(columns, rowCount, spacing(prefs.size), bendStiffness(prefs.softness), desktop::Point{0, 0},
                   desktop::Rect{0, 0, size.width, size.height});
    // homeOrigin() takes the cloth itself, so the cloth is first made at 0, 0 and then laid at its
    // home; progress 1 puts it there at once.
    const desktop::Point origin = RugScene::homeOrigin(*cloth_, size, prefs.home);
    cloth_->lay(ClothSheet::flatten(cloth_->rest(), cloth_->rest(), origin, 1));
    mesh_ = RugScene::mesh(*cloth_);
    shadowMesh_ = RugScene::shadowMesh(*cloth_);
}

// A new scene needs its light set here, since the light callback of the textures belongs to their
// own updates and not to a change of frame.
void DesktopRug::setUpScene(desktop::Size size) {
    scene_ = RugScene::scene(size, materials_);
    const auto& painted = textures_.painted();
    RugScene::light(&*scene_, painted && painted->finish == RugFinish::real);
}

// Called after whatever may set the cloth moving. A running timer is left alone, so its time
// measurement is not cut short; tick() stops it once the cloth rests.
void DesktopRug::wake() {
    if (timer_.pending() || !cloth_ || !env_.store.prefs.get().on || asleep_) return;
    // The first frame measures from now, not from whenever the cloth last moved.
    lastTick_ = env_.queue.clock().uptime();
    timer_ = env_.queue.every(frameInterval, frameTolerance, [this] { tick(); });
}

void DesktopRug::stopTimer() { timer_.cancel(); }

// Hides the rug but keeps window, cloth and builtFor_, so refresh() can show it again without
// building. An unfinished flattening or lift is dropped.
void DesktopRug::teardown() {
    stopTimer();
    smoothing_.reset();
    gestures_.lift.reset();
    if (window_) {
        window_->hide();
        window_->hideHotspot();
    }
}

// Runs one frame: first moves the cloth, by the flattening or by simulation, then draws it and
// decides whether the timer is still needed.
void DesktopRug::tick() {
    if (!cloth_) return;
    const double now = env_.queue.clock().uptime();
    const double last = lastTick_;
    lastTick_ = now;

    if (smoothing_) {
        // Starts fast and ends slowly: after 0.45 of the 0.9 seconds t and e are 0.5, and progress
        // is already 0.875.
        const double t = (now - smoothing_->start) / flattenSeconds;
        const double e = 1 - std::clamp(t, 0.0, 1.0);
        const double progress = 1 - e * e * e;
        // Each frame blends from the shape saved at the start, not from the previous frame, so
        // progress is not applied on top of itself.
        cloth_->lay(ClothSheet::flatten(smoothing_->from, cloth_->rest(), smoothing_->to, progress));
        if (t >= 1) smoothing_.reset();
    } else if (!still_) {
        // A frame of 1/60 second takes two substeps. After a stall of half a second only 0.1 is
        // simulated, in twelve substeps, so the cloth does not leap and the loop stays short.
        double remaining = std::clamp(now - last, 0.0, longestFrame);
        while (remaining > kLeftoverTime) {
            const double h = std::min(longestSubstep, remaining);
            remaining -= h;
            cloth_->substep(h);
        }
    }

    const bool notHeld = !cloth_->held();
    if (!smoothing_ && !gestures_.lift) {
        // With reduced motion nothing moves by itself, so one picture is enough.
        if (still_) {
            render(notHeld);
            stopTimer();
        } else if (!notHeld) {
            // The click panel keeps its place and shape while the cloth is held, so it does not
            // change under the drag it is receiving.
            render(false);
        } else if (cloth_->quiet() >= restingQuiet) {
            // The last picture also places the click panel, so that it fits the cloth as it will
            // lie from now on.
            render(true);
            stopTimer();
            keepRestingPlace();
        } else {
            // Moving the click panel is left out of most frames: eight pictures without it are
            // followed by one with it.
            render(sinceHot_ >= hotEvery);
        }
    } else {
        // During a flattening or a lift the timer keeps running, even if the cloth is quiet.
        render(notHeld && sinceHot_ >= hotEvery);
    }
}

// Draws the cloth as it lies now; hot also moves the click panel to it. Does nothing until window,
// scene, cloth and mesh all exist.
void DesktopRug::render(bool hot) {
    if (!cloth_ || !mesh_ || !scene_ || !window_) return;
    RugScene::dense(cloth_->grid(), dense_);
    const auto& painted = textures_.painted();
    const bool shadow =
        textures_.shadowsReady() && painted && painted->finish == RugFinish::real && shadowMesh_.has_value();
    RugScene::geometry(dense_, restExtent(), shadow, geometry_);
    // An empty mesh of the same type lets the choice below pass a reference instead of copying the
    // shadow mesh.
    static const std::optional<RugMesh> noShadow;
    window_->showPicture(rasterizer_.render(*scene_, materials_, *mesh_, shadow ? shadowMesh_ : noShadow, geometry_));
    ++sinceHot_;
    if (hot) {
        place(dense_);
        sinceHot_ = 0;
    }
}

// Puts the click panel around the cloth, rounded outwards to whole points: a cloth from 10.3 to
// 50.2 gets a panel from 10 to 51. The outline is shifted by the same corner, so it is relative to
// the panel, while the panel itself is placed in global points.
void DesktopRug::place(const ClothGrid& grid) {
    if (!window_ || !window_->isVisible() || grid.points.empty()) {
        // A hidden rug must not go on catching clicks.
        if (window_) window_->hideHotspot();
        return;
    }
    const Bounds b = bounds(grid.points);
    const double minX = std::floor(b.minX), minY = std::floor(b.minY);
    const double maxX = std::ceil(b.maxX), maxY = std::ceil(b.maxY);
    const auto& mask = textures_.mask();
    HotspotShape shape;
    shape.outline = RugMask::outline(mask ? &*mask : nullptr, grid, kOutlineSplit, {-minX, -minY});
    const desktop::Rect panel = window_->frame();
    // A cloth folded into a thin line still gets a panel it can be caught by.
    window_->placeHotspot({panel.x + minX, panel.y + minY, std::max(1.0, maxX - minX), std::max(1.0, maxY - minY)},
                          shape);
}

void DesktopRug::keepRestingPlace() {
    // Only a released cloth has a place to store, and clearing the flag makes each release count
    // once. On a panel 1600 wide, a cloth from 200 to 600 gets the home x 0.25.
    if (!pulled_ || !builtFor_ || cloth_->points().empty()) return;
    pulled_ = false;
    const Bounds b = bounds(cloth_->points());
    const desktop::Size panel = builtFor_->frame.size();
    RugPrefs prefs = env_.store.prefs.get();
    prefs.home = {(b.minX + b.maxX) / 2 / panel.width, (b.minY + b.maxY) / 2 / panel.height};
    if (prefs != env_.store.prefs.get()) env_.store.prefs.set(prefs);
}

bool DesktopRug::retexture() { return textures_.retexture(env_.store.prefs.get()); }

void DesktopRug::lieFlat() {
    if (!cloth_ || !builtFor_) return;
    const desktop::Point origin = RugScene::homeOrigin(*cloth_, builtFor_->frame.size(), home());
    cloth_->lay(ClothSheet::flatten(cloth_->points(), cloth_->rest(), origin, 1));
    render(true);
}

// Only sets up the animation; tick() moves the cloth, and wake() is needed because the timer is
// stopped at rest. Called again halfway, it starts anew from the shape reached so far.
void DesktopRug::smooth() {
    if (!cloth_ || !builtFor_) return;
    const desktop::Point origin = RugScene::homeOrigin(*cloth_, builtFor_->frame.size(), home());
    smoothing_ = Smoothing{cloth_->points(), origin, env_.queue.clock().uptime()};
    const std::string text = SpeechBubbleCenter::tidy(
        env_.politeVoice() ? tessel::L("주름을 쫙 펴고 있어요") : tessel::L("주름 쫙 펴는 중이야"));
    if (!text.empty()) env_.say(text);
    wake();
}

std::optional<desktop::Rect> DesktopRug::footprint() const {
    // teardown() keeps the cloth, so its existence does not show that the rug is visible; the
    // setting and the sleep flag have to be asked too.
    if (!env_.store.prefs.get().on || asleep_ || !cloth_ || !window_ || cloth_->points().empty()) return std::nullopt;
    const std::vector<Vec3>& points = cloth_->points();
    const std::vector<Vec3>& rest = cloth_->rest();
    std::vector<Vec3> inside;
    if (const auto& mask = textures_.mask()) {
        const desktop::Size extent = restExtent();
        for (std::size_t i = 0; i < points.size(); ++i) {
            // The mask is read at the point's place in the flat cloth, which stays the same
            // however the cloth is folded, while the bounds use where the point lies now. If no
            // point passes, the whole cloth counts.
            if (mask->value(rest[i].x / extent.width, rest[i].y / extent.height, false) >= kFootprintMask)
                inside.push_back(points[i]);
        }
    }
    const Bounds b = bounds(inside.empty() ? points : inside);
    const desktop::Rect panel = window_->frame();
    return desktop::Rect{panel.x + b.minX, panel.y + b.minY, b.maxX - b.minX, b.maxY - b.minY};
}

desktop::Point DesktopRug::home() const { return env_.store.prefs.get().home; }

// Needs a cloth. Sixteen columns have fifteen gaps, so a spacing of 20 gives 300 by 200 with
// eleven rows.
desktop::Size DesktopRug::restExtent() const {
    return {(cloth_->cols() - 1) * cloth_->spacing(), (cloth_->rows() - 1) * cloth_->spacing()};
}

void DesktopRug::mouse(const HotspotPanel::MouseEvent& event) {
    // The position comes from the pointer in global points, not from the event.
    const RugGestures::Routed routed = gestures_.route(event, env_.pointer());
    if (routed.menu) {
        showMenu();
        return;
    }
    for (const RugGestures::Gesture& g : routed.gestures) handle(g);
}

void DesktopRug::handle(const RugGestures::Gesture& gesture) {
    using Kind = RugGestures::Gesture::Kind;
    if (!cloth_ || !builtFor_) return;
    // Gestures come in global points, the cloth lives in those of the window.
    const desktop::Point local = window_ ? gesture.at - window_->frame().origin() : gesture.at;
    switch (gesture.kind) {
        case Kind::single: break;
        case Kind::double_: smooth(); return;
        case Kind::dragBegan:
            // Otherwise the next tick would lay the cloth by the animation and undo the drag.
            smoothing_.reset();
            // With reduced motion the flat rug moves as a whole from its home; otherwise the cloth
            // is grabbed at one spot and the simulation pulls the rest along.
            if (still_) {
                gestures_.lift =
                    RugGestures::Lift{RugScene::homeOrigin(*cloth_, builtFor_->frame.size(), home()), local};
            } else {
                cloth_->grab(local);
            }
            break;
        case Kind::dragged:
            // Asks for the lift and not for still_, so a drag ends the way it began even if the
            // setting changes meanwhile.
            if (gestures_.lift) {
                const desktop::Point origin = RugGestures::liftedOrigin(*gestures_.lift, local);
                cloth_->lay(ClothSheet::flatten(cloth_->points(), cloth_->rest(), origin, 1));
            } else {
                cloth_->drag(local);
            }
            break;
        case Kind::dragEnded:
            if (gestures_.lift) {
                const desktop::Point origin = RugGestures::liftedOrigin(*gestures_.lift, local);
                RugPrefs prefs = env_.store.prefs.get();
                prefs.home = RugGestures::homeFraction(origin, restExtent(), builtFor_->frame.size());
                gestures_.lift.reset();
                env_.store.prefs.set(prefs);
            } else {
                cloth_->release(gesture.velocity, longestSubstep);
                // The place is not known yet: tick() stores it when the cloth has come to rest.
                pulled_ = true;
            }
            break;
    }
    render(!cloth_->held());
    wake();
}

void DesktopRug::showMenu() {
    // Ends an open drag first, so the cloth is not left held while the menu is up.
    if (const auto ended = gestures_.interruptForMenu(env_.pointer())) handle(*ended);
    if (!window_) return;
    const RugPrefs prefs = env_.store.prefs.get();
    RugMenu::Actions actions;
    actions.smooth = [this] { smooth(); };
    actions.centre = [this] {
        RugPrefs p = env_.store.prefs.get();
        // Set before smooth(), which reads the home at once as its target; the halves stand for
        // the middle of the panel.
        p.home = {0.5, 0.5};
        env_.store.prefs.set(p);
        smooth();
    };
    actions.pickPhoto = [this] {
        env_.pickPhoto([this](const std::optional<std::string>& problem) {
            if (problem) env_.say(*problem);
        });
    };
    window_->popMenu(RugMenu::items(env_.store, env_.menuChoices(prefs), std::move(actions)));
}

}  // namespace kettlemoor
