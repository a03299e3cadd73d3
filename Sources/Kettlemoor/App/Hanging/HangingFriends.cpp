/*
 * Keeps the hanging friends on screen: one drawing panel per screen, and for each friend a figure,
 * its frames and its own click panel. refresh() is the entry for changes; it compares the wanted
 * state with built_, rebuilds only on a difference and otherwise just updates level and wind.
 * wake() starts a timer whose tick() steps the ropes, moves the click panels through layout() and
 * repaints through draw(), until everything rests or no panel is visible. Figures live in global
 * points and are shifted to a panel's origin only for drawing. still_ turns motion off throughout.
 */
#include "Kettlemoor/App/Hanging/HangingFriends.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "Desktop/Pointer.hpp"
#include "Desktop/Screens.hpp"
#include "Desktop/X11.hpp"
#include "Kettlemoor/App/Kit/ChimeSound.hpp"
#include "Kettlemoor/App/Kit/DesktopFriendSprites.hpp"
#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Making/CustomSprite.hpp"

namespace kettlemoor {

using desktop::Point;
using desktop::Rect;

namespace {

constexpr double kFrame = 1.0 / 30;
constexpr double kPictureLimit = 1024;  // longest side of a picture read for a friend
constexpr int kOnTopLevel = 3;
constexpr int kDesktopLevel = 1;

// A slot's own picture becomes a single smooth frame. When there is none or it cannot be loaded,
// the walking frames of the slot's character are used.
HangingFriends::Look standardLook(const HangSlot& slot) {
    if (slot.imagePath) {
        if (const auto picture = CustomSprite::load(*slot.imagePath, int(kPictureLimit))) {
            return {{framedPicture(*picture, 2)}, true};
        }
    }
    const DogSpriteCache cache = DesktopFriendSprites::cache(slot.character, 2);
    return {cache.frames(tessel::DogPose::walk, std::nullopt, 0), cache.smooth()};
}

}  // namespace

// Members are initialised in their declared order, so env_ and life_ must be declared ahead of
// lastTick_ and still_, which read them.
HangingFriends::HangingFriends(Environment environment, DesktopSceneLife::Signals signals)
    : env_(std::move(environment)),
      life_(std::move(signals), {[this] { refresh(); }, [this](PoseCard) { cheer(); }}),
      still_(life_.still()),
      lastTick_(env_.queue.clock().uptime()) {}

HangingFriends::~HangingFriends() { teardown(); }

HangingFriends& HangingFriends::shared() {
    static HangingFriends* scene = [] {
        static std::mt19937 random{std::random_device{}()};
        Environment environment{
            .store = HangingStore::shared(),
            .queue = platform::MainQueue::shared(),
            .screens = [] { return desktop::Screens::shared().space().screens(); },
            .makePanel = [] { return HangPanel::onDesktop(platform::MainQueue::shared(), qaHidden); },
            .makeHot = [] { return std::make_unique<HotspotPanel>(); },
            .look = standardLook,
            .settings = []() -> const AppSettings& { return AppSettings::shared(); },
            .roll = [] { return std::uniform_real_distribution<double>(0, 1)(random); },
            .chime = [](int note, double volume) { ChimeSound::shared().play(note, volume); },
            .pointer = [] { return desktop::Pointer::location(); },
            .popMenu =
                [](const std::vector<QAction*>& items, Point at) {
                    const Point place = desktop::Screens::shared().space().toDesktop(at);
                    FriendMenu::pop(items, QPoint(int(place.x), int(place.y)));
                },
        };
        // The scene is never deleted, so the destructor and its teardown() do not run for it when
        // the program ends.
        return new HangingFriends(std::move(environment),
                                  DesktopSceneLife::Signals::program(HangingStore::shared().willChange));
    }();
    return *scene;
}

void HangingFriends::start() { life_.start(); }

HangPanel* HangingFriends::qaPanel() const {
    const auto found = panels_.find(1);
    return found == panels_.end() ? nullptr : found->second.get();
}

// A display id is the screen's place in the list counted from 1, and 0 means none: with two
// screens, 1 and 2 are found while 0 and 3 give nothing.
std::optional<desktop::Screen> HangingFriends::screen(DisplayID display) const {
    const auto screens = env_.screens();
    if (display == 0 || display > screens.size()) return std::nullopt;
    return screens[display - 1];
}

HangingFriends::DisplayID HangingFriends::displayOf(Point p) const {
    const auto screens = env_.screens();
    for (std::size_t i = 0; i < screens.size(); ++i) {
        if (screens[i].frame.contains(p)) return DisplayID(i + 1);
    }
    return 0;
}

Point HangingFriends::anchorPoint(const desktop::Screen& on, double x) const {
    // No camera housing to step around on this desktop.
    const bool fromTop = env_.store.prefs.get().fromTop;
    // build() picks the panel's top edge by the same choice, so the two must change together or
    // the ropes would not start at the panel's edge.
    return {x, fromTop ? on.frame.maxY() : on.visibleFrame.maxY()};
}

void HangingFriends::refresh() {
    const HangPrefs& prefs = env_.store.prefs.get();
    if (!prefs.on || life_.asleep()) {
        teardown();
        return;
    }
    if (life_.still() != still_) {
        // Turning motion off puts swinging ropes to rest right away; turning it on needs no more
        // than the wake() below.
        still_ = life_.still();
        if (still_) settle();
    }
    const AppSettings& settings = env_.settings();
    // Holds what a rebuild depends on. Wind, sound, volume and level are left out, so changing
    // them does not replace the friends and lose their swing.
    Built wanted{{}, SpriteLook(settings), settings.characterColors.get(), settings.outfits.get(), {}, prefs.fromTop,
                 prefs.feel};
    // At least one and at most five friends, and no more than there are slots: a count of 0 shows
    // one, a count of 8 shows five.
    const std::size_t shown = std::size_t(std::clamp<std::int64_t>(prefs.count, 1, 5));
    wanted.slots.assign(prefs.slots.begin(), prefs.slots.begin() + std::ptrdiff_t(std::min(shown, prefs.slots.size())));
    // Both frames count, because the ropes hang from the top of one or the other.
    for (const auto& s : env_.screens()) {
        wanted.screens.push_back(s.frame);
        wanted.screens.push_back(s.visibleFrame);
    }
    if (!built_ || *built_ != wanted) build(wanted);
    for (auto& [display, panel] : panels_) panel->setOnTop(prefs.onTop);
    // Only the local wind is read again each minute. A timer already pending is kept, so frequent
    // refreshes do not push the next reading back.
    if (prefs.wind != WindLevel::local) {
        windTimer_.cancel();
    } else if (!windTimer_.pending()) {
        windTimer_ = env_.queue.every(60, 6, [this] { updateWind(); });
    }
    updateWind();
    wake();
}

void HangingFriends::build(const Built& built) {
    built_ = built;
    // pressed_ points into friends_, which is emptied below, so it must be dropped along with the
    // drag.
    pressed_ = nullptr;
    dragging_ = false;
    const auto screens = env_.screens();
    std::map<DisplayID, std::unique_ptr<HangPanel>> kept;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const DisplayID id = DisplayID(i + 1);
        auto found = panels_.find(id);
        std::unique_ptr<HangPanel> panel = found != panels_.end() ? std::move(found->second) : env_.makePanel();
        const Rect& frame = screens[i].frame;
        const double top = built.fromTop ? frame.maxY() : screens[i].visibleFrame.maxY();
        // The upper half, measured down from the ropes' top: with a frame 1000 high and the top at
        // 1000, the panel starts at y 500 and is 500 high.
        panel->setFrame({frame.x, top - frame.height / 2, frame.width, frame.height / 2});
        panel->setOnTop(env_.store.prefs.get().onTop);
        panel->orderFront();
        kept[id] = std::move(panel);
    }
    // Panels carried over were moved out and are null here; those left belong to screens that are
    // gone, and are hidden before the assignment destroys them.
    for (auto& [id, panel] : panels_) {
        if (panel) panel->orderOut();
    }
    panels_ = std::move(kept);
    for (auto& f : friends_) hideHot(*f);
    friends_.clear();
    // Made only once panels_ is in place, since fit() takes the panel's height from it.
    for (std::size_t i = 0; i < built.slots.size(); ++i) friends_.push_back(makeFriend(int(i), built.slots[i]));
    for (auto& f : friends_) layout(*f);
    for (auto& [id, panel] : panels_) draw(id);
}

