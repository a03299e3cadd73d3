/*
 * Builds the orb as a stack of back shell, round inside and front shell, and decides how often the
 * inside is redrawn. A rebuild reads the clock, the weather and the month, starts or stops the
 * walker and the timer, then lays out the layers for that moment. The painting closures read the
 * moment through a shared pointer, so a timer tick can move the drifting weather by writing a new
 * moment and asking for a repaint. Where something placed at build time has to move, the tick asks
 * for a new body instead.
 */
#include "Kettlemoor/UI/Weather/WeatherSceneView.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QDateTime>

#include "Kettlemoor/UI/GroupDraw/DrawCanvas.hpp"
#include "Kettlemoor/UI/Weather/OrbLens.hpp"
#include "Kettlemoor/UI/Weather/WeatherOrbArt.hpp"
#include "Kettlemoor/UI/Weather/WeatherOrbShell.hpp"
#include "Kettlemoor/UI/Weather/WeatherStand.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Dog/DogRenderer.hpp"
#include "ViewKit/Font.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor {

namespace {

using tessel::DogPose;

// To the nearest half point, halves away from zero.
double halfPoint(double value) { return std::round(value * 2) / 2; }

void halt(FramesPlayer& player) { player.play({}, 0, false); }

void drawProp(QPainter& painter, const WeatherProps::Prop& prop, const WeatherProps::Placed& at) {
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The origin moves to the prop's centre first, so that the negative scale mirrors the picture
    // in place instead of throwing it across the painter's left edge.
    painter.translate(at.x + at.width / 2, at.y + at.height / 2);
    if (at.mirrored) painter.scale(-1, 1);
    painter.drawImage(QRectF(-at.width / 2, -at.height / 2, at.width, at.height), prop.image);
    painter.restore();
}

void drawMarks(QPainter& painter, const std::array<WeatherSceneView::Mark, 3>& marks, double u) {
    const QFont font = viewkit::Font::system(5 * u, viewkit::FontWeight::heavy, viewkit::FontDesign::rounded).qfont();
    for (const WeatherSceneView::Mark& mark : marks) {
        WeatherArt::drawCentred(painter, std::string(mark.text), font, WeatherArt::color(mark.hex, mark.opacity),
                                mark.centre);
    }
}

}  // namespace

// At scale 1 this gives side 160, height 186 (185.6 rounded), centre (80, 76.8), radius 70.4 and
// art unit 2; at 0.5 the height is 93 (92.8 rounded) and the unit 1.
WeatherSceneView::Geometry WeatherSceneView::Geometry::of(double scale) {
    Geometry g;
    g.side = 160 * scale;
    g.height = std::round(1.16 * g.side);
    g.c = QPointF(0.5 * g.side, 0.48 * g.side);
    g.r = 0.44 * g.side;
    g.u = 2 * scale;
    return g;
}

// The clock is kept by reference and must outlive the scene.
WeatherSceneView::WeatherSceneView(platform::MainQueue& queue, const platform::Clock& clock, PetWalker::Dice dice)
    : clock_(clock), walker_(queue, std::move(dice)), player_(queue), redraw_(queue) {
    walkerChanged_ = walker_.changed.connect([this] { changed(); });
    playerChanged_ = player_.changed.connect([this] { changed(); });
}

WeatherSceneView::~WeatherSceneView() { stop(); }

void WeatherSceneView::stop() {
    walker_.stop();
    halt(player_);
    redraw_.stop();
    // An empty walked_ differs from both true and false, so the next body starts or stops the
    // walker afresh. drawnAt_ stays, so a scene that comes back without animating shows the moment
    // it last drew.
    walked_.reset();
    built_.reset();
}

std::optional<long long> WeatherSceneView::temperature(const WeatherService& service) {
    if (service.preview().get() || !service.current().get()) return std::nullopt;
    return service.current().get()->temperature;
}

std::optional<WeatherKind> WeatherSceneView::shownKind(const WeatherService& service, WeatherScene scene) {
    if (!service.preview().get() && !service.current().get()) return std::nullopt;
    return scene.kind;
}

WeatherScene WeatherSceneView::shownScene(const WeatherService& service, double now) {
    const WeatherScene scene = service.scene(now);
    return shownKind(service, scene) ? scene : WeatherScene{};
}

std::optional<std::string> WeatherSceneView::label(bool showTemp, std::optional<long long> temperature,
                                                   std::optional<WeatherKind> kind, double scale) {
    if (!showTemp) return std::nullopt;
    if (!kind) return tessel::L("예보 없음");
    // A forced preview has a kind but no temperature, so the plate then names the weather alone.
    if (!temperature) return title(*kind);
    const std::string degrees = std::to_string(*temperature) + "°";
    return scale <= 0.5 ? degrees : degrees + " " + title(*kind);
}

