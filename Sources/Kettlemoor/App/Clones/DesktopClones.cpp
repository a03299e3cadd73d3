/*
 * Runs the clones on the desktop: keeps a live Clone for each stored spot, moves them on a
 * repeating timer and hands their poses to one clear panel, with a click window for each clone.
 * Changes from outside arrive at refresh, which tears the scene down, syncs it or rebuilds it, and
 * then starts the fast timer. A tick polls clicks, lets the behaviour decide, then advances, lays
 * out and draws the clones; the behaviour's answer sets the next interval or stops the timer. Live
 * positions go back into the preferences, as fractions, through save.
 */
#include "Kettlemoor/App/Clones/DesktopClones.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>

#include <QCoreApplication>
#include <QCursor>

#include "Desktop/Pointer.hpp"
#include "Desktop/PointerAhead.hpp"
#include "Desktop/Screens.hpp"
#include "Desktop/X11.hpp"
#include "Kettlemoor/App/Buddy/CursorBuddy.hpp"
#include "Kettlemoor/App/Kit/DesktopFriendSprites.hpp"
#include "Kettlemoor/App/Rug/DesktopRug.hpp"
#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/App/Kit/IdleBob.hpp"
#include "Kettlemoor/App/Sponsor/GiftChoice.hpp"
#include "Kettlemoor/App/Play/PlayMode.hpp"
#include "Kettlemoor/App/Play/StarGame.hpp"
#include "Kettlemoor/App/Rug/RugStore.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/App/ToyBox/ToyBox.hpp"
#include "Kettlemoor/App/ToyBox/ToyKind.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "Platform/Uuid.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

// Share of a timer's interval allowed as tolerance: at 1/30 s, about 6.7 ms.
constexpr double kTolerance = 0.2;
constexpr double kAddMargin = 80;
constexpr double kAddHeight = 0.4;
constexpr double kStageGrow = 24;
constexpr double kStageRise = 12;
// qaStage addresses clones 0 to 4 directly, so it needs at least this many.
constexpr std::size_t kStaged = 5;
// The idle bob moves on between slow ticks at most this often.
constexpr double kBobStep = 1.0 / 15;

// One generator serves the whole process, seeded on the first call. It has no lock, so calls must
// stay on one thread.
double roll() {
    static std::mt19937 random{std::random_device{}()};
    return std::uniform_real_distribution<double>(0, 1)(random);
}

}  // namespace

