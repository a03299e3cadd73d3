/*
 * Keeps friends on the file managers' windows by joining window changes to a frame timer. A signal
 * from the program's settings or sleep runs refresh, which stops all or builds the sprites,
 * subscribes to window changes and scans. The scan chooses the windows, lets friends arrive or
 * leave and starts the timer, whose step moves and draws them. A leaving friend stays in friends_
 * until its hop ends, so code that looks for a window's friend must check leaving. plans_ is keyed
 * by friend address and must lose its entry when the friend goes.
 */
#include "Kettlemoor/App/FolderFriends/FolderFriendsDesk.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "Desktop/Screens.hpp"
#include "Desktop/Windows/WindowCover.hpp"
#include "Kettlemoor/App/Buddy/Reaction.hpp"
#include "Kettlemoor/App/FolderFriends/FileManagers.hpp"
#include "Kettlemoor/App/FolderFriends/FolderPerch.hpp"
#include "Kettlemoor/App/FolderFriends/FolderStore.hpp"
#include "Kettlemoor/App/FolderFriends/FolderStripWindow.hpp"
#include "Kettlemoor/App/Meadow/MeadowReaction.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"

namespace kettlemoor {
namespace {

constexpr double kHop = 320;  // points per second up, as it hops off
// Points per second squared. With kHop the leap peaks after 320 / 1800 = 0.18 s at about 28
// points, is back at the edge at 0.36 s and is 132 points below it at 0.6 s, when leaveSeconds
// ends it.
constexpr double kFall = 1800;

// Where on its window a friend may stand, from the window's left edge: clear of the title-bar
// buttons and of the right end.
std::pair<double, double> span(const FolderFriend& f) {
    // A 60-point sprite on a 400-point window may stand from 84 to 400 - 30 - 18 = 352. On a
    // 120-point window the right end is 72, left of 84, so the pair comes out reversed and play
    // must check low < high before it picks a target.
    const double w = f.size.width;
    return {std::max(FolderFriends::clearOfButtons, w / 2 + 6), f.window.frame.width - w / 2 - 18};
}

}  // namespace

// life_ reads its signals from the member services_, which is declared earlier and so already
// filled; the parameter has been moved from by then.
FolderFriendsDesk::FolderFriendsDesk(Services services)
    : services_(std::move(services)), life_(services_.life, {[this] { refresh(); }, {}}) {}

FolderFriendsDesk& FolderFriendsDesk::shared() {
    static std::mt19937 random{std::random_device{}()};
    // Never deleted, so the callbacks that capture the desk stay valid until the program ends.
    static FolderFriendsDesk* desk = new FolderFriendsDesk(Services{
        .queue = platform::MainQueue::shared(),
        .store = FolderStore::shared(),
        .drawing = FolderFriends::shared(),
        .windows = WindowSource::desktop(),
        .screens =
            [] {
                std::vector<desktop::Rect> frames;
                for (const auto& screen : desktop::Screens::shared().space().screens()) frames.push_back(screen.frame);
                return frames;
            },
        .makePanel = [](std::shared_ptr<SceneLayer> host) { return std::make_shared<FolderStripWindow>(std::move(host)); },
        .built =
            [](BuddySize size) {
                const AppSettings& settings = AppSettings::shared();
                return FolderFriends::Built{SpriteLook(settings), settings.characterColors.get(), size};
            },
        .random = [] { return std::uniform_real_distribution<double>(0, 1)(random); },
        .life = DesktopSceneLife::Signals::program(FolderStore::shared().willChange),
    });
    return *desk;
}

void FolderFriendsDesk::start() { life_.start(); }

void FolderFriendsDesk::refresh() {
    const FolderPrefs prefs = services_.store.prefs.get();
    if (!prefs.on || life_.asleep()) {
        stop();
        return;
    }
    const FolderFriends::Built built = services_.built(prefs.size);
    // A refresh with the same look and size skips the rebuild. After a change the new sprite set
    // must be built before dress, which takes each friend's sprites from it; the new size then
    // needs a new strip and drawing.
    if (!built_ || *built_ != built) {
        built_ = built;
        services_.drawing.build(built);
        const double now = services_.queue.clock().uptime();
        for (const auto& f : friends_) {
            services_.drawing.dress(*f);
            perch(*f);
            draw(*f, now);
        }
    }
    if (!windowsChanged_.active()) {
        windowsChanged_ =
            services_.windows.onChange([this](const desktop::WindowChanges& changes) { windowsChanged(changes); });
    }
    // Comes last because scan does nothing until built_ is set.
    scan();
}

// Friends vanish at once here, with no hop. Clearing built_ turns scan into a no-op and makes the
// next refresh build the sprites again; life_ is left alone, so a later signal can bring the
// friends back.
void FolderFriendsDesk::stop() {
    windowsChanged_.cancel();
    frameTimer_.cancel();
    for (const auto& f : friends_) {
        if (f->panel) f->panel->orderOut();
        if (f->hot) f->hot->hide();
    }
    friends_.clear();
    plans_.clear();
    seen_.clear();
    built_.reset();
}

// The class is asked once per window and remembered while the window stays listed, including a
// false for a window that gave no class name.
bool FolderFriendsDesk::fileManager(const desktop::ListedWindow& window) {
    if (desktop::WindowCover::own(window)) return false;
    const auto known = seen_.find(window.id);
    if (known != seen_.end()) return known->second;
    const auto name = services_.windows.classOf(window.id);
    const bool is = name && FileManagers::recognises(*name);
    seen_.emplace(window.id, is);
    return is;
}

void FolderFriendsDesk::scan() {
    const FolderPrefs prefs = services_.store.prefs.get();
    if (!prefs.on || !built_) return;
    const double now = services_.queue.clock().uptime();
    const std::vector<desktop::ListedWindow> shown = services_.windows.windows();
    std::vector<desktop::ListedWindow> wanted;
    for (const desktop::ListedWindow& window : shown) {
        if (!fileManager(window)) continue;
        wanted.push_back(window);
        // The list runs front to back, so stopping early keeps the frontmost file-manager windows:
        // one, or up to three with everyWindow.
        if (wanted.size() >= (prefs.everyWindow ? mostWindows : 1)) break;
    }
    // Forgetting windows that are gone keeps the map small, and a window id used again later gets
    // its class asked afresh.
    std::erase_if(seen_, [&shown](const auto& entry) {
        return std::ranges::none_of(shown, [&](const desktop::ListedWindow& w) { return w.id == entry.first; });
    });
    for (const auto& f : friends_) {
        const bool stays = std::ranges::any_of(wanted, [&](const desktop::ListedWindow& w) { return w.id == f->window.id; });
        if (!stays && !f->leaving) leave(*f, now);
    }
    for (const desktop::ListedWindow& window : wanted) {
        // A friend still hopping off does not count, so a window that is wanted again within those
        // 0.6 s gets a new one beside it.
        const bool has = std::ranges::any_of(friends_, [&](const auto& f) { return f->window.id == window.id && !f->leaving; });
        if (!has) arrive(window, now);
    }
    for (const auto& f : friends_) {
        if (f->leaving) continue;
        // The friend's window, and those in front of it that may come to cover it, are told when
        // they change.
        const auto there = std::ranges::find(shown, f->window.id, &desktop::ListedWindow::id);
        if (there != shown.end()) {
            services_.windows.follow(there->id);
            follow(*f, there->frame, now);
        }
        for (const desktop::ListedWindow& front : desktop::WindowCover::inFront(f->window.id, shown))
            services_.windows.follow(front.id);
        // A new friend starts with covered false, so one that arrives behind another window is
        // hidden here in the same scan.
        const bool hide = covered(*f, shown);
        if (hide == plans_[f.get()].covered) continue;
        plans_[f.get()].covered = hide;
        perch(*f);
        draw(*f, now);
    }
    if (!friends_.empty() && !frameTimer_.pending()) {
        // Without this the first step would measure its time from the last run of the timer,
        // however long ago that was.
        lastStep_ = now;
        frameTimer_ = services_.queue.every(frameSeconds, 0, [this] { step(); });
    }
}

// Starts the friend between 30% and 70% of the window's width, so from 240 to 560 on an 800-point
// window, and lets it make its first decision after one to three seconds.
void FolderFriendsDesk::arrive(const desktop::ListedWindow& window, double now) {
    auto host = std::make_shared<SceneLayer>();
    auto f = std::make_unique<FolderFriend>(window, host, window.frame.width * (0.3 + 0.4 * services_.random()),
                                            services_.random() * 2 * std::numbers::pi);
    host->sublayers.push_back(f->layer);
    f->panel = services_.makePanel(host);
    services_.drawing.dress(*f);
    if (f->size.width <= 0) return;  // no sprites to draw it with
    f->facingLeft = services_.random() < 0.5;
    // It drops onto the top edge.
    f->walk.y = 0.6 * f->size.height;
    // Must be set before perch, which reads covered from it; the early return above leaves no
    // entry behind.
    plans_[f.get()] = Plans{now + 1 + 2 * services_.random(), 0, 0, false};
    perch(*f);
    draw(*f, now);
    friends_.push_back(std::move(f));
}

// Only marks the start of the hop. From here step sets the height itself and skips play, then
// removes the friend after leaveSeconds.
void FolderFriendsDesk::leave(FolderFriend& f, double now) {
    f.leaving = now;
    f.react.reset();
    f.walk.state = MeadowWalk::State::idle;
    f.walk.vx = 0;
}

bool FolderFriendsDesk::covered(const FolderFriend& f, const std::vector<desktop::ListedWindow>& frontToBack) {
    // Half a sprite above the top edge: a window over the feet alone does not hide the friend.
    const desktop::Point middle{f.window.frame.minX() + f.walk.x, f.window.frame.maxY() + f.size.height / 2};
    return desktop::WindowCover::covered(middle, f.window.id, frontToBack);
}

void FolderFriendsDesk::perch(FolderFriend& f) {
    // No strip comes back when the window is too narrow, its top lies on no screen or the sprite
    // would not fit above it.
    const auto strip = FolderPerch::panelFrame(f.window.frame, f.size, services_.screens());
    f.hidden = !strip || plans_[&f].covered;
    if (f.hidden) {
        if (f.panel->isVisible()) f.panel->orderOut();
        return;
    }
    // The host layer is laid out from the strip's own corner, while the panel takes global points.
    f.host->setFrame({0, 0, strip->width, strip->height});
    f.panel->setFrame(*strip);
    if (!f.panel->isVisible()) f.panel->orderFront();
}

void FolderFriendsDesk::step() {
    const double now = services_.queue.clock().uptime();
    // A late timer tick counts as at most 0.1 s, so a friend does not jump along its window after
    // a stall.
    const double dt = std::clamp(now - lastStep_, 0.0, 0.1);
    lastStep_ = now;
    for (const auto& f : friends_) {
        if (f->leaving) {
            // A hop up, then down past the window's top edge and out of the strip.
            const double t = now - *f->leaving;
            f->walk.y = kHop * t - kFall * t * t / 2;
            draw(*f, now);
            continue;
        }
        if (play(*f, now, dt)) draw(*f, now);
    }
    // The plan is erased while the friend still exists, so no key outlives the friend it points
    // to.
    std::erase_if(friends_, [this, now](const std::unique_ptr<FolderFriend>& f) {
        if (!f->leaving || now - *f->leaving < leaveSeconds) return false;
        f->panel->orderOut();
        if (f->hot) f->hot->hide();
        plans_.erase(f.get());
        return true;
    });
    if (friends_.empty()) frameTimer_.cancel();
}

void FolderFriendsDesk::windowsChanged(const desktop::WindowChanges& changes) {
    const double now = services_.queue.clock().uptime();
    bool others = changes.list;
    for (const std::uint32_t changed : changes.windows) {
        const auto sitter = std::ranges::find_if(friends_, [changed](const auto& f) { return f->window.id == changed; });
        if (sitter == friends_.end()) {
            others = true;
            continue;
        }
        FolderFriend& f = **sitter;
        if (f.leaving) continue;
        if (const auto frame = services_.windows.frameOf(changed)) {
            follow(f, *frame, now);
        } else {
            leave(f, now);
        }
    }
    // One scan serves the whole batch, and it runs after the loop because it can add to friends_.
    if (others) scan();
}

void FolderFriendsDesk::follow(FolderFriend& f, const desktop::Rect& frame, double now) {
    // Repeated reports of the same frame cost no new drawing.
    if (frame == f.window.frame) return;
    f.window.frame = frame;
    services_.drawing.dress(f);
    perch(f);
    draw(f, now);
}

bool FolderFriendsDesk::play(FolderFriend& f, double now, double dt) {
    Plans& plan = plans_[&f];
    const MeadowWalk before = f.walk;
    const int frameBefore = f.frame;
    const bool reactingBefore = f.react.has_value();
    const bool facingBefore = f.facingLeft;

    if (f.react && now - f.react->start >= duration(f.react->r.reaction)) f.react.reset();
    // Comes before the decision below, so a friend whose sitting time is over can choose its next
    // move in the same tick.
    if (f.walk.state == MeadowWalk::State::sit && now >= plan.sitUntil) f.walk.state = MeadowWalk::State::idle;
    if (!f.react && !f.walk.airborne() && f.walk.state == MeadowWalk::State::idle && now >= plan.think) {
        const double choice = services_.random();
        const auto [low, high] = span(f);
        // Of the draws, 45% walk, 25% sit and 30% turn round; where the window leaves no room to
        // walk, the walking share sits instead.
        if (choice < 0.45 && low < high) {
            f.walk.target = low + (high - low) * services_.random();
            f.walk.state = MeadowWalk::State::walk;
        } else if (choice < 0.7) {
            f.walk.state = MeadowWalk::State::sit;
            plan.sitUntil = now + 4 + 4 * services_.random();
        } else {
            f.facingLeft = !f.facingLeft;
        }
        plan.think = now + 2 + 3 * services_.random();
    }
    if (f.walk.state == MeadowWalk::State::walk) f.facingLeft = f.walk.target < f.walk.x;
    f.walk.step(dt);
    if (f.walk.state == MeadowWalk::State::walk || f.react) {
        plan.clock += dt;
        // At 30 ticks a second the clock passes 0.15 on the fifth tick, so the picture changes
        // about six times a second.
        if (plan.clock >= walkFrameSeconds) {
            plan.clock = 0;
            ++f.frame;
        }
    }
    const double dip = FolderPerch::dip(f.size.height);
    // A sleeping friend sinks by the full dip and others by at most 2 points: for a 60-point
    // sprite, 5 against 2.
    f.sink = f.gait() == BuddyGait::sleep && !f.react ? dip : std::min(dip, 2.0);
    // A reacting friend is drawn on every tick, and once more on the tick that ends the reaction.
    return f.walk != before || f.frame != frameBefore || f.react.has_value() != reactingBefore ||
           f.facingLeft != facingBefore || f.react.has_value();
}

void FolderFriendsDesk::clicked(FolderFriend& f, const HotspotPanel::MouseEvent& event) {
    if (event.type != HotspotPanel::MouseEvent::Type::leftUp || f.leaving || f.react) return;
    const auto& plays = MeadowReaction::plays();
    const auto pick = static_cast<std::size_t>(services_.random() * static_cast<double>(plays.size()));
    const double now = services_.queue.clock().uptime();
    // Stops a walk or a sit, and play decides nothing new until the reaction's duration has
    // passed.
    f.walk.state = MeadowWalk::State::idle;
    f.walk.vx = 0;
    // The cap keeps the index in range should the product round up to the size.
    f.react = FolderFriend::Playing{plays[std::min(pick, plays.size() - 1)], now};
    if (f.react->r.reaction == Reaction::hearts) services_.drawing.pop("♥", MarkColor::pink, f);
    draw(f, now);
}

void FolderFriendsDesk::draw(FolderFriend& f, double now) {
    services_.drawing.layout(f, now);
    if (f.hot && !f.hot->onMouse) {
        f.hot->onMouse = [this, target = &f](const HotspotPanel::MouseEvent& event) {
            // The handler may outlive its friend, so the pointer is only compared with the living
            // ones before it is used.
            const bool alive = std::ranges::any_of(friends_, [target](const auto& each) { return each.get() == target; });
            if (alive) clicked(*target, event);
        };
    }
    f.panel->redisplay();
}

}  // namespace kettlemoor