int WeatherSceneView::month(double now) {
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(std::floor(now))).date().month();
}

int WeatherSceneView::monthAt(double now) {
    // A month ends at a local midnight, which every zone in use puts on a quarter hour of UTC.
    const double quarter = std::floor(now / 900);
    // Any other quarter, earlier or later, reads the month again, so a clock set back is followed
    // too.
    if (!keptMonth_ || keptMonth_->quarter != quarter) keptMonth_ = KeptMonth{quarter, month(now)};
    return keptMonth_->month;
}

bool WeatherSceneView::walks(bool animating, WeatherScene scene) {
    return animating && !scene.night && scene.kind != WeatherKind::thunder;
}

// Places the sprite from its arguments alone. The walk is laid out on the flat ground line first,
// then the point under the sprite's centre is moved by the lens; the sprite itself keeps its size.
WeatherSceneView::Character WeatherSceneView::character(double s, double u, double now, WeatherScene scene,
                                                        bool animating, const Walk& walk, PointSize sprite,
                                                        std::optional<double> heartsAt) {
    const double t = now - referenceDate;
    const OrbLens lens{s};
    const double radius = s / 2;
    const double ground = 0.74 * s;
    // Half the chord that the ground line cuts from a circle of 0.86 of the ball's radius, which
    // keeps the walk away from the glass. It comes to about 0.357 s: for s = 140.8 some 50.2
    // points to either side of the centre.
    const double half = std::sqrt(std::pow(0.86 * radius, 2) - std::pow(ground - radius, 2));
    const bool thunder = scene.kind == WeatherKind::thunder;

    Character c;
    // Thunder is tested before night, so a stormy night shows the exhausted pose and does not
    // count as asleep for the marks.
    c.pose = thunder ? DogPose::exhausted : scene.night ? DogPose::lying : DogPose::walk;
    c.walking = !scene.night && !thunder && !walk.paused && animating;
    // The walk holds its first frame whenever the character does not advance, as in a pause; the
    // other poses hold it only while the scene does not animate.
    c.firstFrameOnly = c.pose == DogPose::walk ? !c.walking : !animating;
    c.flip = c.pose == DogPose::walk && walk.facingLeft;

    // Sways half an art unit to either side, about eight times a second.
    const double shake = thunder && animating ? std::sin(50 * t) * u * 0.5 : 0;
    const double w = sprite.width;
    // The sprite's centre: position 0 puts its left edge at the chord's left end, 1 its right edge
    // at the right end. With s = 140.8, w = 40 and position 0.5 this is 70.4, the middle of the
    // ball. A sprite wider than the chord has no room to walk and stays at the left end for every
    // position.
    const double x0 = std::max(0.0, 2 * half - w) * walk.position + (radius - half) + w / 2;
    const double m = lens.scale(QPointF(x0, ground));
    const double seenGround = radius + (ground - radius) * m;
    c.x = halfPoint(radius + (x0 - radius) * m - w / 2 + shake);

    double hop = 0;
    if (heartsAt) {
        const double dt = now - *heartsAt;
        // Half a sine wave, so the hop starts and ends on the ground and peaks after 0.175 s at 4
        // art units, 8 points with u = 2. A click later than the drawn moment gives no hop.
        if (dt >= 0 && dt < 0.35 && animating) hop = std::sin(dt / 0.35 * std::numbers::pi) * u * 4;
    }
    c.y = halfPoint(seenGround - sprite.height - hop);
    c.every = c.pose == DogPose::walk ? tessel::FrameTiming::pose(DogPose::walk, 0.2)
                                      : tessel::FrameTiming::pose(c.pose, 0.95);
    return c;
}

QPointF WeatherSceneView::head(const Character& character, PointSize sprite, PetWalker::Point anchor) {
    // A sprite of 40 x 30 at (50, 60) with the anchor (0.75, 0.2) has its head at (80, 66). The
    // anchor is not mirrored here, so it must come from the frames as shown.
    return {anchor.x * sprite.width + character.x, anchor.y * sprite.height + character.y};
}