// The scene and the quitting signal are allocated once and not deleted, so no destructor runs
// during static destruction, when Qt's application object may be gone. Cleanup happens in end, on
// aboutToQuit. The application object must exist before the first call, because the signal is
// connected to it.
DesktopClones& DesktopClones::shared() {
    static platform::Signal<>* quitting = [] {
        auto* signal = new platform::Signal<>();
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [signal] { signal->emit(); });
        return signal;
    }();
    CloneWorld program;
    program.random = roll;
    program.say = [](const std::string& line) { SpeechBubbleCenter::shared().say(line, SpeechSource::system, {}); };
    program.rugOn = [] { return RugStore::shared().prefs.get().on; };
    program.rugFootprint = [] { return DesktopRug::shared().footprint(); };
    program.pickToy = [](desktop::Point near, double reach) { return ToyBox::shared().pick(near, reach); };
    program.toyFrame = [](const std::string& id) { return ToyBox::shared().frame(id); };
    program.toyPlayed = [](const std::string& id, double dir) { ToyBox::shared().played(id, dir); };
    program.toySpot = [](ToyKind kind, const desktop::Rect& frame, double width, double fromX) {
        return spot(kind, frame, width, fromX);
    };
    program.buddyFeet = [] { return CursorBuddy::shared().feet(); };
    static DesktopClones* clones = new DesktopClones(Environment{
        .queue = platform::MainQueue::shared(),
        .store = CloneStore::shared(),
        .settings = AppDefaults::store(),
        .signals = DesktopSceneLife::Signals::program(CloneStore::shared().willChange),
        .willTerminate = quitting,
        .firstScreen = []() -> std::optional<Screen> {
            const auto& screens = desktop::Screens::shared().space().screens();
            // With no screen, refresh tears the scene down.
            if (screens.empty()) return std::nullopt;
            return Screen{screens.front().frame, screens.front().visibleFrame};
        },
        .look =
            [] {
                // refresh compares this value with the one last built, so a change to any part of
                // it rebuilds every clone.
                const AppSettings& settings = AppSettings::shared();
                return Look{SpriteLook(settings), settings.characterColors.get(), settings.outfits.get(),
                            pixelSize(MotionStore::shared().buddySize.get())};
            },
        .ownCatalogueCharacter = []() -> std::optional<std::string> {
            const SpriteLook look(AppSettings::shared());
            // None is stored for a clone added under any other character, and such a clone then
            // wears the user's own character.
            if (look.character != tessel::SpriteCharacter::original) return std::nullopt;
            return look.readyID;
        },
        .sprites = [](const std::optional<std::string>& character,
                      double size) { return BuddyCut::from(DesktopFriendSprites::cache(character, size)); },
        .makePanel = [] { return ClonePanel::onDesktop(platform::MainQueue::shared(), qaHidden); },
        .makeHot = [] { return std::make_unique<HotspotPanel>(); },
        // Read on every frame: the read waits on no round trip to the server.
        .pointer = [ahead = std::make_shared<desktop::PointerAhead>(0.1)] {
            // Copies of this hook share one PointerAhead through the shared pointer, so its state
            // carries over from frame to frame.
            return ahead->location(platform::MainQueue::shared().clock().uptime());
        },
        .leftButtonDown = [] { return desktop::Pointer::leftButtonHeld(); },
        .cry = [](FriendCry::Kind kind, const std::string& key,
                  const std::optional<std::string>& character) { FriendCry::shared().play(kind, key, character); },
        .partyOpen = [] { return SponsorGifts::shared().isOpen(SponsorGift::party); },
        .popMenu =
            [](const std::vector<MenuEntry>& entries, desktop::Point) {
                std::vector<QAction*> items;
                for (const MenuEntry& entry : entries) {
                    // An entry with playWith opens a submenu of games; its checked and run are not
                    // read.
                    if (entry.playWith) {
                        items.push_back(FriendMenu::submenu(
                            entry.title, StarGame::shared().menuItems(PlayMode::Source::clone(*entry.playWith))));
                    } else {
                        items.push_back(FriendMenu::item(entry.title, entry.checked, entry.run));
                    }
                }
                FriendMenu::pop(items, QCursor::pos());
            },
        .program = std::move(program),
    });
    return *clones;
}

// The callbacks hold this, so the scene must stay at one address. world() reads env_, which
// therefore has to be initialised before behaviour_.
DesktopClones::DesktopClones(Environment environment)
    : env_(std::move(environment)),
      lastTick_(env_.queue.clock().uptime()),
      life_(env_.signals, DesktopSceneLife::Scene{[this] { refresh(); }, [this](PoseCard) { cheer(); }}),
      behaviour_(world()) {}

DesktopClones::~DesktopClones() = default;

// Starts from the program's hooks and overwrites those the scene answers itself, so a value the
// environment gives for one of these has no effect.
CloneWorld DesktopClones::world() {
    CloneWorld w = env_.program;
    w.now = [this] { return env_.queue.clock().uptime(); };
    w.clones = [this] {
        std::vector<CloneBody*> bodies;
        bodies.reserve(clones_.size());
        for (const auto& clone : clones_) bodies.push_back(clone.get());
        return bodies;
    };
    w.panel = [this]() -> std::optional<desktop::Rect> {
        if (!panel_) return std::nullopt;
        return panel_->frame();
    };
    w.switches = [this] {
        const ClonePrefs& prefs = env_.store.prefs.get();
        return CloneSwitches{prefs.moves, prefs.interacts, prefs.tag, prefs.train};
    };
    w.posed = [this] { return qaPosed_; };
    w.still = [this] { return life_.still(); };
    // Every body the behaviour sees is one of this scene's clones.
    w.pop = [this](const CloneBody& body, std::string_view text, MarkColor color) {
        pop(text, color, static_cast<const Clone&>(body));
    };
    w.save = [this](const std::vector<CloneBody*>& bodies) {
        std::vector<const Clone*> list;
        for (CloneBody* body : bodies) list.push_back(static_cast<const Clone*>(body));
        save(list);
    };
    w.after = [this](double delay, std::function<void()> work) {
        // Entries that are no longer pending are swept out first, so the list does not grow with
        // every delayed job.
        std::erase_if(delayed_, [](const platform::Cancellable& c) { return !c.pending(); });
        delayed_.push_back(env_.queue.after(delay, std::move(work)));
    };
    w.hurry = [this] {
        if (!clones_.empty() && enabled()) schedule(fastFrame);
    };
    w.placeItMark = [this](std::optional<desktop::Point> at) {
        if (panel_) panel_->setTag(at);
    };
    return w;
}

