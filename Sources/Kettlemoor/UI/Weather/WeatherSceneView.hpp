#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QPointF>
#include <QRect>

#include "Kettlemoor/Metrics/Weather/WeatherKind.hpp"
#include "Kettlemoor/Metrics/Weather/WeatherService.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/UI/PetHome/PetWalker.hpp"
#include "Kettlemoor/UI/Picker/FramesPlayer.hpp"
#include "Kettlemoor/UI/Weather/WeatherOrbShell.hpp"
#include "Kettlemoor/UI/Weather/StillLayer.hpp"
#include "Kettlemoor/UI/Weather/WeatherProps.hpp"
#include "Kettlemoor/UI/Weather/WeatherTheme.hpp"
#include "Platform/Clock.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"
#include "Platform/Timer.hpp"
#include "TesselCore/Models.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// What the scene reads of the weather window on every rebuild.
struct WeatherSceneWindow {
    double scale = 1;  // of the window's size step (0.5 at the smallest step, 1 at the middle one)
    WeatherTheme theme = WeatherTheme::cream;
    bool showTemp = true;
    bool seasonal = true;
    std::shared_ptr<const DogSpriteCache> cache;  // none: the orb shows no character
    bool animating = true;
    std::optional<double> heartsAt;  // the last click, seconds since 1970
};

// The weather window's whole picture: the glass orb on its stand with the city's weather inside,
// the character walking on the orb's ground with a prop for the weather, the marks that rise
// after a click, and the temperature on the stand's plate. The window makes one scene and keeps
// it while it is shown (the walker, the frame player and the redraw timer live here), rebuilds
// its body on `changed` and paints the body it has again on `ticked`.
class WeatherSceneView {
public:
    // Every size of the window derives from the size step's scale k.
    struct Geometry {
        double side = 160;    // the scene box S, also the view's width
        double height = 186;  // the view's height
        QPointF c;            // the ball's centre from the view's top left
        double r = 0;         // the ball's radius
        double u = 2;         // the art unit: one pixel of pixel art
        static Geometry of(double scale);
    };

    // The walker as the scene reads it.
    struct Walk {
        double position = 0.5;
        bool facingLeft = false;
        bool paused = true;
    };

    // The character inside the ball at one moment, in the ball's bounding square of side s.
    struct Character {
        tessel::DogPose pose = tessel::DogPose::walk;
        bool walking = false;
        bool firstFrameOnly = false;  // a still picture
        bool flip = false;            // shown mirrored, walking left
        double x = 0;                 // the sprite's top-left corner
        double y = 0;
        double every = 0;  // seconds per frame
    };

    // One mark that rises after a click.
    struct Mark {
        std::string_view text;
        QPointF centre;
        double opacity = 0;
        std::string_view hex;
    };

    static constexpr double redrawInterval = 1.0 / 30;
    // Between the shimmer's sweeps, under a sky where nothing falls: the clouds, the fog and the
    // motes drift a few points a second and the stars fade slowly.
    static constexpr double calmInterval = 1.0 / 10;
    // Seconds from 1970 to the scene's reference date, 1 January 2001 UTC.
    static constexpr double referenceDate = 978307200;

    WeatherSceneView(platform::MainQueue& queue, const platform::Clock& clock,
                     PetWalker::Dice dice = PetWalker::Dice::system());
    WeatherSceneView(const WeatherSceneView&) = delete;
    WeatherSceneView& operator=(const WeatherSceneView&) = delete;
    ~WeatherSceneView();

    // The picture, side x height points. Starts or stops the walker and the redraw timer as the
    // weather and the window's animating ask.
    viewkit::View body(const WeatherSceneWindow& window, const WeatherService& service);
    // The scene left the screen: the walker, the frames and the redraw timer halt.
    void stop();

    PetWalker& walker() { return walker_; }
    bool redrawing() const { return redraw_.running(); }

    // On every walker step and frame, and on a redraw tick that moves the character, its prop or
    // the marks, or that brings another weather or month: the body is built again.
    platform::Signal<> changed;
    // On the other redraw ticks: only what the inside's pictures paint moves, and they read the
    // moment as they paint, so the body as built is painted again; every pixel outside the
    // rectangle (in the body's points) stays as the last moment painted it.
    platform::Signal<QRect> ticked;