std::optional<std::array<WeatherSceneView::Mark, 3>> WeatherSceneView::marks(WeatherKind kind, bool asleep,
                                                                              QPointF head, double u, double now,
                                                                              double heartsAt, bool animating) {
    // A scene that stands still shows the marks as they are 0.3 s after the click, at opacity
    // 0.75; time does not fade them there.
    const double elapsed = animating ? std::max(0.0, now - heartsAt) : 0.3;
    if (elapsed >= 1.2) return std::nullopt;
    const WeatherArt::Reaction& reaction = WeatherArt::reaction(kind, asleep);
    std::array<Mark, 3> marks;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const double lift = i == 1 ? 6 : 4;
        // The three marks stand 5 art units apart, the middle one 2 units higher, and rise 10
        // units a second. With u = 2 and 0.6 s elapsed the middle one is 24 points above the head,
        // the outer ones 20, all at opacity 0.5.
        marks[i] = {reaction.marks[i],
                    QPointF(head.x() + (static_cast<double>(i) - 1) * 5 * u, head.y() - lift * u - 10 * u * elapsed),
                    1 - elapsed / 1.2, reaction.hex};
    }
    return marks;
}

double WeatherSceneView::redrawEvery(WeatherScene scene, double t, std::optional<int> season) {
    const bool falling = scene.kind == WeatherKind::rain || scene.kind == WeatherKind::thunder ||
                         scene.kind == WeatherKind::snow || (season && (*season == 3 || *season == 4 || *season == 10 || *season == 11));
    // The sweep fills the first 1.4 s of every 9: t = 10 is inside it, t = 12 is not.
    const bool shimmering = std::fmod(t, 9) < 1.4;
    return falling || shimmering ? redrawInterval : calmInterval;
}

// Gathers the moving layers' boxes for both moments into one rectangle. A box that is too small
// leaves stale pixels behind, so each one is widened before it is cut to the ball's square.
QRect WeatherSceneView::moved(const Geometry& g, WeatherScene scene, std::optional<int> season, double from,
                              double to) {
    const double s = 2 * g.r;
    const QRectF ball(g.c.x() - g.r, g.c.y() - g.r, s, s);
    QRectF moving;
    for (const QRectF& box : WeatherArt::moving(s, g.u, scene.kind, scene.night, season, from - referenceDate,
                                                to - referenceDate, OrbLens{s})) {
        // Antialiasing tints every pixel an edge passes through, up to a point beyond the box.
        const QRectF reach = box.translated(ball.topLeft()).adjusted(-1, -1, 1, 1) & ball;
        if (reach.isEmpty()) continue;
        // The point of the box nearest to the centre tells whether it touches the disc. With
        // radius 70.4, a 10 point box in the corner of the square comes no closer than about 85
        // points and is dropped.
        const QPointF nearest(std::clamp(g.c.x(), reach.left(), reach.right()),
                              std::clamp(g.c.y(), reach.top(), reach.bottom()));
        if (std::hypot(nearest.x() - g.c.x(), nearest.y() - g.c.y()) >= g.r + 1) continue;  // wholly off the ball
        moving |= reach;
    }
    // Rounds outwards to whole points, so that no partly covered one is lost. The rectangle is
    // empty when nothing moves inside the ball.
    return moving.toAlignedRect();
}

bool WeatherSceneView::stepsRedraw(double every, bool walks, bool paused) {
    static_assert(PetWalker::tick < 2 * calmInterval, "the steps come about as often as the calm redraws");
    // The exact comparison holds because redrawEvery returns one of the two constants. The fast
    // rate needs the timer, since the steps come too seldom for it, and so does a paused walker.
    return every == calmInterval && walks && !paused;
}