bool DesktopClones::motion() const { return env_.store.prefs.get().moves || qaPosed_; }

bool DesktopClones::enabled() const {
    const ClonePrefs& prefs = env_.store.prefs.get();
    return prefs.on && !prefs.clones.empty() && !life_.asleep();
}

// The same terms as CloneWorld::social; refresh uses them to decide whether a running round may go
// on.
bool DesktopClones::social() const {
    return env_.store.prefs.get().interacts && motion() && !life_.still();
}

void DesktopClones::start() {
    // A second call does nothing, so end is not connected twice.
    if (life_.started()) return;
    if (env_.willTerminate) {
        terminating_ = env_.willTerminate->connect([this] { end(); });
    }
    life_.start();
}

// Brings the scene in line with the preferences, look and screen. After end it does nothing;
// otherwise a late signal would make a new panel while the program quits.
void DesktopClones::refresh() {
    if (ended_) return;
    if (!enabled()) {
        teardown();
        return;
    }
    const std::optional<Screen> screen = env_.firstScreen();
    if (!screen) {
        teardown();
        return;
    }
    const Built wanted{env_.look(), *screen};
    if (built_ == wanted) {
        sync(true);
    } else {
        // A rebuild makes each clone anew from its stored spot, so live positions are saved first,
        // or a clone that had walked would jump back. This must precede build, which gives the
        // panel its new frame: the fractions belong to the old one.
        std::vector<const Clone*> all;
        for (const auto& clone : clones_) all.push_back(clone.get());
        save(all);
        // Set before build, because makeClone takes the pixel size from it.
        built_ = wanted;
        build(*screen);
    }
    const ClonePrefs& prefs = env_.store.prefs.get();
    CloneGames& games = behaviour_.games();
    // Without motion nothing would finish what is under way, so walks, flings, reactions and naps
    // are dropped here, and the ground target is set to the present ground so that no clone is
    // left on its way to another height.
    if (!motion() || life_.still()) {
        games.endGames();
        for (const auto& clone : clones_) {
            clone->stopWalk();
            clone->fling.reset();
            clone->react.reset();
            clone->napping = false;
            clone->groundTarget = clone->ground;
        }
    }
    // A round also ends when its own switch, or the interaction it depends on, is turned off while
    // it runs.
    if (games.tagRound() && (!social() || !prefs.tag)) games.endGames();
    if (games.trainRound() && (!social() || !prefs.train)) games.endGames();
    const double now = env_.queue.clock().uptime();
    for (const auto& clone : clones_) layout(*clone, now);
    redraw();
    // Starts fast whatever the clones are doing; the next tick's answer from the behaviour then
    // sets the real pace.
    if (!clones_.empty() && enabled()) schedule(fastFrame);
    paceBob();
}

// Cleared first, as it points at a clone that is destroyed below.
void DesktopClones::build(const Screen& screen) {
    pressed_ = nullptr;
    if (!panel_) {
        panel_ = env_.makePanel();
        panel_->onVisibility = [this](bool visible) {
            if (visible && !clones_.empty() && enabled()) schedule(fastFrame);
        };
    }
    panel_->setFrame(screen.visible);
    // Ordered front before any clone is laid out, because place gives no click window while the
    // panel is hidden.
    panel_->orderFront();
    for (const auto& clone : clones_) release(*clone);
    clones_.clear();
    // The entries hold on to their images, so clearing also lets go of those of the old look.
    hits_.clear();
    behaviour_.games().dropGames();
    // The first game comes 60 to 150 s from now: a roll of 0 gives 120 * 0.5 = 60, and 0.5 gives
    // 210 * 0.5 = 105.
    behaviour_.games().gameAt = env_.queue.clock().uptime() + (env_.program.random() * 180 + 120) * 0.5;
    sync(false);
}

