/*
 * Draws the folder friends that perch on window tops, and builds a still scene of them on mock
 * windows. build() loads one set of sprites, dress() copies it into a friend, and layout() turns
 * the friend's state into image, position, transform and bob, then calls place() to put the click
 * panel over the visible sprite. A friend must therefore be dressed before it is laid out, and
 * laid out before pop() sets a mark above it. The friends share the sprites, the still_ switch and
 * the cache of hit masks.
 */
#include "Kettlemoor/App/FolderFriends/FolderFriends.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

#include "Kettlemoor/App/BuddyFrames/BuddyCut.hpp"
#include "Kettlemoor/App/Kit/DesktopFriendSprites.hpp"
#include "Kettlemoor/Sprite/Looks/DesktopKit.hpp"
#include "Kettlemoor/App/FolderFriends/FolderPerch.hpp"
#include "Kettlemoor/App/FolderFriends/FolderStore.hpp"
#include "Kettlemoor/App/Kit/FriendMark.hpp"
#include "Kettlemoor/App/Buddy/Reaction.hpp"

namespace kettlemoor {

namespace {

// About 4 degrees.
constexpr double leanAngle = 0.07;  // radians
constexpr double titleBar = 30;

QColor gray(double white) { return QColor::fromRgbF(float(white), float(white), float(white)); }

QColor color(RGB8 c) { return QColor(c.r, c.g, c.b); }

std::shared_ptr<SceneLayer> box(const desktop::Rect& frame, QColor fill, double radius) {
    auto layer = std::make_shared<SceneLayer>();
    layer->setFrame(frame);
    layer->background = fill;
    layer->cornerRadius = radius;
    return layer;
}

// The pose of one moment: lift is a share of the sprite height; the body turns and scales about
// a point pivot points above its bottom centre.
struct Pose {
    ReactionPose shape;
    double pivot = 0;
};

}  // namespace

// Takes the frames out of the cut and the size and smoothing from the cache. A gait without lines
// gets no entry in says, so looking one up there finds either real lines or nothing.
FolderFriends::Sprites FolderFriends::Sprites::from(const DogSpriteCache& cache) {
    BuddyCut cut = BuddyCut::from(cache);
    Sprites sprites;
    sprites.frames = std::move(cut.frames);
    sprites.size = {cache.imageSize().width, cache.imageSize().height};
    sprites.smooth = cache.smooth();
    for (const auto& [gait, extra] : {std::pair{BuddyGait::special, tessel::ExtraMotion::special},
                                      std::pair{BuddyGait::eat, tessel::ExtraMotion::eat}}) {
        auto lines = cache.lines(extra, 0);
        if (!lines.empty()) sprites.says[gait] = std::move(lines);
    }
    return sprites;
}

// still_ asks the member, since the parameter has already been moved from; services_ must
// therefore be declared ahead of still_. A missing reduceMotion hook means motion is on.
FolderFriends::FolderFriends(Services services)
    : services_(std::move(services)), still_(services_.reduceMotion && services_.reduceMotion()) {}

FolderFriends& FolderFriends::shared() {
    // A static, so the random hook can use it without capturing it.
    static std::mt19937 random{std::random_device{}()};
    // Never deleted, so no destructor runs at exit, when other shared objects may already be gone.
    static FolderFriends* friends = new FolderFriends(Services{
        .queue = platform::MainQueue::shared(),
        .store = FolderStore::shared(),
        .reduceMotion = [] { return DesktopKit::reduceMotion(); },
        .cache = [](const std::optional<std::string>& character,
                    double pixelSize) { return DesktopFriendSprites::cache(character, pixelSize); },
        .built =
            [](BuddySize size) {
                const AppSettings& settings = AppSettings::shared();
                return Built{SpriteLook(settings), settings.characterColors.get(), size};
            },
        .random = [] { return std::uniform_real_distribution<double>(0, 1)(random); },
    });
    return *friends;
}

// Replaces the sprites for a new look, colours or size. Friends dressed earlier keep their old
// frames until dress() runs on them again. The hit masks are keyed by image address, so they are
// dropped here: a new image could land at an old address and get the wrong mask.
void FolderFriends::build(const Built& built) {
    built_ = built;
    sprites_ = Sprites::from(services_.cache(qaCharacter_, pixelSize(built.size)));
    hits_.clear();
}

double FolderFriends::backingScale(const FolderFriend& f) const { return f.panel ? f.panel->backingScale() : 2; }

void FolderFriends::dress(FolderFriend& f) const {
    if (!sprites_) return;
    f.frames = sprites_->frames;
    f.says = sprites_->says;
    f.size = sprites_->size;
    // Makes the next layout() set the layer's contents even if the image is the same one.
    f.shown = nullptr;
    SceneLayer& layer = *f.layer;
    layer.contentsScale = backingScale(f);
    layer.smooth = sprites_->smooth;
    layer.bounds = f.size;
    // The anchor is the bottom centre, so the layer's position is the point where the friend
    // stands.
    layer.anchor = {0.5, 0};
    const double windowWidth = f.window.frame.width, w = f.size.width;
    // Keeps the sprite off the window buttons on the left and 18 points from the right edge. For a
    // 60-point sprite on a 260-point window, low is at least 36 and high is 212. A window too
    // narrow for both limits puts the friend in the middle; std::clamp must not be called with low
    // above high.
    const double low = std::max(clearOfButtons, w / 2 + 6), high = windowWidth - w / 2 - 18;
    f.walk.x = low > high ? windowWidth / 2 : std::clamp(f.walk.x, low, high);
}

void FolderFriends::layout(FolderFriend& f, double now) {
    // Falls back to the walk frames when the current gait has none. With neither, the layer and
    // the click panel stay as they were.
    const SpriteFrames* list = nullptr;
    if (const auto found = f.frames.find(f.gait()); found != f.frames.end() && !found->second.empty())
        list = &found->second;
    else if (const auto walk = f.frames.find(BuddyGait::walk); walk != f.frames.end() && !walk->second.empty())
        list = &walk->second;
    if (!list) return;
    const int count = static_cast<int>(list->size());
    // The double remainder keeps the index in range for a negative frame as well: with 4 frames,
    // -1 gives (-1 + 4) % 4 = 3.
    const SpriteImagePtr& image = still_ ? list->front() : (*list)[static_cast<std::size_t>(((f.frame % count) + count) % count)];

    Pose pose;
    if (f.react) {
        const Reaction r = f.react->r.reaction;
        pose.shape = kettlemoor::pose(r, now - f.react->start, still_);
        // A spin turns about the middle of the sprite, other poses about its foot.
        if (spins(r)) pose.pivot = 0.5 * f.size.height;
        if (r == Reaction::pout && !still_) {
            pose.shape.sx = 1.04;
            pose.shape.sy = 0.94;
        }
    } else {
        // A lean shows only without a reaction and ends by itself once its time is past.
        pose.shape.angle = !still_ && f.lean.until > now ? f.lean.dir * leanAngle : 0;
    }

    SceneLayer& layer = *f.layer;
    if (image != f.shown) {
        layer.contents = image;
        f.shown = image;
    }
    const double h = f.size.height;
    // sink takes back part of the dip: with a dip of 5 and a sink of 2 the friend is drawn 3 above
    // walk.y, with a sink of 5 right at it. lift is a share of the height, so a jump grows with
    // the sprite.
    layer.position = {f.walk.x, f.walk.y + FolderPerch::dip(h) - f.sink + pose.shape.lift * h};
    // The body turns and scales about its own middle across; the mirror is applied last.
    const auto mirror = desktop::AffineTransform{f.facingLeft ? -1.0 : 1.0, 0, 0, 1, 0, 0};
    // Read from the last step to the first: the pivot moves to the origin, the body is scaled,
    // turned, moved back and then mirrored. Scaling after the turn would skew a leaning body.
    layer.transform = mirror.after(desktop::AffineTransform::translation(0, pose.pivot))
                          .after(desktop::AffineTransform::rotation(pose.shape.angle))
                          .after(desktop::AffineTransform{pose.shape.sx, 0, 0, pose.shape.sy, 0, 0})
                          .after(desktop::AffineTransform::translation(0, -pose.pivot));
    const bool resting = !still_ && !f.walk.airborne() && f.walk.state != MeadowWalk::State::sit && !f.react &&
                         !f.leaving;
    // The bob is set only when there is none, so repeated layouts do not restart a running one.
    if (!resting) {
        layer.bob.reset();
    } else if (!layer.bob) {
        layer.bob = f.phase / 3;
    }
    place(f);
}

void FolderFriends::place(FolderFriend& f) {
    const auto hideClicks = [&f] {
        if (f.hot) f.hot->hide();
    };
    // A hidden, leaving or not yet drawn friend must not catch clicks meant for the window under
    // it.
    if (!f.panel || !f.panel->isVisible() || f.hidden || f.leaving || !f.shown) return hideClicks();
    // Each image is rendered once for its mask, at its size in points rounded up, and without
    // interpolation so that no blended pixels blur the outline.
    auto hit = hits_.find(f.shown.get());
    if (hit == hits_.end()) {
        const SpriteImage& image = *f.shown;
        const auto pixels = image.render(static_cast<int>(std::ceil(image.width())),
                                         static_cast<int>(std::ceil(image.height())), Appearance::light,
                                         Interpolation::none);
        hit = hits_.emplace(f.shown.get(), AlphaHit::from(pixels)).first;
    }
    const auto clicks =
        FolderPerch::clicks(f.panel->frame(), f.layer->position, f.size, hit->second, f.react.has_value(), f.facingLeft);
    // No clickable area at this spot hides the panel too.
    if (!clicks) return hideClicks();
    if (!f.hot) f.hot = std::make_unique<HotspotPanel>();
    f.hot->place(clicks->frame, clicks->shape, f.panel->level(), f.panel->windowId());
}

void FolderFriends::pop(std::string_view text, MarkColor markColor, const FolderFriend& f) const {
    const double w = f.size.width, h = f.size.height;
    // The position is the bottom centre, hence the half width taken off below. For a 40 by 60
    // sprite at (100, 20), a still mark gets the rectangle at (80, 41), a moving one at (80, 20).
    const desktop::Point at = f.layer->position;
    // A still mark does not rise, so it starts higher.
    const double lift = still_ ? 0.35 * h : 0;
    // The mark layer is made at the first mark and takes its size from the host, whose frame must
    // be set by then.
    SceneLayer& host = *f.host;
    if (!host.marks) host.marks = std::make_unique<MarkLayer>(services_.queue, desktop::Rect{0, 0, host.bounds.width, host.bounds.height});
    FriendMark::pop(text, markColor, {at.x - w / 2, at.y + lift, w, h}, *host.marks, still_, backingScale(f));
}

// Builds a mock file window from plain layers, with y counted upwards from the bottom: the title
// bar lies at h - 30 and its 12-point buttons sit 9 above its lower edge, which centres them.
std::shared_ptr<SceneLayer> FolderFriends::fakeWindow(const desktop::Rect& frame, bool dark) {
    const double w = frame.width, h = frame.height;
    auto window = box(frame, gray(dark ? 0.12 : 0.98), 10);
    window->borderWidth = 0.5;
    window->borderColor = gray(dark ? 0.32 : 0.7);
    window->shadow = SceneLayer::Shadow{0.25, 8, {0, -3}};

    auto bar = box({0, h - titleBar, w, titleBar}, gray(dark ? 0.18 : 0.92), 10);
    bar->roundTopOnly = true;
    const std::array<QColor, 3> buttons{color(rgb(MarkColor::red)), color(rgb(MarkColor::yellow)), QColor(52, 199, 89)};
    for (std::size_t k = 0; k < buttons.size(); ++k)
        bar->sublayers.push_back(box({12 + 18.0 * double(k), 9, 12, 12}, buttons[k], 6));
    window->sublayers.push_back(bar);

    // The icons start at x 20, 78, 136 and 194, so the last ends at 234 and fits the scene's
    // 260-point windows.
    for (int k = 0; k < 4; ++k)
        window->sublayers.push_back(box({20 + 58.0 * k, h - 100, 40, 32}, QColor::fromRgbF(0.42f, 0.7f, 0.95f), 4));
    return window;
}

// Five friends side by side, one state each: standing, walking, sitting, reacting with hearts and
// leaning. They have no panel, so place() makes no click panel for them.
std::shared_ptr<SceneLayer> FolderFriends::qaScene(bool still, bool dark, const std::optional<std::string>& character) {
    still_ = still;
    // Must be set before build(), which picks the sprites by it.
    qaCharacter_ = character;
    build(services_.built(services_.store.prefs.get().size));

    const double now = services_.queue.clock().uptime();
    // Room above the windows for the sprite and its marks: a height of 60 gives 132 + 44 = 176,
    // the same as without sprites. The scene's width is 24 + 4 * 284 + 260 + 24 = 1444.
    const double strip = std::round(sprites_ ? 2.2 * sprites_->size.height : 132) + 44;
    auto scene = std::make_shared<SceneLayer>();
    scene->setFrame({0, 0, 1444, strip + 170 + 24});

    constexpr std::array<double, 5> starts{110, 150, 130, 190, 140};
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const desktop::Rect frame{24 + 284.0 * double(i), 24, 260, 170};
        scene->sublayers.push_back(fakeWindow(frame, dark));
        // The ids run down from 4294967295 to 4294967291, so the mock windows differ from one
        // another.
        const desktop::ListedWindow window{static_cast<std::uint32_t>(-1 - static_cast<std::int64_t>(i)), 0, 0, frame, 1};
        FolderFriend f(window, std::make_shared<SceneLayer>(), starts[i], services_.random() * 2 * std::numbers::pi);
        dress(f);
        f.host->setFrame(FolderPerch::panelFrame(frame, f.size, {scene->frame()}).value_or(desktop::Rect{}));
        f.host->sublayers.push_back(f.layer);
        scene->sublayers.push_back(f.host);

        switch (i) {
            case 1:
                f.walk.state = MeadowWalk::State::walk;
                f.frame = 1;
                break;
            case 2: f.walk.state = MeadowWalk::State::sit; break;
            case 3: f.react = FolderFriend::Playing{{Reaction::hearts, BuddyGait::special}, now - 0.48}; break;
            case 4: f.lean = {1, now + 1}; break;
            default: break;
        }
        const double dip = FolderPerch::dip(f.size.height);
        // A sleeper sinks by the whole dip, the others by 2 at most. This follows the switch
        // because gait() depends on the state set there.
        f.sink = f.gait() == BuddyGait::sleep && !f.react ? dip : std::min(dip, 2.0);
        layout(f, now);
        f.layer->bob.reset();  // a steady picture
        // Comes after layout(), which sets the position the mark is placed by.
        if (i == 3) pop("♥", MarkColor::pink, f);
    }

    // Puts back the motion setting and the character choice. sprites_ still holds the scene's
    // frames, so built_ is cleared rather than left to describe them as the current look.
    still_ = services_.reduceMotion && services_.reduceMotion();
    qaCharacter_.reset();
    built_.reset();
    return scene;
}

}  // namespace kettlemoor