// Stops the timers and removes the friends but keeps the emptied, hidden panels for the next
// build(). Resetting built_ makes the next refresh() that wants friends build them again.
void HangingFriends::teardown() {
    timer_.cancel();
    windTimer_.cancel();
    cheers_.clear();
    for (auto& f : friends_) hideHot(*f);
    friends_.clear();
    pressed_ = nullptr;
    dragging_ = false;
    built_.reset();
    for (auto& [id, panel] : panels_) {
        panel->draw({});
        panel->orderOut();
    }
}

std::unique_ptr<HangingFriends::Friend> HangingFriends::makeFriend(int index, const HangSlot& slot) {
    auto f = std::make_unique<Friend>();
    const auto screens = env_.screens();
    // A slot without a screen, or naming one that is not there, falls back to the first: display 3
    // with two screens becomes 1.
    DisplayID display = screens.empty() ? 0 : 1;
    if (slot.display && *slot.display >= 1 && *slot.display <= screens.size()) display = *slot.display;
    HangFigure& figure = f->figure;
    figure.slot = index;
    figure.display = display;
    const StringFeel feel = env_.store.prefs.get().feel;
    if (const auto on = screen(display)) {
        figure.rope = restingRope(anchorPoint(*on, on->frame.minX() + slot.x * on->frame.width), slot.length, feel);
    } else {
        figure.rope = restingRope({0, 0}, slot.length, feel);
    }
    // Unless the slot says otherwise, a friend grips the rope itself when it has no charm; a
    // gripping friend gets no charm image below.
    figure.grip = slot.grip.value_or(slot.charm == Charm::none);
    figure.wave = ropeWave(slot.rope);
    // A random point of the full circle. handle() also reads it to choose the side a clicked
    // friend swings to.
    figure.phase = env_.roll() * 2 * std::numbers::pi;

    const Look look = env_.look(slot);
    f->frames = look.frames;
    f->smooth = look.smooth;
    figure.frameCount = int(f->frames.size());
    for (const auto& frame : f->frames) {
        const tessel::RGBAImage* bitmap = frame ? frame->bestRep(int(frame->width() * 2)) : nullptr;
        // A frame without a bitmap still adds an empty entry, so hits and frames keep the same
        // indexes.
        f->hits.push_back(bitmap ? AlphaHit::from(*bitmap) : std::nullopt);
    }
    if (!f->frames.empty() && f->frames.front()) figure.size = {f->frames.front()->width(), f->frames.front()->height()};
    if (!figure.grip) {
        if (auto charm = charmImage(slot.charm, 2)) f->charm = std::make_shared<const tessel::RGBAImage>(std::move(*charm));
    }
    if (f->charm) figure.charmSize = {double(f->charm->width), double(f->charm->height)};
    f->rope = ropeStyle(slot.rope);
    f->edge = ropeEdge(slot.rope);
    fit(*f);

    f->hot = env_.makeHot();
    // The callback belongs to the friend's own click panel, and the friend stays at one heap
    // address while friends_ grows, so the raw pointer holds as long as the panel does.
    Friend* raw = f.get();
    f->hot->onMouse = [this, raw](const HotspotPanel::MouseEvent& event) { mouse(event, *raw); };
    return f;
}