// Matches live clones to the stored spots by id alone. A clone that already exists keeps its live
// position and frames even if its spot changed; only a rebuild reads the spot again. With fresh
// set, each new clone is announced by a mark and, if motion allows, a hop.
void DesktopClones::sync(bool fresh) {
    if (!panel_) return;
    const std::vector<CloneSpot> spots = env_.store.prefs.get().clones;
    std::set<std::string> ids;
    for (const CloneSpot& spot : spots) ids.insert(spot.id);

    const std::size_t before = clones_.size();
    std::erase_if(clones_, [&](const std::unique_ptr<Clone>& clone) {
        if (ids.contains(clone->id)) return false;
        release(*clone);
        // The clone is destroyed when this returns true, so the press on it is forgotten, and the
        // recogniser starts over so that a half-made click does not count towards another clone.
        if (pressed_ == clone.get()) {
            pressed_ = nullptr;
            clicks_ = ClickRecognizer();
        }
        return true;
    });
    // Masks of the remaining clones are made again when hit is next asked for them.
    if (clones_.size() != before) hits_.clear();

    for (const CloneSpot& spot : spots) {
        // Also skips a repeated id within the list, so two spots with one id give one clone.
        if (find(spot.id)) continue;
        clones_.push_back(makeClone(spot));
        if (!fresh) continue;
        Clone& added = *clones_.back();
        pop("✦", MarkColor::yellow, added);
        if (motion() && !life_.still()) added.hop();
    }
}

// Uses the pixel size the scene was built with, so that a clone added later matches the others.
// The feet are placed for the size of the cut, which keeps the whole body inside the panel.
std::unique_ptr<Clone> DesktopClones::makeClone(const CloneSpot& spot) {
    const double now = env_.queue.clock().uptime();
    const BuddyCut cut = env_.sprites(spot.character, built_ ? built_->look.pixelSize : env_.look().pixelSize);
    const desktop::Point feet = spot.point(panelBounds(), cut.size);
    auto clone = std::make_unique<Clone>();
    clone->id = spot.id;
    // The target equals the position, so the new clone has nowhere to walk yet.
    clone->walk = MeadowWalk{.x = feet.x, .target = feet.x};
    clone->ground = clone->groundTarget = feet.y;
    clone->frames = cut.frames;
    // Gaits without frames are removed, so a gait found in the map has at least one image.
    std::erase_if(clone->frames, [](const auto& gait) { return gait.second.empty(); });
    clone->size = cut.size;
    clone->smooth = cut.smooth;
    // A random part of a full turn, so that the clones do not bob in step.
    clone->phase = env_.program.random() * 2 * std::numbers::pi;
    clone->think = now + CloneRules::within(env_.program.random(), 1, 5);
    clone->touched = now;
    clone->facingLeft = env_.program.random() < 0.5;
    clone->hot = env_.makeHot();
    // Holds the id instead of a pointer and looks the clone up on each event, since the clone may
    // have been replaced. The weak pointer drops events that arrive once the scene is gone.
    clone->hot->onMouse = [this, id = spot.id, alive = std::weak_ptr<int>(alive_)](const HotspotPanel::MouseEvent& e) {
        if (!alive.lock()) return;
        if (Clone* target = find(id)) mouse(e, *target);
    };
    return clone;
}

void DesktopClones::save(const std::vector<const Clone*>& list) {
    // With no width, fractions would return x 0.5 and overwrite every stored place with the
    // middle.
    if (!panel_ || !(panel_->frame().width > 0)) return;
    ClonePrefs copy = env_.store.prefs.get();
    for (const Clone* clone : list) {
        const auto spot = std::find_if(copy.clones.begin(), copy.clones.end(),
                                       [&](const CloneSpot& s) { return s.id == clone->id; });
        // A clone whose spot was removed from the preferences is skipped, so saving does not bring
        // it back.
        if (spot == copy.clones.end()) continue;
        // The ground is stored without the height of a jump, so a clone saved in mid-air comes
        // back standing.
        const desktop::Point f = CloneSpot::fractions({clone->walk.x, clone->ground}, panelBounds());
        spot->x = f.x;
        spot->y = f.y;
    }
    // Any assignment to prefs announces a change and writes, even of an equal value, so an
    // unchanged copy stops here.
    if (copy == env_.store.prefs.get()) return;
    env_.store.prefs.set(std::move(copy));
}

