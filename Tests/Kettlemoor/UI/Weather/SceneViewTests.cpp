/*
 * Checks the weather orb's scene view on three levels. Static functions are compared with tables
 * of expected sizes, labels, poses, places and redraw rates. Live scenes are then driven by a
 * queue whose clock moves by hand, and rendered pictures are compared pixel by pixel. A scene
 * takes up new weather or window settings when body() runs, so the tests call it again after each
 * change before they look at the walker or the redraw timer. Two signals carry the result of a
 * redraw: changed asks for a new body, while ticked names the rectangle to paint again. The
 * service answers without a network, so weather comes from setCurrent or setPreview.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include "Kettlemoor/Metrics/Weather/WeatherService.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/UI/Weather/OrbLens.hpp"
#include "Kettlemoor/UI/Weather/WeatherSceneView.hpp"
#include "Kettlemoor/UI/Weather/WeatherStand.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/QtTestApp.hpp"
#include "TesselCore/Dog/DogRenderer.hpp"
#include "ViewKit/Host/HostWidget.hpp"
#include "ViewKit/Render.hpp"
#include "ViewKit/Host/ViewHost.hpp"

using namespace kettlemoor;
using tessel::DogPose;
using Scene = WeatherSceneView;

namespace {

// Twice the radius 70.4 that Geometry::of(1) gives. It belongs together with unit, which is the
// same geometry's u; changing one without the other mixes two sizes in every expected position
// below.
constexpr double diameter = 140.8;  // the ball at the middle size step
constexpr double unit = 2;
const PointSize sprite{30, 20};
// Late morning in Seoul, the default city, on a June day of 2026 (seconds since 1970).
constexpr double noon = 1'780'971'200;

// The fetch function replies at once with an empty response and the settings live in memory, so no
// test depends on a network or on stored state. The service is returned as a temporary, which
// C++17 builds directly in the caller's variable without a copy or a move.
WeatherService offlineService(platform::MainQueue& queue) {
    return WeatherService(std::make_shared<platform::MemorySettingsStore>(),
                          [](const WeatherRequest&, std::function<void(WeatherResponse)> reply) { reply({}); }, queue);
}

// Gives night a value instead of leaving it open. Tests about nightfall call night.reset() on the
// result, so that the hour in the city decides.
WeatherNow reading(WeatherKind kind, long long temperature) {
    WeatherNow now;
    now.city = "서울";
    now.kind = kind;
    now.night = false;
    now.temperature = temperature;
    return now;
}

// A character whose every frame is one opaque box, so its head point is the box's top.
class BoxCharacter final : public AnimatedCharacter {
public:
    std::string id() const override { return "box"; }
    std::string displayName() const override { return "Box"; }
    // Every pose gets the same single bitmap, so differences between pictures come from where the
    // character is placed and not from its frames. The box covers columns 5 to 24 and rows 4 to 19
    // of the 30 by 20 sprite; the margin around it stays blank.
    SpriteFrames frames(DogPose) const override {
        auto art = *tessel::RGBAImage::blank(30, 20);
        art.smooth = false;
        for (int y = 4; y < 20; ++y)
            for (int x = 5; x < 25; ++x) {
                // Four bytes per pixel, row after row: the box's first pixel, x = 5 and y = 4,
                // starts at byte (4 * 30 + 5) * 4 = 500. Red and alpha are set to full, and the
                // rendering test looks for exactly that, a high red with a low green.
                auto* pixel = &art.bytes[(static_cast<std::size_t>(y) * 30 + x) * 4];
                pixel[0] = 255;
                pixel[3] = 255;
            }
        return {SpriteImage::bitmaps(30, 20, {art}), SpriteImage::bitmaps(30, 20, {art})};
    }
    std::optional<SpriteFrames> frames(tessel::ExtraMotion) const override { return std::nullopt; }
    PointSize imageSize() const override { return sprite; }
};

std::shared_ptr<const DogSpriteCache> boxCache() {
    // The nested optional tells "no outfit" from "outfit not given". std::in_place fills the outer
    // optional with an empty inner one; passing std::nullopt would leave the outer one empty and
    // mean something else.
    return std::make_shared<const DogSpriteCache>(BoxCharacter(), 1, RenderStyle::auto_,
                                                  std::optional<std::optional<Outfit>>(std::in_place));
}

}  // namespace

TEST(SceneView, GeometryFollowsTheSizeScale) {
    // All columns but the height are proportional to the scale: with side = 160 * scale, cx is
    // half the side, cy 0.48 and r 0.44 of it, and u is 2 * scale. The height is a whole number
    // near 1.16 times the side, 185.6 giving 186 at scale 1 and 371.2 giving 371 at scale 2, so it
    // can't be had by doubling another row.
    const struct {
        double scale, side, height, cx, cy, r, u;
    } cases[] = {
        {0.5, 80, 93, 40, 38.4, 35.2, 1},
        {0.75, 120, 139, 60, 57.6, 52.8, 1.5},
        {1, 160, 186, 80, 76.8, 70.4, 2},
        {2, 320, 371, 160, 153.6, 140.8, 4},
    };
    for (const auto& c : cases) {
        const Scene::Geometry g = Scene::Geometry::of(c.scale);
        EXPECT_DOUBLE_EQ(g.side, c.side) << c.scale;
        EXPECT_DOUBLE_EQ(g.height, c.height) << c.scale;
        EXPECT_NEAR(g.c.x(), c.cx, 1e-9) << c.scale;
        EXPECT_NEAR(g.c.y(), c.cy, 1e-9) << c.scale;
        EXPECT_NEAR(g.r, c.r, 1e-9) << c.scale;
        EXPECT_DOUBLE_EQ(g.u, c.u) << c.scale;
    }
}

TEST(SceneView, PlateLabelBySizeAndTemperature) {
    const std::string sunny = title(WeatherKind::clear);
    const std::optional<WeatherKind> clear = WeatherKind::clear;
    // The rows fix an order of choices. With showTemp off there is no label at all, whatever else
    // is known. Without a kind the plate says there is no forecast. With a kind but no temperature
    // the title stands alone, even at the smallest scale. With both, the title is dropped at 0.5
    // and joined to the temperature from 0.75 up.
    const struct {
        bool showTemp;
        std::optional<long long> temp;
        std::optional<WeatherKind> kind;
        double scale;
        std::optional<std::string> label;
    } cases[] = {
        {true, 23, clear, 0.5, "23°"},
        {true, 23, clear, 0.75, "23° " + sunny},
        {true, 23, clear, 1, "23° " + sunny},
        {true, -4, clear, 0.5, "-4°"},
        {true, std::nullopt, clear, 0.5, sunny},
        {true, std::nullopt, clear, 1, sunny},
        {true, std::nullopt, std::nullopt, 1, "예보 없음"},
        {true, std::nullopt, std::nullopt, 0.5, "예보 없음"},
        {false, 23, clear, 1, std::nullopt},
        {false, std::nullopt, std::nullopt, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Scene::label(c.showTemp, c.temp, c.kind, c.scale), c.label)
            << c.showTemp << " " << c.scale << " " << c.temp.value_or(999) << " " << c.kind.has_value();
    }
}

TEST(SceneView, WithoutAForecastThePlateNamesNoWeather) {
    platform::ManualQueue queue;
    WeatherService service = offlineService(queue);
    // The service hands out a scene even when it has no forecast, so the scene alone can't tell a
    // clear sky from no weather. That is why shownKind takes the service as well.
    const WeatherScene scene = service.scene(queue.clock().now());
    EXPECT_EQ(Scene::shownKind(service, scene), std::nullopt) << "not the default clear sky";
    // A preview counts as weather to name, although there is still no forecast behind it.
    service.setPreview(WeatherKind::rain);
    EXPECT_EQ(Scene::shownKind(service, service.scene(queue.clock().now())), WeatherKind::rain);
}

TEST(SceneView, ForcedPreviewShowsNoTemperature) {
    platform::ManualQueue queue;
    WeatherService service = offlineService(queue);
    EXPECT_EQ(Scene::temperature(service), std::nullopt);
    service.setCurrent(reading(WeatherKind::clear, 31));
    EXPECT_EQ(Scene::temperature(service), 31);
    // The preview forces the same kind the reading already has, clear over clear. The 31 degrees
    // therefore vanish because a preview is on, and not because two kinds disagree.
    service.setPreview(WeatherKind::clear);
    EXPECT_EQ(Scene::temperature(service), std::nullopt);
    // So a hot day under a forced clear preview carries nothing.
    EXPECT_EQ(WeatherProps::prop(WeatherKind::clear, false, Scene::temperature(service)), nullptr);
}

TEST(SceneView, PoseAndWalkingByWeather) {
    const Scene::Walk walking{0.5, false, false};
    const Scene::Walk standing{0.5, false, true};
    // Thunder is decided before night: a thundery night gives the exhausted pose, not the lying
    // one. Any other night lies down, and any other day walks. The first frame is held when
    // animation is off, and also when a walking pose has a paused walker, since legs moving on the
    // spot would look wrong. A paused walker doesn't matter to the other poses.
    const struct {
        WeatherScene scene;
        bool animating;
        Scene::Walk walk;
        DogPose pose;
        bool walks, firstFrameOnly;
    } cases[] = {
        {{WeatherKind::clear, false}, true, walking, DogPose::walk, true, false},
        {{WeatherKind::clear, false}, true, standing, DogPose::walk, false, true},
        {{WeatherKind::clear, false}, false, walking, DogPose::walk, false, true},
        {{WeatherKind::clear, true}, true, walking, DogPose::lying, false, false},
        {{WeatherKind::rain, true}, false, walking, DogPose::lying, false, true},
        {{WeatherKind::thunder, false}, true, walking, DogPose::exhausted, false, false},
        {{WeatherKind::thunder, true}, true, walking, DogPose::exhausted, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.scene.kind)) + (c.scene.night ? " night" : " day") +
                     (c.animating ? " animating" : " still"));
        const Scene::Character ch = Scene::character(diameter, unit, noon, c.scene, c.animating, c.walk, sprite, {});
        EXPECT_EQ(ch.pose, c.pose);
        EXPECT_EQ(ch.walking, c.walks);
        EXPECT_EQ(ch.firstFrameOnly, c.firstFrameOnly);
        // Scene::walks says whether this weather lets the character walk and knows nothing of the
        // walker's pauses. In the second row it is true while ch.walking is false, because that
        // walker stands still.
        EXPECT_EQ(Scene::walks(c.animating, c.scene), !c.scene.night && c.scene.kind != WeatherKind::thunder && c.animating);
    }
    // Only a walking pose turns to face left.
    EXPECT_TRUE(Scene::character(diameter, unit, noon, {WeatherKind::clear, false}, true, {0.5, true, false}, sprite, {}).flip);
    EXPECT_FALSE(Scene::character(diameter, unit, noon, {WeatherKind::clear, true}, true, {0.5, true, false}, sprite, {}).flip);
}

TEST(SceneView, CharacterStandsOnTheGroundSeenThroughTheGlass) {
    const WeatherScene day{WeatherKind::clear, false};
    const auto at = [&](double position) {
        return Scene::character(diameter, unit, noon, day, true, {position, false, false}, sprite, {});
    };
    const double radius = diameter / 2;
    const double ground = 0.74 * diameter;
    // Half the ground chord, by Pythagoras in a circle of 0.86 of the radius. With radius 70.4 the
    // ground lies 104.192 - 70.4 = 33.792 below the centre, so half is sqrt(60.544² - 33.792²),
    // about 50.24, and the chord runs from about 20.16 to 120.64.
    const double half = std::sqrt(std::pow(0.86 * radius, 2) - std::pow(ground - radius, 2));
    const Scene::Character left = at(0);
    const Scene::Character right = at(1);
    const Scene::Character middle = at(0.5);
    // The ends of the walk lie on the ends of the ground chord, pushed outwards by the lens.
    EXPECT_LE(left.x, radius - half);
    EXPECT_GE(right.x + sprite.width, radius + half);
    // The two ends mirror each other about the ball's centre: the left margin equals the right
    // one, so left.x plus the right edge of the other sprite gives the diameter. The tolerance of
    // 0.5 leaves room for positions being snapped to a grid.
    EXPECT_NEAR(left.x + right.x + sprite.width, diameter, 0.5);
    EXPECT_NEAR(middle.x + sprite.width / 2, radius, 0.5);
    // The feet stand on the magnified ground line, which the middle pushes lowest.
    const double magnified = OrbLens{diameter}.scale(QPointF(radius, ground));
    EXPECT_NEAR(middle.y + sprite.height, radius + (ground - radius) * magnified, 0.5);
    // y grows downwards, so a larger y is lower. At the end of the walk the lens still pushes the
    // feet to or below the ground line, but less than in the middle.
    EXPECT_GE(left.y + sprite.height, ground);
    EXPECT_LT(left.y, middle.y);
    // Positions fall on multiples of 0.5. A middle x of 70.4 - 15 = 55.4 would not pass here,
    // while 55.5 does.
    for (const double v : {left.x, left.y, right.x, middle.y}) EXPECT_DOUBLE_EQ(v * 2, std::round(v * 2));
}

TEST(SceneView, ThunderShakesAndAClickHopsOnlyWhileAnimating) {
    const Scene::Walk walk{0.5, false, true};
    // sin(50 t) = 1: the shake is half an art unit.
    const double shakeAt = Scene::referenceDate + (std::floor((noon - Scene::referenceDate) * 50 / (2 * std::numbers::pi)) *
                                                         2 * std::numbers::pi + std::numbers::pi / 2) / 50;
    const WeatherScene thunder{WeatherKind::thunder, false};
    const double still = Scene::character(diameter, unit, shakeAt, thunder, false, walk, sprite, {}).x;
    // Half an art unit times unit 2 is 1 point. Both places are taken at the same moment, one
    // still and one animating, so their difference is the shake alone; 0.5 allows for the
    // snapping.
    EXPECT_NEAR(Scene::character(diameter, unit, shakeAt, thunder, true, walk, sprite, {}).x - still, 1, 0.5);

    const WeatherScene day{WeatherKind::clear, false};
    const double rest = Scene::character(diameter, unit, noon, day, true, walk, sprite, {}).y;
    const struct {
        double ago;
        bool animating;
        double hop;
    } cases[] = {{0.175, true, 8}, {0.175, false, 0}, {0, true, 0}, {0.35, true, 0}, {-0.1, true, 0}, {1, true, 0}};
    for (const auto& c : cases) {
        const double y = Scene::character(diameter, unit, noon, day, c.animating, walk, sprite, noon - c.ago).y;
        EXPECT_DOUBLE_EQ(rest - y, c.hop) << c.ago << " " << c.animating;
    }
}

TEST(SceneView, MarksRiseAndFadeAfterAClick) {
    const QPointF head(60, 80);
    const struct {
        double ago;
        bool animating;
        std::optional<double> opacity;
        double rise;  // art units above the rest
    } cases[] = {
        {0, true, 1, 0},  {0.6, true, 0.5, 6}, {-1, true, 1, 0}, {1, false, 0.75, 3}, {5, false, 0.75, 3},
        {1.2, true, std::nullopt, 0}, {3, true, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const auto marks = Scene::marks(WeatherKind::rain, false, head, unit, noon, noon - c.ago, c.animating);
        ASSERT_EQ(marks.has_value(), c.opacity.has_value()) << c.ago;
        if (!marks) continue;
        for (std::size_t i = 0; i < 3; ++i) {
            // The middle mark sits 2 art units higher than its neighbours. For a click 0.6 seconds
            // old its y is 80 - 6 * 2 - 6 * 2 = 56, while the outer two are at 60 and stand 10
            // points to either side.
            const double lift = i == 1 ? 6 : 4;
            EXPECT_NEAR((*marks)[i].opacity, *c.opacity, 1e-5) << c.ago;
            EXPECT_NEAR((*marks)[i].centre.x(), head.x() + (static_cast<double>(i) - 1) * 5 * unit, 1e-9);
            EXPECT_NEAR((*marks)[i].centre.y(), head.y() - lift * unit - c.rise * unit, 1e-4) << c.ago;
        }
        EXPECT_EQ((*marks)[0].text, "♪");
    }
    // Here the click is at this very moment, so the marks are at full strength; night swaps the
    // note for a sleeper's letter in a colour of its own.
    const auto asleep = Scene::marks(WeatherKind::clear, true, head, unit, noon, noon, true);
    ASSERT_TRUE(asleep);
    EXPECT_EQ((*asleep)[1].text, "Z");
    EXPECT_EQ((*asleep)[1].hex, "#B7C4F5");
}

TEST(SceneView, WalkerAndRedrawFollowTheWeatherAndAnimation) {
    qtTestApp();
    platform::ManualQueue queue;
    queue.clock().setNow(noon);
    WeatherService service = offlineService(queue);
    service.setPreview(WeatherKind::clear);
    Scene scene(queue, queue.clock());
    WeatherSceneWindow window;
    window.animating = true;

    scene.body(window, service);
    EXPECT_TRUE(scene.walker().running());
    EXPECT_TRUE(scene.redrawing());

    service.setPreview(WeatherKind::thunder);
    scene.body(window, service);
    // Thunder stops the walker but not the redraw timer, because the shake and the falling rain
    // still move.
    EXPECT_FALSE(scene.walker().running());
    EXPECT_TRUE(scene.redrawing());

    service.setPreview(WeatherKind::clear);
    scene.body(window, service);
    EXPECT_TRUE(scene.walker().running());
    const double position = scene.walker().position();

    window.animating = false;
    scene.body(window, service);
    EXPECT_FALSE(scene.walker().running());
    EXPECT_FALSE(scene.redrawing());
    // Stopping the walker must keep its position, or the character would jump when the animation
    // is switched off.
    EXPECT_DOUBLE_EQ(scene.walker().position(), position);

    window.animating = true;
    service.setPreviewNight(true);
    scene.body(window, service);
    EXPECT_FALSE(scene.walker().running());

    service.setPreviewNight(false);
    scene.body(window, service);
    // The weather and the window would let both run at this point, so it is stop() itself that
    // ends the walker and the timer.
    scene.stop();
    EXPECT_FALSE(scene.walker().running());
    EXPECT_FALSE(scene.redrawing());
}

TEST(SceneView, RedrawTicksAtThirtyAFrameWhileAnimating) {
    qtTestApp();
    platform::ManualQueue queue;
    queue.clock().setNow(noon);
    WeatherService service = offlineService(queue);
    service.setPreview(WeatherKind::rain);
    service.setPreviewNight(true);  // no walker, so only the redraw timer ticks
    Scene scene(queue, queue.clock());
    int redraws = 0;
    // Both signals are counted because a tick raises one or the other, depending on whether the
    // body has to be built again.
    const auto counted = scene.changed.connect([&] { ++redraws; });
    const auto countedTicks = scene.ticked.connect([&](const QRect&) { ++redraws; });
    WeatherSceneWindow window;
    scene.body(window, service);
    queue.advance(std::chrono::duration<double>(1.0));
    EXPECT_NEAR(redraws, 30, 1);

    window.animating = false;
    scene.body(window, service);
    // Reset after body() has run, so that the count covers just the second in which nothing may
    // tick.
    redraws = 0;
    queue.advance(std::chrono::duration<double>(1.0));
    EXPECT_EQ(redraws, 0);
}

TEST(SceneView, RendersTheCharacterOnlyWithASpriteCache) {
    qtTestApp();
    platform::ManualQueue queue;
    queue.clock().setNow(noon);
    WeatherService service = offlineService(queue);
    service.setPreview(WeatherKind::fog);
    service.setPreviewNight(true);  // a character lying still in the middle
    WeatherSceneWindow window;
    window.animating = false;
    const Scene::Geometry g = Scene::Geometry::of(1);
    const Scene::Character ch = Scene::character(2 * g.r, g.u, noon, {WeatherKind::fog, true}, false,
                                                 {0.5, false, true}, sprite, {});
    // The middle of the box, in the view.
    const int x = static_cast<int>(g.c.x() - g.r + ch.x + 15);
    const int y = static_cast<int>(g.c.y() - g.r + ch.y + 14);

    Scene bare(queue, queue.clock());
    const QImage empty = viewkit::renderToImage(bare.body(window, service), QSizeF(g.side, g.height), 1,
                                                viewkit::Appearance::light);
    ASSERT_FALSE(empty.isNull());
    // The same pixel is read first without a sprite cache, to show that the night fog has no
    // strong red there by itself.
    EXPECT_LT(empty.pixelColor(x, y).red(), 200);

    window.cache = boxCache();
    Scene drawn(queue, queue.clock());
    const QImage withCharacter = viewkit::renderToImage(drawn.body(window, service), QSizeF(g.side, g.height), 1,
                                                        viewkit::Appearance::light);
    const QColor box = withCharacter.pixelColor(x, y);
    EXPECT_GT(box.red(), 200);
    EXPECT_LT(box.green(), 120);

    // The plate below the ball shows the theme's plate colour either way.
    const WeatherArt::Plate plate = WeatherArt::plate(g.c, g.r, g.u, g.side, 0, 0, false);
    const QColor middle = withCharacter.pixelColor(static_cast<int>(plate.rect.left() + 3),
                                                   static_cast<int>(plate.rect.center().y() + 3));
    EXPECT_EQ(middle, WeatherArt::color(WeatherThemes::colors(window.theme).plate));
}

// A still orb keeps the moment it last drew, the weather of that moment too: nightfall in the
// city does not darken it until it animates again.
TEST(SceneView, AStillOrbKeepsTheWeatherOfTheMomentItLastDrew) {
    qtTestApp();
    platform::ManualQueue queue;
    queue.clock().setNow(noon);
    WeatherService service = offlineService(queue);
    WeatherNow clear = reading(WeatherKind::clear, 20);
    clear.night.reset();  // the city's clock says when night falls
    service.setCurrent(clear);
    WeatherSceneWindow window;
    window.animating = false;
    const Scene::Geometry g = Scene::Geometry::of(1);
    const auto render = [&](Scene& scene) {
        return viewkit::renderToImage(scene.body(window, service), QSizeF(g.side, g.height), 1,
                                      viewkit::Appearance::light);
    };

    Scene still(queue, queue.clock());
    const QImage atNoon = render(still);
    ASSERT_FALSE(atNoon.isNull());
    queue.clock().setNow(noon + 10 * 3600);  // evening in Seoul
    // Shows that the service does report night by now. Without this check the two equal pictures
    // could simply mean that the weather had not changed.
    ASSERT_TRUE(service.scene(queue.clock().now()).night);
    EXPECT_TRUE(render(still) == atNoon) << "the still orb drew the evening";

    // A new scene has no kept moment, so it draws the clock's present one even though animation is
    // off.
    Scene fresh(queue, queue.clock());
    EXPECT_FALSE(render(fresh) == atNoon) << "a scene that draws now shows the night";
}

// Falling rain, snow and leaves and the shimmer's sweep need the fast rate; between sweeps a calm
// sky only drifts, and redrawing it 30 times a second would paint the same pixels again.
TEST(SceneView, TheInsideRedrawsFastOnlyWhileSomethingFallsOrTheShimmerSweeps) {
    struct Case {
        const char* name;
        WeatherKind kind;
        double t;
        // The month whose falling leaves or petals may be drawn, or none when the season is left
        // out. June adds nothing that falls, so fog keeps the calm rate, while October turns a
        // cloudy sky to the fast one.
        std::optional<int> season;
        double every;
    };
    const double fast = WeatherSceneView::redrawInterval, calm = WeatherSceneView::calmInterval;
    const Case cases[] = {
        {"a clear sky between sweeps", WeatherKind::clear, 5, std::nullopt, calm},
        {"the shimmer sweeping", WeatherKind::clear, 9 * 100 + 0.7, std::nullopt, fast},
        {"fog in June", WeatherKind::fog, 4, 6, calm},
        {"rain", WeatherKind::rain, 5, std::nullopt, fast},
        {"snow", WeatherKind::snow, 5, std::nullopt, fast},
        {"thunder", WeatherKind::thunder, 5, std::nullopt, fast},
        {"October leaves under clouds", WeatherKind::cloudy, 5, 10, fast},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WeatherSceneView::redrawEvery({c.kind, false}, c.t, c.season), c.every) << c.name;
}

// Under a calm sky the character's steps come about as often as the calm redraws: a walking
// character alone redraws the inside, and the timer runs only while it stands or something falls.
TEST(SceneView, UnderACalmSkyAWalkingCharactersStepsAloneRedrawTheInside) {
    const double calm = WeatherSceneView::calmInterval, fast = WeatherSceneView::redrawInterval;
    EXPECT_TRUE(WeatherSceneView::stepsRedraw(calm, true, false));
    EXPECT_FALSE(WeatherSceneView::stepsRedraw(calm, true, true)) << "the walker pauses";
    EXPECT_FALSE(WeatherSceneView::stepsRedraw(calm, false, false)) << "no walking at night";
    EXPECT_FALSE(WeatherSceneView::stepsRedraw(fast, true, false)) << "rain falls between the steps";

    qtTestApp();
    platform::ManualQueue queue;
    queue.clock().setNow(noon);  // between two sweeps of the shimmer
    WeatherService service = offlineService(queue);
    service.setPreview(WeatherKind::clear);
    Scene scene(queue, queue.clock());
    WeatherSceneWindow window;
    scene.body(window, service);
    // The walker begins with a pause, during which the redraw timer is still needed. The loop
    // moves on tick by tick until it walks, and the limit of 400 keeps a walker that stays paused
    // from hanging the test.
    for (int step = 0; step < 400 && scene.walker().paused(); ++step)
        queue.advance(std::chrono::duration<double>(PetWalker::tick));
    ASSERT_FALSE(scene.walker().paused());
    // Advancing the queue moved the clock too, perhaps into a sweep of the shimmer, where the fast
    // rate would keep the timer running. Going back to noon restores the calm sky that the next
    // check needs.
    queue.clock().setNow(noon);
    scene.body(window, service);
    EXPECT_FALSE(scene.redrawing());
    service.setPreview(WeatherKind::snow);
    scene.body(window, service);
    EXPECT_TRUE(scene.redrawing());
    scene.stop();
}

// A redraw tick that moves only what the inside's pictures paint leaves the body as built: painted
// again, it shows every pixel a body built at that moment shows. Where the character, its prop or
// the marks move with the moment, or another weather comes, the tick builds a new body. At night
// nobody walks, so only the redraw timer ticks.
TEST(SceneView, ATickPaintsTheBodyAsBuiltAtTheNewMomentOrBuildsANewOne) {
    qtTestApp();
    struct Case {
        const char* name;
        WeatherKind kind;
        double after;         // seconds after noon; noon + 3 lies between two sweeps of the shimmer
        double clickedBefore;  // seconds before the start; none when negative
        bool rebuilds;
    };
    const Case cases[] = {
        {"stars over a clear night", WeatherKind::clear, 3, -1, false},
        {"snow falling", WeatherKind::snow, 3, -1, false},
        {"the shimmer sweeping", WeatherKind::fog, 1.5, -1, false},
        {"thunder shakes the character", WeatherKind::thunder, 3, -1, true},
        {"the umbrella bobs", WeatherKind::rain, 3, -1, true},
        {"marks rise after a click", WeatherKind::clear, 3, 0.4, true},
    };
    const Scene::Geometry g = Scene::Geometry::of(1);
    for (const Case& c : cases) {
        platform::ManualQueue queue;
        const double start = noon + c.after;
        queue.clock().setNow(start);
        WeatherService service = offlineService(queue);
        service.setPreview(c.kind);
        service.setPreviewNight(true);
        WeatherSceneWindow window;
        window.cache = boxCache();
        window.seasonal = false;
        // 0.4 seconds lies past the end of the hop at 0.35 and before the marks vanish at 1.2, so
        // the marks are what moves.
        if (c.clickedBefore >= 0) window.heartsAt = start - c.clickedBefore;

        Scene scene(queue, queue.clock());
        int built = 0, ticked = 0;
        const auto onChange = scene.changed.connect([&] { ++built; });
        const auto onTick = scene.ticked.connect([&](const QRect&) { ++ticked; });
        viewkit::ViewHost host([&] { return scene.body(window, service); });
        host.setSize(QSizeF(g.side, g.height));
        const QImage first = viewkit::renderHost(host, 1);
        // Steps of 1/60 second are half the fast interval, so the loop ends at the first signal
        // and the sum of 1 checked next means one tick raised exactly one of the two.
        for (int step = 0; step < 10 && built + ticked == 0; ++step) queue.advance(std::chrono::duration<double>(1.0 / 60));
        ASSERT_EQ(built + ticked, 1) << c.name;
        EXPECT_EQ(built == 1, c.rebuilds) << c.name;
        if (c.rebuilds) continue;

        const QImage painted = viewkit::renderHost(host, 1);
        EXPECT_FALSE(painted == first) << c.name << ": the moment moved";
        Scene fresh(queue, queue.clock());
        EXPECT_TRUE(painted == viewkit::renderToImage(fresh.body(window, service), QSizeF(g.side, g.height), 1,
                                                      viewkit::Appearance::light))
            << c.name;
    }

    // Nightfall in Seoul (19:00 there) between two ticks brings another weather to draw.
    platform::ManualQueue queue;
    // noon is 11:13:20 in Seoul, and 28000 seconds are 7:46:40, which makes 19:00:00. The clock
    // starts 0.05 seconds before that and is moved on by 0.1, so a tick falls on the far side of
    // nightfall.
    const double evening = noon + 28000;
    queue.clock().setNow(evening - 0.05);
    WeatherService service = offlineService(queue);
    WeatherNow clear = reading(WeatherKind::clear, 20);
    clear.night.reset();  // the city's clock says when night falls
    service.setCurrent(clear);
    ASSERT_FALSE(service.scene(evening - 0.05).night);
    ASSERT_TRUE(service.scene(evening).night);
    Scene scene(queue, queue.clock());
    int built = 0;
    const auto onChange = scene.changed.connect([&] { ++built; });
    WeatherSceneWindow window;
    window.seasonal = false;
    scene.body(window, service);
    // Has to come after body(), which is what starts the walker.
    scene.walker().stop();  // only the redraw timer
    queue.advance(std::chrono::duration<double>(0.1));
    EXPECT_EQ(built, 1);
}

// A tick draws the host again only inside the rectangle it names, and what the host then shows
// is, pixel for pixel, the whole picture of the new moment: whatever moves lies in the rectangle.
// Under a calm sky the rectangle leaves out the stand and much of the ball.
TEST(SceneView, ATickRedrawsOnlyWhatMovesAndShowsTheWholePictureOfItsMoment) {
    qtTestApp();
    // Sixty days before 9 June is 10 April, at the same time of day.
    constexpr double april = noon - 60 * 86400;
    struct Case {
        const char* name;
        WeatherKind kind;
        bool night;
        double start;
        bool seasonal;
        bool character;  // without one there is no prop, whose bobbing builds a new body
        double most;     // the largest share of the ball's square the tick may draw again
    };
    const Case cases[] = {
        {"stars and motes between the shimmer's sweeps", WeatherKind::clear, true, noon + 3, false, true, 0.5},
        {"the shimmer sweeps over a starry night", WeatherKind::clear, true, noon + 1.5, false, true, 0.9},
        {"the shimmer starts its sweep", WeatherKind::clear, true, noon + 8.99, false, true, 0.9},
        {"the sun's sparkles during a sweep", WeatherKind::clear, false, noon + 0.5, false, true, 0.9},
        {"clouds drift by night", WeatherKind::partly, true, noon + 3, false, true, 0.8},
        {"clouds and motes by day", WeatherKind::cloudy, false, noon + 4, false, false, 0.9},
        {"snow falls", WeatherKind::snow, true, noon + 3, false, true, 1},
        {"fog drifts", WeatherKind::fog, true, noon + 3, false, true, 1},
        {"petals fall in April", WeatherKind::clear, true, april + 3, true, true, 1},
    };
    const Scene::Geometry g = Scene::Geometry::of(1);
    const QSize size(static_cast<int>(g.side), static_cast<int>(g.height));
    for (const Case& c : cases) {
        platform::ManualQueue queue;
        queue.clock().setNow(c.start);
        WeatherService service = offlineService(queue);
        service.setPreview(c.kind);
        service.setPreviewNight(c.night);
        WeatherSceneWindow window;
        if (c.character) window.cache = boxCache();
        window.seasonal = c.seasonal;

        Scene scene(queue, queue.clock());
        viewkit::HostWidget widget([&] { return scene.body(window, service); }, {}, &queue);
        widget.setRepaintsChangesOnly(true);
        widget.setChangesGoTo([](const QRegion&) {});
        widget.resize(size);
        widget.show();
        QCoreApplication::processEvents();
        scene.walker().stop();  // only the redraw timer moves the picture
        // Paints the widget's present picture in full onto a transparent image. A pixel that a
        // tick should have drawn again but did not therefore shows up with its old colour.
        const auto shown = [&] {
            QImage picture(size, QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            widget.paintShown(painter, QRegion(QRect(QPoint(), size)));
            return picture;
        };
        const QImage before = shown();

        std::optional<QRect> named;
        int built = 0;
        const auto onChange = scene.changed.connect([&] { ++built; });
        // Hands the widget just the rectangle the tick named, as a real host would, and keeps it
        // for the area check at the end.
        const auto onTick = scene.ticked.connect([&](const QRect& moved) {
            named = moved;
            widget.showChangesWithin(moved);
        });
        for (int step = 0; step < 20 && !named && built == 0; ++step) queue.advance(std::chrono::duration<double>(1.0 / 60));
        ASSERT_TRUE(named) << c.name;
        ASSERT_EQ(built, 0) << c.name;

        const QImage after = shown();
        Scene fresh(queue, queue.clock());
        const QImage whole = viewkit::renderToImage(fresh.body(window, service), QSizeF(g.side, g.height), 1,
                                                    viewkit::Appearance::light);
        // Guards the next check: the picture must really have changed, and then a rectangle that
        // is too small leaves stale pixels that differ from a fresh scene's.
        EXPECT_FALSE(after == before) << c.name << ": the moment moved";
        EXPECT_TRUE(after == whole) << c.name;

        // Rounded outwards to whole pixels: 9.6 to 150.4 across and 6.4 to 147.2 down become a
        // square of 142 by 142. The part of the named rectangle outside the ball isn't counted, so
        // a limit of 1 lets a tick draw the entire ball.
        const QRect ball = QRectF(g.c.x() - g.r, g.c.y() - g.r, 2 * g.r, 2 * g.r).toAlignedRect();
        const QRect drawn = *named & ball;
        const double area = double(drawn.width()) * drawn.height() / (double(ball.width()) * ball.height());
        EXPECT_LE(area, c.most) << c.name;
    }
}

// Without a forecast the orb draws no weather: not a clear day's sky and sun, and nothing that
// changes with the city's night; a forecast of a clear day draws its sky.
TEST(SceneView, WithoutAForecastTheOrbDrawsNoWeather) {
    qtTestApp();
    platform::ManualQueue queue;
    queue.clock().setNow(noon);
    WeatherService service = offlineService(queue);
    WeatherSceneWindow window;
    window.animating = false;
    const Scene::Geometry g = Scene::Geometry::of(1);
    const auto render = [&] {
        // Each picture comes from a new scene. A scene kept between calls would hold on to its
        // first moment while still, and the evening picture would match for that reason alone.
        Scene scene(queue, queue.clock());
        return viewkit::renderToImage(scene.body(window, service), QSizeF(g.side, g.height), 1, viewkit::Appearance::light);
    };
    const QImage none = render();
    ASSERT_FALSE(none.isNull());
    queue.clock().setNow(noon + 10 * 3600);  // evening in Seoul
    EXPECT_TRUE(render() == none) << "the city's night changed an orb without weather";

    queue.clock().setNow(noon);
    service.setCurrent(reading(WeatherKind::clear, 24));
    const QImage clear = render();
    // High in the ball, where a day's sky is.
    const int x = static_cast<int>(g.c.x()), y = static_cast<int>(g.c.y() - 0.6 * g.r);
    EXPECT_NE(clear.pixelColor(x, y), none.pixelColor(x, y)) << "no forecast drew the clear day's sky";
}