void HangingFriends::fit(Friend& f) {
    const auto found = panels_.find(f.figure.display);
    if (found != panels_.end()) f.figure.fit(found->second->frame().height);
}

void HangingFriends::settle() {
    const StringFeel feel = env_.store.prefs.get().feel;
    for (auto& f : friends_) {
        // A friend in the hand is left there; handle() puts it to rest when it is let go.
        if (f->figure.rope.held) continue;
        f->figure.rope = restingRope(f->figure.rope.anchor, f->figure.rope.restLength, feel);
        fit(*f);
        layout(*f);
    }
    for (auto& [id, panel] : panels_) draw(id);
}

void HangingFriends::hideHot(Friend& f) {
    // Forgetting the placement makes the next place() show the panel again even if nothing about
    // it has changed.
    f.placed.reset();
    if (!f.hot) return;
    f.hot->shrink();
    f.hot->hide();
}

// Uses the same angle as draw(), so the click shape turns with the picture.
void HangingFriends::layout(Friend& f) { place(f, still_ ? 0 : f.figure.rope.angle()); }

// Hands the panel the complete list of friends on its screen. An empty list is passed on too,
// which is how a friend that moved away disappears.
void HangingFriends::draw(DisplayID display) {
    const auto found = panels_.find(display);
    if (found == panels_.end()) return;
    const Point origin = found->second->frame().origin();
    const double uptime = env_.queue.clock().uptime();
    std::vector<HangDrawing> drawings;
    for (const auto& f : friends_) {
        if (f->figure.display != display) continue;
        const double angle = still_ ? 0 : f->figure.rope.angle();
        HangDrawing d;
        d.strands = f->figure.strands(angle, uptime);
        for (auto& strand : d.strands) {
            strand.start -= origin;
            strand.control -= origin;
            strand.end -= origin;
            for (auto& p : strand.ripple) p -= origin;
        }
        d.rope = f->rope;
        d.edge = f->edge;
        d.top = f->figure.rope.position - origin;
        d.angle = angle;
        const int frame = f->figure.frame;
        if (frame >= 0 && frame < int(f->frames.size())) d.frame = f->frames[std::size_t(frame)];
        d.smooth = f->smooth;
        d.size = f->figure.size;
        d.charm = f->charm;
        d.charmSize = f->figure.charmSize;
        drawings.push_back(std::move(d));
    }
    found->second->draw(std::move(drawings));
}