// Saves while the clones and the panel's frame still exist. The panel is kept, hidden, for the
// next build, and resetting built_ makes the next refresh take that path.
void DesktopClones::teardown() {
    std::vector<const Clone*> all;
    for (const auto& clone : clones_) all.push_back(clone.get());
    save(all);
    stopTimer();
    for (const auto& clone : clones_) release(*clone);
    behaviour_.games().dropGames();
    clones_.clear();
    pressed_ = nullptr;
    built_.reset();
    if (panel_) {
        // Emptied before hiding: build orders the panel front before it draws, and the old poses
        // would show for a moment.
        panel_->draw({});
        panel_->orderOut();
    }
}

void DesktopClones::end() {
    // Set before teardown, whose save may announce a change, so that a refresh answering it
    // returns at once.
    ended_ = true;
    teardown();
    delayed_.clear();
    panel_.reset();
}

void DesktopClones::stopTimer() {
    timer_.cancel();
    bobStep_.cancel();
    // No timer runs at interval 0, so the next schedule starts one whatever interval it asks for.
    interval_ = 0;
}

void DesktopClones::schedule(double interval) {
    // Ticks ask for their interval again each time; returning here keeps the running timer instead
    // of restarting it.
    if (interval == interval_) return;
    timer_.cancel();
    interval_ = interval;
    timer_ = env_.queue.every(interval, kTolerance * interval, [this] { tick(); });
    // Time spent without a timer, or at the old pace, is not counted as movement in the next tick.
    lastTick_ = env_.queue.clock().uptime();
}

void DesktopClones::tick() {
    // The clones' click windows and the panel's picture leave in one write.
    const desktop::x11::Batch oneWrite;
    const double now = env_.queue.clock().uptime();
    // After a stall the step is cut to maxStep, so clones lose time instead of leaping ahead.
    const double dt = std::clamp(now - lastTick_, 0.0, MeadowWalk::maxStep);
    lastTick_ = now;
    const desktop::Point pointer = env_.pointer();
    // Comes before the behaviour's step, so that pressing and the clones' state below already
    // reflect this tick's clicks.
    pollClicks(now, pointer);

    CloneBehaviour::Frame frame;
    frame.now = now;
    frame.dt = dt;
    frame.pointer = pointer;
    if (panel_ && panel_->frame().contains(pointer))
        if (const Clone* over = cloneAt(pointer)) frame.over = over->id;
    frame.visible = panel_ && panel_->isVisible();
    frame.pressing = pressed_ != nullptr;
    // Decisions come first and movement second, so what is decided now shows in this frame.
    const std::optional<double> next = behaviour_.step(frame);

    const bool animate = motion() && !life_.still();
    for (const auto& clone : clones_) {
        clone->advance(dt, animate);
        layout(*clone, now);
    }
    redraw();
    if (next) {
        schedule(*next);
    } else {
        // Nothing needs ticks now; refresh, hurry, cheer and the panel becoming visible are among
        // the callers that start the timer again.
        stopTimer();
    }
    // Last, because it depends on the interval just set.
    paceBob();
}

// A slow tick would sample the bob too seldom: between ticks, the bob takes steps of its own, each
// when some clone's bob reaches another row of pixels, so that standing clones cost a repaint
// only a few times a second.
void DesktopClones::paceBob() {
    bobStep_.cancel();
    // At 1/30 s the ticks themselves carry the bob, being shorter than the 1/15 s step. Interval 0
    // means the timer is stopped, and there the steps are still needed.
    if (!panel_ || !panel_->isVisible() || (interval_ > 0 && interval_ <= kBobStep)) return;
    const bool animate = motion() && !life_.still();
    const double now = env_.queue.clock().uptime();
    double next = std::numeric_limits<double>::infinity();
    for (const auto& clone : clones_)
        if (clone->shown && clone->bobs(animate))
            next = std::min(next, IdleBob::nextStep(now, clone->phase, scale()));
    // No shown clone bobs, so there is nothing to wait for.
    if (std::isinf(next)) return;
    // Waits at least one step: a row change 0.02 s away is drawn after about 0.067 s, together
    // with others that fell due meanwhile.
    bobStep_ = env_.queue.after(std::max(next - now, kBobStep), [this] { stepBob(); });
}