// Stacks the inside from back to front: sky and land, the character, its prop, then the weather in
// front with the marks and the shimmer. Character, prop, beam and marks are fixed for now; only
// what reads the shared moment can move without a new body.
viewkit::View WeatherSceneView::inside(const WeatherSceneWindow& window, const WeatherService& service,
                                       const WeatherScene& scene, std::optional<int> season, double s, double u,
                                       double now, bool weather) {
    using namespace viewkit;
    const double t = now - referenceDate;
    const bool animating = window.animating;
    const OrbLens lens{s};
    const double ground = 0.74 * s;
    const PointSize sprite = window.cache ? window.cache->imageSize() : PointSize{};

    const Character c = character(s, u, now, scene, animating,
                                  {walker_.position(), walker_.facingLeft(), walker_.paused()}, sprite,
                                  window.heartsAt);
    SpriteFrames frames = window.cache ? window.cache->frames(c.pose, std::nullopt, 0) : SpriteFrames{};
    if (c.firstFrameOnly && frames.size() > 1) frames.resize(1);
    const SpriteFrames shown = walker_.shown(frames, c.flip);

    std::optional<QPointF> headPoint;
    // No cache or no anchor means no head point, and then the prop, the beam and the marks are all
    // left out.
    if (const auto anchor = walker_.anchor(shown)) headPoint = head(c, sprite, *anchor);

    const WeatherProps::Prop* prop =
        headPoint && weather ? WeatherProps::prop(scene.kind, scene.night, temperature(service)) : nullptr;
    std::optional<WeatherArt::Beam> beam;
    if (weather && scene.kind == WeatherKind::fog && !scene.night && headPoint) beam = WeatherArt::Beam{*headPoint, c.flip};
    std::optional<std::array<Mark, 3>> rising;
    if (window.heartsAt && headPoint) {
        rising = marks(scene.kind, c.pose == DogPose::lying, *headPoint, u, now, *window.heartsAt, animating);
    }
    // built_ is set by body() before this call, and only while animating. The flag tells tick()
    // that a repaint would leave these parts where they are, so that it asks for a new body.
    if (built_) {
        // The thunder's shake, the hop and the marks after a click and a bobbing prop are placed
        // for the moment of the body.
        built_->placedByTime =
            animating && (scene.kind == WeatherKind::thunder || (prop && prop->bobs) ||
                          (window.heartsAt && now - *window.heartsAt < 1.2));
    }

    std::vector<View> layers;
    // The closure copies scene, sizes and season but shares the moment by pointer, which is how a
    // tick reaches a body already built.
    layers.push_back(Canvas([=, still = still_, moment = moment_](QPainter& painter, QSizeF, const Environment&) {
        const double sinceReference = *moment - referenceDate;
        painter.setRenderHint(QPainter::Antialiasing);
        const WeatherKind kind = scene.kind;
        const bool night = scene.night;
        // The ground and the lens follow from s, so these four values settle the still pictures.
        // Whatever else the still drawing comes to depend on has to enter the key, or an old
        // picture stays in use.
        const StillLayer::Key key{kind, night, s, u};
        // The sun and the moon join the air's picture unless stars twinkle under them.
        const bool starry = WeatherArt::skyLights(kind, night).stars > 0;
        if (!weather) {
            still->land.draw(painter, key, [&](QPainter& p) { WeatherArt::land(p, s, u, kind, night, ground, lens); });
            return;
        }
        still->air.draw(painter, key, [&](QPainter& p) {
            WeatherArt::air(p, s, kind, night);
            if (!starry) WeatherArt::lights(p, s, kind, night, lens);
        });
        // The twinkling stars belong between the air and the lights, so here the lights need a
        // still layer of their own that is painted after them.
        if (starry) {
            WeatherArt::stars(painter, s, u, kind, night, sinceReference, lens);
            still->lights.draw(painter, key, [&](QPainter& p) { WeatherArt::lights(p, s, kind, night, lens); });
        }
        WeatherArt::drifting(painter, s, u, kind, night, sinceReference, lens);
        still->land.draw(painter, key, [&](QPainter& p) { WeatherArt::land(p, s, u, kind, night, ground, lens); });
    }));
    if (window.cache && !shown.empty()) {
        layers.push_back(player_.view(shown, sprite, c.every, window.cache->smooth())
                             .frame(sprite.width, sprite.height)
                             .offset(c.x, c.y));
    } else {
        // With nothing to show, the player must not be left on the frames of an earlier body.
        halt(player_);
    }
    if (prop) {
        const WeatherProps::Placed at = WeatherProps::place(*prop, headPoint->x(), headPoint->y(), u, c.flip, animating, t);
        layers.push_back(Canvas([prop, at](QPainter& painter, QSizeF, const Environment&) { drawProp(painter, *prop, at); }));
    }
    layers.push_back(Canvas([=, moment = moment_](QPainter& painter, QSizeF, const Environment&) {
        const double sinceReference = *moment - referenceDate;
        painter.setRenderHint(QPainter::Antialiasing);
        if (weather) {
            WeatherArt::front(painter, s, u, scene.kind, scene.night, sinceReference, ground, !animating, season, beam, lens);
        }
        if (rising) drawMarks(painter, *rising, u);
        // Painted last, so the sweep passes over the character, the weather and the marks.
        if (animating) WeatherArt::shimmer(painter, s, sinceReference);
    }));
    return ZStack(Alignment::topLeading, std::move(layers)).frame(s, s, Alignment::topLeading);
}

void WeatherSceneView::scheduleRedraw(double every, bool walking) {
    if (stepsRedraw(every, walking, walker_.paused())) {
        // Without the timer, the walker's next step signals a rebuild and the body comes back
        // through here, so the timer resumes once the walker pauses, something falls or the
        // shimmer begins.
        redraw_.stop();
    } else {
        redraw_.start(every, 0, [this] { tick(); });
    }
}

