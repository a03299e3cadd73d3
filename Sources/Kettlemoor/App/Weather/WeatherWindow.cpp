/*
 * Keeps the weather window's settings and the scene's values, and passes each of their changes
 * through change(), which announces it before and after the assignment. A setter writes to the
 * store after both signals, so a didChange listener should read the getter, not the store. Work
 * that ends later is tied to the object in two ways: timers and searches by the handles it keeps,
 * menu items and speech anchors by alive_. The panel is a bare pointer that may be null, so the
 * methods using it check first.
 */
#include "Kettlemoor/App/Weather/WeatherWindow.hpp"

#include <algorithm>
#include <limits>

#include <QRandomGenerator>

#include "Desktop/Screens.hpp"
#include "Kettlemoor/Sprite/Looks/DesktopKit.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/App/Weather/WeatherCityPrompt.hpp"
#include "Kettlemoor/Metrics/Weather/WeatherService.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"

namespace kettlemoor {
namespace {

// A missing value gives step 2, scale 1.0. The clamp keeps the number within int, not within the
// seven steps: 9 stays 9, while 3000000000 becomes 2147483647 instead of wrapping to a negative
// step.
int storedStep(const platform::SettingsStore& defaults) {
    const std::optional<std::int64_t> step = defaults.integer("weatherSize");
    if (!step) return 2;
    return int(std::clamp<std::int64_t>(*step, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// env_ is declared before the settings and so is initialised first; the other initialisers read
// the store through it, and moving it down in the class would break them. A theme name that
// fromRaw() doesn't know falls back to cream.
WeatherWindow::WeatherWindow(Environment environment)
    : env_(std::move(environment)),
      on_(env_.defaults->booleanReading("weatherWindow")),
      sizeStep_(storedStep(*env_.defaults)),
      onTop_(env_.defaults->boolean("weatherOnTop").value_or(true)),
      theme_(WeatherThemes::fromRaw(env_.defaults->string("weatherTheme").value_or("")).value_or(WeatherTheme::cream)),
      showTemp_(env_.defaults->boolean("weatherShowTemp").value_or(true)),
      chatter_(env_.defaults->boolean("weatherChatter").value_or(true)),
      seasonal_(env_.defaults->boolean("weatherSeasonal").value_or(true)) {}

WeatherWindow::~WeatherWindow() = default;

WeatherWindow& WeatherWindow::shared() {
    // Made once and never deleted, so a callback that holds the pointer still finds the window
    // while the program shuts down.
    static WeatherWindow* window = new WeatherWindow(Environment{
        .defaults = AppDefaults::store(),
        .queue = platform::MainQueue::shared(),
        .service = WeatherService::shared(),
        .reduceMotion = [] { return DesktopKit::reduceMotion(); },
        .say =
            [](const std::string& line, SpeechAnchor anchor) {
                SpeechOptions options;
                options.anchor = std::move(anchor);
                SpeechBubbleCenter::shared().say(line, SpeechSource::system, options);
            },
        .pick = [](std::size_t count) { return std::size_t(QRandomGenerator::system()->bounded(quint32(count))); },
        .mainVisibleFrame = []() -> std::optional<desktop::Rect> {
            const auto& screens = desktop::Screens::shared().space().screens();
            if (screens.empty()) return std::nullopt;
            return screens.front().visibleFrame;
        },
        .askCityName = WeatherCityPrompt::ask,
        .cityNotFound = WeatherCityPrompt::notFound,
        .searchCity =
            [](std::string text, std::function<void(std::optional<WeatherCity>)> done) {
                return WeatherService::search(std::move(text), std::move(done));
            },
    });
    return *window;
}

// Announces even when the value is the same; callers that want silence then, such as
// updateAnimating(), compare first. T is deduced from both arguments, so their types must match
// exactly, hence the explicit std::optional<double>(...) at some calls.
template <class T>
void WeatherWindow::change(T& field, T value) {
    willChange.emit();
    field = std::move(value);
    didChange.emit();
}

void WeatherWindow::setOn(bool on) {
    change(on_, on);
    env_.defaults->set("weatherWindow", on);
}

void WeatherWindow::setSizeStep(int step) {
    change(sizeStep_, step);
    env_.defaults->set("weatherSize", step);
}

void WeatherWindow::setOnTop(bool onTop) {
    change(onTop_, onTop);
    env_.defaults->set("weatherOnTop", onTop);
}

void WeatherWindow::setTheme(WeatherTheme theme) {
    change(theme_, theme);
    env_.defaults->set("weatherTheme", WeatherThemes::rawValue(theme));
}

void WeatherWindow::setShowTemp(bool show) {
    change(showTemp_, show);
    env_.defaults->set("weatherShowTemp", show);
}

void WeatherWindow::setChatter(bool chatter) {
    change(chatter_, chatter);
    env_.defaults->set("weatherChatter", chatter);
}

void WeatherWindow::setSeasonal(bool seasonal) {
    change(seasonal_, seasonal);
    env_.defaults->set("weatherSeasonal", seasonal);
}

void WeatherWindow::setCache(std::shared_ptr<const DogSpriteCache> cache) {
    // Forgets the look, or a later useLook() with the same look and size would return early and
    // leave this cache in place.
    look_.reset();
    change(cache_, std::move(cache));
}

void WeatherWindow::useLook(const SpriteLook& look, double pixelSize) {
    if (cache_ && look_ && look_->first == look && look_->second == pixelSize) return;
    change(cache_, std::shared_ptr<const DogSpriteCache>(std::make_shared<const DogSpriteCache>(look, pixelSize)));
    look_.emplace(look, pixelSize);
}

void WeatherWindow::windowDidChangeOcclusionState() {
    visible_ = panel_ && panel_->isSeen();
    updateAnimating();
}

// setOn() and setAsleep() don't come here, so their effect on animating_ waits for the next
// windowDidChangeOcclusionState().
void WeatherWindow::updateAnimating() {
    const bool active = on_ && visible_ && !asleep_;
    const bool wanted = active && !env_.reduceMotion();
    if (animating_ != wanted) change(animating_, wanted);
}

void WeatherWindow::clicked() {
    const platform::Clock& clock = env_.queue.clock();
    const double now = clock.now();
    change(heartsAt_, std::optional<double>(now));
    if (quips_.click(now, chatter_)) say();

    // Drops the handles of timers that have run, so the list doesn't grow with each click.
    std::erase_if(heartsClears_, [](const platform::Cancellable& c) { return !c.pending(); });
    // Earlier timers are left running and check the time of the latest click. For clicks at 10.0
    // and 10.5, the timer at 11.3 finds 0.8 s, below heartsKeep, and does nothing; the one at 11.8
    // finds 1.3 s and clears. The 0.1 s between the two constants leaves room for a timer that
    // fires slightly early.
    heartsClears_.push_back(env_.queue.after(heartsSeconds, [this, &clock] {
        if (heartsAt_ && clock.now() - *heartsAt_ >= heartsKeep) change(heartsAt_, std::optional<double>());
    }));
}

void WeatherWindow::say() {
    const WeatherScene scene = env_.service.scene(env_.queue.clock().now());
    std::vector<std::string> lines;
    if (scene.night && scene.kind != WeatherKind::thunder) {
        lines = weatherNightLines();
    } else {
        const auto kindLines = quips(scene.kind);
        lines.assign(kindLines.begin(), kindLines.end());
    }
    // pick() needs a count above 0, so quips() has to give at least one line for each kind that
    // gets here.
    env_.say(lines[env_.pick(lines.size())], bubbleAnchor());
}

SpeechAnchor WeatherWindow::bubbleAnchor() const {
    // The anchor is a function, so each call gives the panel's present place, the middle of its
    // top edge. The alive test must stay first, because panel_ is reached through this.
    return [this, alive = std::weak_ptr<bool>(alive_)]() -> std::optional<desktop::Point> {
        if (alive.expired() || !panel_ || !panel_->isOnScreen()) return std::nullopt;
        const desktop::Rect frame = panel_->frame();
        return desktop::Point{frame.midX(), frame.maxY()};
    };
}

void WeatherWindow::dragEnded() {
    if (panel_) storeOrigin();
}

void WeatherWindow::storeOrigin() {
    const desktop::Rect frame = panel_->frame();
    env_.defaults->set("weatherX", frame.x);
    env_.defaults->set("weatherY", frame.y);
}

desktop::Point WeatherWindow::cornerOrigin(const desktop::Rect& visible, double width) {
    // For a visible area from (0, 0) to (1440, 875) and a width of 160 this gives (1256, 24).
    return {visible.maxX() - width - resetInset, visible.minY() + resetInset};
}

void WeatherWindow::resetPosition() {
    if (!panel_) return;
    panel_->setOrigin(cornerOrigin(env_.mainVisibleFrame().value_or(desktop::Rect{}), panel_->frame().width));
    // Stores the frame read back from the panel, so the store holds the place it actually took.
    storeOrigin();
}

std::optional<desktop::Point> WeatherWindow::storedOrigin() const {
    const auto x = env_.defaults->number("weatherX"), y = env_.defaults->number("weatherY");
    // One coordinate alone is treated like none.
    if (!x || !y) return std::nullopt;
    return desktop::Point{*x, *y};
}

void WeatherWindow::askForCity() {
    const std::optional<std::string> typed = env_.askCityName();
    if (!typed) return;
    std::erase_if(searches_, [](const platform::Cancellable& c) { return !c.pending(); });
    // The handle must be kept, since dropping it would stop the answer. The typed text is copied
    // into the callback for the message when nothing is found.
    searches_.push_back(env_.searchCity(*typed, [this, typed = *typed](std::optional<WeatherCity> city) {
        if (city)
            env_.service.setCity(std::move(*city));
        else
            env_.cityNotFound(typed);
    }));
}

}  // namespace kettlemoor