// Only the bobbing clones are posed again, their click areas left as they are.
void DesktopClones::stepBob() {
    const desktop::x11::Batch oneWrite;
    const bool animate = motion() && !life_.still();
    const double now = env_.queue.clock().uptime();
    for (const auto& clone : clones_)
        if (clone->shown && clone->bobs(animate)) clone->shown = clone->pose(now, animate, life_.still(), scale());
    redraw();
    // Each step arranges the next one, until no clone bobs or the panel is hidden.
    paceBob();
}

// Takes the click window away but keeps it for later. Clearing placed matters: with the old
// placement still noted, place would take the clone as unchanged and leave its window hidden.
void DesktopClones::release(Clone& clone) {
    if (!clone.hot) return;
    clone.hot->shrink();
    clone.hot->hide();
    clone.placed.reset();
}

void DesktopClones::layout(Clone& clone, double now) {
    const bool animate = motion() && !life_.still();
    // A lent clone gets no pose, so redraw leaves it out and place hides its click window.
    clone.shown = clone.lent ? std::nullopt : clone.pose(now, animate, life_.still(), scale());
    place(clone);
}

void DesktopClones::place(Clone& clone) {
    if (!clone.hot) return;
    if (!panel_ || !panel_->isVisible() || clone.lent || !clone.shown) {
        release(clone);
        return;
    }
    const Clone::HotArea area = clone.hotArea(*clone.shown);
    const desktop::Rect p = panel_->frame();
    // The hot area is in the panel's points and the window needs global ones, so the panel's
    // origin is added: with the panel at (0, 40), an area at (300, 10) goes to (300, 50). The
    // panel's window id is part of the comparison, so a new window there places every click window
    // again.
    const Clone::Placement placement{clone.shown->image,
                                     {p.x + area.frame.x, p.y + area.frame.y, area.frame.width, area.frame.height},
                                     area, clone.facingLeft, panel_->windowId()};
    // A clone standing still keeps its panel as it is, without a copy of its mask each tick; a
    // grown panel is placed anyway, as placing lets it shrink once the button is up.
    if (clone.placed == placement && !clone.hot->grown()) return;
    HotspotShape shape;
    if (const AlphaHit* mask = hit(clone.shown->image)) shape.hit = *mask;
    shape.drawn = area.drawn;
    shape.flipped = placement.flipped;
    if (area.groundSpot) shape.extra.push_back(*area.groundSpot);
    clone.hot->place(placement.frame, shape, panelLevel, placement.above);
    clone.placed = placement;
}

// The order of clones_ is the drawing order: where two overlap, the one added later is painted on
// top.
void DesktopClones::redraw() {
    if (!panel_) return;
    std::vector<ClonePose> poses;
    for (const auto& clone : clones_)
        if (clone->shown) poses.push_back(*clone->shown);
    panel_->draw(std::move(poses));
}

// Makes the click mask once per image and remembers a failure as well, so an image without a mask
// is not tried on each call. The entry holds the image, which keeps its address, the key, from
// being reused. The result must not be kept past the next clearing of hits_.
const AlphaHit* DesktopClones::hit(const SpriteImagePtr& image) {
    if (!image) return nullptr;
    auto found = hits_.find(image.get());
    if (found == hits_.end()) {
        std::optional<AlphaHit> mask;
        if (const tessel::RGBAImage* rep = image->bestRep(0)) mask = AlphaHit::from(*rep);
        found = hits_.emplace(image.get(), std::make_pair(image, std::move(mask))).first;
    }
    return found->second.second ? &*found->second.second : nullptr;
}

Clone* DesktopClones::find(const std::string& id) const {
    for (const auto& clone : clones_)
        if (clone->id == id) return clone.get();
    return nullptr;
}

double DesktopClones::scale() const { return panel_ ? panel_->backingScale() : 1; }

desktop::Rect DesktopClones::panelBounds() const {
    if (!panel_) return {};
    const desktop::Rect f = panel_->frame();
    return {0, 0, f.width, f.height};
}