    // The temperature the scene shows: the reading's, but none while a preview is forced.
    static std::optional<long long> temperature(const WeatherService& service);
    // The weather the plate may name: the preview's or the forecast's; none without either.
    static std::optional<WeatherKind> shownKind(const WeatherService& service, WeatherScene scene);
    // The weather the orb draws at now: the service's, or a plain day without a forecast, whose
    // sky the inside leaves out.
    static WeatherScene shownScene(const WeatherService& service, double now);
    // The plate's text: none when the temperature is switched off; "예보 없음" without a
    // forecast; the title alone without a temperature; "23°" at the smallest scale; "23° " and
    // the title otherwise.
    static std::optional<std::string> label(bool showTemp, std::optional<long long> temperature,
                                            std::optional<WeatherKind> kind,
                                            double scale);
    // Seconds between redraws of the animated inside at t (seconds from the reference date): the
    // fast rate while rain, snow or leaves fall or the shimmer sweeps over the glass.
    static double redrawEvery(WeatherScene scene, double t, std::optional<int> season);
    // Where the body's picture may differ between two moments (seconds since 1970) of one weather
    // and month: around the boxes of the inside's moving layers that reach into the ball.
    static QRect moved(const Geometry& g, WeatherScene scene, std::optional<int> season, double from, double to);
    // Whether the walker's steps alone redraw the inside: under a calm sky (every is the calm
    // interval) while the character walks (walks, and the walker is not paused).
    static bool stepsRedraw(double every, bool walks, bool paused);
    // The month (1 to 12) of a time in the user's calendar.
    static int month(double now);
    // Whether the character walks: only while animating, by day and not in thunder.
    static bool walks(bool animating, WeatherScene scene);
    static Character character(double s, double u, double now, WeatherScene scene, bool animating, const Walk& walk,
                               PointSize sprite, std::optional<double> heartsAt);
    // The head point in the ball's square, from the frame's anchor in fractions of the sprite.
    static QPointF head(const Character& character, PointSize sprite, PetWalker::Point anchor);
    // The marks at now after a click at heartsAt; none once they have faded (1.2 s) or before.
    static std::optional<std::array<Mark, 3>> marks(WeatherKind kind, bool asleep, QPointF head, double u, double now,
                                                    double heartsAt, bool animating);

private:
    // The inside at now, whose weather is scene and whose month is season (none without seasonal
    // decorations); without weather (no forecast yet) only the ground and the character, under no sky.
    viewkit::View inside(const WeatherSceneWindow& window, const WeatherService& service, const WeatherScene& scene,
                         std::optional<int> season, double s, double u, double now, bool weather);

    // month(now), kept for the quarter hour: reading the user's time zone asks the system each time.
    int monthAt(double now);
    // The redraw timer at that interval, or stopped while the steps redraw the inside.
    void scheduleRedraw(double every, bool walking);
    // A redraw tick: the new moment painted by the body as built, or a new body where it must change.
    void tick();

    const platform::Clock& clock_;
    PetWalker walker_;
    FramesPlayer player_;
    platform::Timer redraw_;
    std::optional<double> drawnAt_;  // the date the inside last drew, kept while it stands still
    // The moment the inside's pictures paint, seconds since 1970: the body's, or a later tick's.
    std::shared_ptr<double> moment_ = std::make_shared<double>(0);
    // What the last animating body was built for, while a tick may paint it at a later moment; the
    // service is the one the body read, which outlives the scene.
    struct Built {
        const WeatherService* service = nullptr;
        Geometry geometry;
        WeatherScene scene;
        std::optional<int> season;
        bool seasonal = false;
        bool walking = false;
        bool placedByTime = false;  // the character, its prop or the marks move with the moment
    };
    std::optional<Built> built_;
    std::optional<bool> walked_;     // walks as of the last rebuild
    struct KeptMonth {
        double quarter = 0;  // quarter hours since 1970
        int month = 0;
    };
    std::optional<KeptMonth> keptMonth_;
    std::shared_ptr<WeatherOrbShell::Picture> backPicture_ = std::make_shared<WeatherOrbShell::Picture>();
    std::shared_ptr<WeatherOrbShell::Picture> frontPicture_ = std::make_shared<WeatherOrbShell::Picture>();
    // The inside's layers that stand still, drawn once per weather and size.
    struct StillBack {
        StillLayer air;
        StillLayer lights;
        StillLayer land;
    };
    std::shared_ptr<StillBack> still_ = std::make_shared<StillBack>();
    platform::Subscription walkerChanged_;
    platform::Subscription playerChanged_;
};

}  // namespace kettlemoor