void HangingFriends::place(Friend& f, double angle) {
    const auto found = panels_.find(f.figure.display);
    // With no frames, even frame 0 is past the end, and a friend that cannot be drawn must not
    // take clicks.
    if (found == panels_.end() || f.figure.frame >= int(f.frames.size()) || !f.hot) {
        hideHot(f);
        return;
    }
    const HangFigure& fig = f.figure;
    const double w = fig.size.width, h = fig.size.height, cw = fig.charmSize.width, ch = fig.charmSize.height;
    // The distance from the rope's end to the farthest corner, so a square of this reach holds the
    // body at any turn. A body 60 by 80 under a charm 20 by 20 gives hypot(30, 100) = 104.4, then
    // 105, then 106 with the spare point.
    const double r = std::ceil(std::hypot(std::max(w, cw) / 2, h + ch)) + 1;
    // Turned and placed as the body is painted: a swaying friend's outline, and the input shape
    // the server is sent, change only when its painted pixels do, and lie on them.
    const auto on = screen(fig.display);
    const double scale = on ? on->scale : 1;
    const Point origin = found->second->frame().origin();
    // Rounded relative to the panel's origin, because the drawing is in the panel's points.
    const Point p = origin + onPixels(fig.rope.position - origin, scale);
    // Level and window are part of the comparison, so a switch of onTop or a new panel window
    // places the click panel again even when the friend is at rest.
    const Friend::Placement placement{{p.x - r, p.y - r, 2 * r, 2 * r},
                                      fig.frame,
                                      turnOnPixels(angle, fig.size, fig.charmSize, scale),
                                      env_.store.prefs.get().onTop ? kOnTopLevel : kDesktopLevel,
                                      found->second->windowId()};
    // A grown panel is placed anyway: placing lets it shrink once the button is up.
    if (f.placed == placement && !f.hot->grown()) return;
    HotspotShape shape;
    if (fig.frame >= 0 && std::size_t(fig.frame) < f.hits.size()) shape.hit = f.hits[std::size_t(fig.frame)];
    // Measured from the rope's end with y up: the charm hangs directly below it and the body below
    // the charm. With heights 80 and 20, the body spans -100 to -20.
    shape.drawn = {-w / 2, -(h + ch), w, h};
    if (cw != 0 || ch != 0) shape.extra.push_back({-cw / 2, -ch, cw, ch});
    // The turn comes first, about the rope's end, and the shift then puts that end in the middle
    // of the square frame. The other way round, the shape would swing about the frame's corner.
    shape.transform =
        desktop::AffineTransform::translation(r, r).after(desktop::AffineTransform::rotation(placement.turn));
    f.hot->place(placement.frame, shape, placement.level, placement.above);
    f.placed = placement;
}