// Takes a global point and changes the preferences alone; the live clone is made by sync at the
// next refresh. Returns false, with nothing stored, without a screen or at the limit.
bool DesktopClones::add(desktop::Point at) {
    const std::optional<Screen> screen = env_.firstScreen();
    if (!screen) return false;
    ClonePrefs prefs = env_.store.prefs.get();
    if (prefs.clones.size() >= ClonePrefs::limit) {
        env_.program.say(tessel::L("바탕화면이 꽉 찼어요. 8명까지예요"));
        return false;
    }
    const desktop::Point f = CloneSpot::fractions(at, screen->visible);
    prefs.clones.push_back(CloneSpot{platform::newUUID(), env_.ownCatalogueCharacter(), f.x, f.y});
    // Adding a clone also switches the clones on, or the new one would not be seen.
    prefs.on = true;
    env_.store.prefs.set(std::move(prefs));
    return true;
}

// In a frame of 1920 by 1040 at the origin, x lies between 80 and 1840 and y between 0 and 416,
// the lower two fifths.
desktop::Point DesktopClones::randomAddPoint(const desktop::Rect& visible, const std::function<double()>& random) {
    return {CloneRules::within(random(), visible.minX() + kAddMargin, visible.maxX() - kAddMargin),
            CloneRules::within(random(), visible.minY(), visible.minY() + kAddHeight * visible.height)};
}

// Ids without a spot are ignored. The live clones go at the next sync.
void DesktopClones::remove(const std::set<std::string>& ids) {
    ClonePrefs prefs = env_.store.prefs.get();
    std::erase_if(prefs.clones, [&](const CloneSpot& spot) { return ids.contains(spot.id); });
    env_.store.prefs.set(std::move(prefs));
}

// Hands a clone over to a game: it stays in clones_ with its id and place, but is neither drawn
// nor clickable until giveBackFromPlay. None when the panel is hidden, the id is unknown or the
// clone is already lent.
std::optional<DesktopClones::Lent> DesktopClones::lendForPlay(const std::string& id) {
    if (!panel_ || !panel_->isVisible()) return std::nullopt;
    Clone* clone = find(id);
    if (!clone || clone->lent) return std::nullopt;
    clone->lent = true;
    clone->fling.reset();
    clone->react.reset();
    clone->held = false;
    clone->stopWalk();
    clone->shown.reset();
    release(*clone);
    redraw();
    // The press that may have started the game must not go on as a drag or click on a clone that
    // is no longer there.
    if (pressed_ == clone) {
        pressed_ = nullptr;
        clicks_ = ClickRecognizer();
    }
    const desktop::Rect p = panel_->frame();
    // The frame is in global points, with the clone's feet at its bottom middle.
    Lent lent{{p.x + clone->walk.x - clone->size.width / 2, p.y + clone->ground, clone->size.width, clone->size.height},
              std::nullopt};
    for (const CloneSpot& spot : env_.store.prefs.get().clones)
        if (spot.id == id) {
            lent.character = spot.character;
            break;
        }
    return lent;
}

// Takes the clone back at a global feet point. It does nothing if the clone is gone or is not
// lent.
void DesktopClones::giveBackFromPlay(const std::string& id, desktop::Point feet) {
    if (!panel_) return;
    Clone* clone = find(id);
    if (!clone || !clone->lent) return;
    clone->lent = false;
    const desktop::Rect p = panel_->frame();
    const double w = clone->size.width, h = clone->size.height;
    // The same limits as in CloneSpot::point: in a panel 1000 wide, a body 60 wide stands between
    // 30 and 970, wherever the game left it.
    const double x = std::min(std::max(w / 2, p.width - w / 2), std::max(w / 2, feet.x - p.x));
    clone->walk = MeadowWalk{.x = x, .target = x};
    clone->ground = clone->groundTarget = std::min(std::max(p.height - h, 0.0), std::max(feet.y - p.y, 0.0));
    const double now = env_.queue.clock().uptime();
    clone->touched = now;
    layout(*clone, now);
    redraw();
    pop("✦", MarkColor::yellow, *clone);
    save({clone});
    if (!clones_.empty() && enabled()) schedule(fastFrame);
}