void WeatherSceneView::tick() {
    const double now = clock_.now();
    // Without a record of an animating body there is nothing to repaint, so a new body is asked
    // for.
    if (!built_ || built_->placedByTime) {
        changed();
        return;
    }
    const WeatherScene scene = shownScene(*built_->service, now);
    const std::optional<int> season = built_->seasonal ? std::optional<int>(monthAt(now)) : std::nullopt;
    if (scene != built_->scene || season != built_->season) {
        changed();
        return;
    }
    // The old moment is read before it is overwritten, because the repaint has to cover both where
    // things were and where they are now.
    const double drawn = *moment_;
    *moment_ = now;
    drawnAt_ = now;
    // The interval is chosen again on every tick, since the shimmer may have begun or ended or the
    // walker paused since the last one.
    scheduleRedraw(redrawEvery(scene, now - referenceDate, season), built_->walking);
    // Sent last, when the shared moment is already the new one, as the repaint reads it.
    ticked(moved(built_->geometry, scene, season, drawn, now));
}

viewkit::View WeatherSceneView::body(const WeatherSceneWindow& window, const WeatherService& service) {
    using namespace viewkit;
    const Geometry g = Geometry::of(window.scale);
    const double now = clock_.now();
    // Without a forecast the orb draws no weather: no sky, no sun or moon, nothing falling.
    const bool forecast = shownKind(service, service.scene(now)).has_value();
    const WeatherScene scene = shownScene(service, now);
    const std::optional<long long> shownTemperature = temperature(service);
    const std::optional<int> season = window.seasonal ? std::optional<int>(monthAt(now)) : std::nullopt;
    // An empty season does not equal 12, so December needs the seasonal decorations switched on.
    const bool december = season == 12;

    // The walker follows whether the character walks as of this rebuild.
    const bool walking = walks(window.animating, scene);
    // Acts only when the answer changes: bodies are rebuilt on every walker step, and a walk under
    // way should not be started again each time.
    if (walked_ != walking) {
        if (walking) {
            walker_.start();
        } else {
            walker_.stop();
        }
        walked_ = walking;
    }

    // The orb's inside redraws while animating, as often as its fastest motion of the moment asks,
    // and otherwise keeps the moment it last drew. Under a calm sky a walking character's steps
    // redraw it often enough: a timer of its own would only add frames between them.
    double drawn = now;
    if (window.animating) {
        // Recorded before inside() is called, which fills in placedByTime.
        built_ = Built{&service, g, scene, season, window.seasonal, walking, false};
        scheduleRedraw(redrawEvery(scene, now - referenceDate, season), walking);
        drawnAt_ = now;
    } else {
        built_.reset();
        redraw_.stop();
        // A scene that has never animated takes its first moment here and keeps it through later
        // rebuilds.
        if (!drawnAt_) drawnAt_ = now;
        drawn = *drawnAt_;
    }
    *moment_ = drawn;

    // The weather is looked up once a frame.
    const WeatherScene drawnScene = drawn == now ? scene : shownScene(service, drawn);
    // While the orb stands still, the inside keeps the weather and month of the moment it last
    // drew, whereas the plate and the December look follow the present.
    const std::optional<int> drawnSeason = drawn == now || !window.seasonal ? season : std::optional<int>(monthAt(drawn));
    const WeatherOrbShell back{g.c,
                               g.r,
                               g.u,
                               g.side,
                               window.theme,
                               label(window.showTemp, shownTemperature, forecast ? std::optional(scene.kind) : std::nullopt, window.scale),
                               december,
                               false};
    WeatherOrbShell front = back;
    front.front = true;

    // The order makes the glass: the inside, cut to a disc, lies over the back shell and under the
    // front one. At scale 1 its square of 140.8 points starts at (9.6, 6.4).
    return ZStack(Alignment::topLeading,
                  {back.body(backPicture_),
                   inside(window, service, drawnScene, drawnSeason, 2 * g.r, g.u, drawn, forecast)
                       .frame(2 * g.r, 2 * g.r)
                       .clipShape(Circle())
                       .offset(g.c.x() - g.r, g.c.y() - g.r),
                   front.body(frontPicture_)})
        .frame(g.side, g.height)
        .onAppear([this, walking] {
            // Uses the answer this body was built with. The rebuild above may have started the
            // walker already, so start() can come twice for one showing.
            if (walking) walker_.start();
        })
        .accessibilityHidden();
}

}  // namespace kettlemoor