void HangingFriends::updateWind() {
    const HangPrefs& prefs = env_.store.prefs.get();
    if (still_) {
        breeze_.push = 0;
        return;
    }
    breeze_.push = windPush(prefs.wind);
    if (prefs.wind != WindLevel::calm) wake();
}

void HangingFriends::wake() {
    if (timer_.pending() || friends_.empty()) return;
    // Without this, the first step after a rest would count the whole pause as elapsed time.
    lastTick_ = env_.queue.clock().uptime();
    timer_ = env_.queue.every(kFrame, 0.005, [this] { tick(); });
}

void HangingFriends::tick() {
    // The friends' click windows and the panels' pictures leave in one write.
    const desktop::x11::Batch oneWrite;
    const double t = env_.queue.clock().uptime();
    // A clock stepping back gives 0, and a stall of half a second counts as 0.1 s, so one late
    // tick cannot fling the ropes.
    const double dt = std::clamp(t - lastTick_, 0.0, 0.1);
    lastTick_ = t;
    std::vector<HangFigure*> figures;
    for (auto& f : friends_) figures.push_back(&f->figure);
    const HangPrefs& prefs = env_.store.prefs.get();
    const HangStep step = stepFriends(figures, breeze_, t, dt, still_, prefs.sound, env_.roll);
    for (int note : step.chimes) env_.chime(note, prefs.volume * 0.4);
    for (auto& f : friends_) layout(*f);
    for (auto& [id, panel] : panels_) draw(id);
    const bool seen = std::any_of(panels_.begin(), panels_.end(), [](const auto& p) { return p.second->isVisible(); });
    // Stopped after layout and drawing, so the final resting pose is on screen. A later wake()
    // starts the timer again.
    if (!step.moving || !seen) timer_.cancel();
}

void HangingFriends::cheer() {
    if (still_) return;
    std::erase_if(cheers_, [](const platform::Cancellable& c) { return !c.pending(); });
    for (std::size_t i = 0; i < friends_.size(); ++i) {
        // The friends jump one after another: the first at once, the fourth after 0.36 s. The
        // pending calls are kept in cheers_ so that teardown() can drop them.
        cheers_.push_back(env_.queue.after(double(i) * 0.12, [this, i] {
            // A rebuild in the meantime may have left fewer friends, so the index is checked when
            // the call runs instead of keeping a pointer.
            if (i >= friends_.size()) return;
            Dangle& rope = friends_[i]->figure.rope;
            if (!rope.held) {
                rope.velocity += desktop::Vector{i % 2 == 0 ? 380.0 : -380.0, 500};
                if (rope.velocity.length() > 3000) rope.velocity = rope.velocity / rope.velocity.length() * 3000;
            }
            wake();
        }));
    }
}

}  // namespace kettlemoor