void DesktopClones::cheer() {
    if (!motion() || life_.still()) return;
    // An unset value counts as false, which gives the staggered hops below.
    if (env_.settings->boolean("friends.dance").value_or(false)) {
        CloneGames& games = behaviour_.games();
        // A running game is ended before its clones are called to the dance. Clones that are lent,
        // held or in flight are left as they are.
        games.endGames();
        for (const auto& clone : clones_)
            if (!clone->lent && !clone->held && !clone->fling) CloneGames::stopForGame(*clone);
        games.startDance(env_.queue.clock().uptime());
        if (!clones_.empty() && enabled()) schedule(fastFrame);
        return;
    }
    // The hops run along the row: the first clone's job has no delay, the third's waits twice
    // hopStagger. Each job looks its clone up by id, as the list may have changed by then.
    for (std::size_t i = 0; i < clones_.size(); ++i) {
        delayed_.push_back(env_.queue.after(
            static_cast<double>(i) * hopStagger, [this, id = clones_[i]->id, alive = std::weak_ptr<int>(alive_)] {
                if (!alive.lock()) return;
                if (Clone* clone = find(id)) clone->hop();
                if (!clones_.empty() && enabled()) schedule(fastFrame);
            }));
    }
}

// The top middle of the body in global points, jump included: panel at y 40, ground 10, jump 5 and
// height 60 give 115.
std::optional<desktop::Point> DesktopClones::head(const std::string& id) const {
    if (!panel_ || !panel_->isVisible()) return std::nullopt;
    const Clone* clone = find(id);
    if (!clone) return std::nullopt;
    const desktop::Rect p = panel_->frame();
    return desktop::Point{p.x + clone->walk.x, p.y + clone->ground + clone->walk.y + clone->size.height};
}

void DesktopClones::pop(std::string_view text, MarkColor color, const Clone& over) {
    if (!panel_) return;
    panel_->pop(text, color, over.box(), life_.still());
}

// Poses the first five clones for a screenshot, pops marks over four of them and returns the
// rectangle to capture, in the panel's points. With fewer than five clones it changes nothing and
// returns an empty rectangle.
desktop::Rect DesktopClones::qaStage() {
    if (clones_.size() < kStaged) return {};
    const double now = env_.queue.clock().uptime();
    Clone& a = *clones_[0];
    Clone& b = *clones_[1];
    Clone& c = *clones_[2];
    a.walk.state = MeadowWalk::State::sit;
    b.walk.y = 0.45 * b.size.height;
    b.facingLeft = true;
    clones_[3]->facingLeft = false;
    clones_[4]->facingLeft = true;
    // Dated 0.56 s back, so the still picture catches the reaction part of the way through.
    c.react = CloneBody::React{Reaction::blush, now - 0.56};
    // Makes motion() true for the layout below even when the moves switch is off; it is set back
    // once the marks are up.
    qaPosed_ = true;
    for (const auto& clone : clones_) layout(*clone, now);
    redraw();
    pop("z", MarkColor::blue, a);
    pop("///", MarkColor::pink, c);
    pop("♥", MarkColor::pink, *clones_[3]);
    pop("♥", MarkColor::pink, *clones_[4]);
    qaPosed_ = false;

    std::optional<desktop::Rect> area;
    for (const auto& clone : clones_) {
        if (!clone->shown) continue;
        // The untransformed body box at the posed feet; tilt and stretch are not counted, which
        // the margin added at the end has to cover.
        const desktop::Rect box{clone->shown->feet.x - clone->size.width / 2, clone->shown->feet.y, clone->size.width,
                                clone->size.height};
        if (!area) {
            area = box;
            continue;
        }
        const double x0 = std::min(area->minX(), box.minX()), y0 = std::min(area->minY(), box.minY());
        const double x1 = std::max(area->maxX(), box.maxX()), y1 = std::max(area->maxY(), box.maxY());
        area = desktop::Rect{x0, y0, x1 - x0, y1 - y0};
    }
    if (!area) return {};
    // Grows the box by 24 on each side and shifts it up by 12, leaving 12 below and 36 above,
    // where the marks float: (100, 50, 200, 80) becomes (76, 38, 248, 128).
    return {area->x - kStageGrow, area->y - kStageGrow + kStageRise, area->width + 2 * kStageGrow,
            area->height + 2 * kStageGrow};
}

}  // namespace kettlemoor
