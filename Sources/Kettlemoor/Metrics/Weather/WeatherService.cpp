/*
 * Keeps the weather of the chosen city current and publishes it together with a failure flag.
 * refresh() is the way in: it loads from the network once due_ has passed and otherwise reads the
 * kept document again for the new time. A load runs through load(), which brings the answer back
 * to the main queue, and apply(), which updates the state there. The last good body and its
 * Last-Modified value are kept as a pair and belong to the current city, so setCity() drops both.
 * One load runs at a time, and refreshes that arrive meanwhile wait for its end.
 */
#include "Kettlemoor/Metrics/Weather/WeatherService.hpp"

#include <charconv>
#include <limits>
#include <utility>

#include "Kettlemoor/Services/Apps/AppInfo.hpp"
#include "Kettlemoor/Metrics/Weather/WeatherCalendar.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Platform/WorkerPool.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {
namespace {

// As the value of due_ this lies before any finite time, so the next refresh loads at once.
constexpr double distantPast = -std::numeric_limits<double>::infinity();
constexpr double retrySeconds = 1800;
constexpr const char* supportPage = "https://bramblewick.app/support.html";

constexpr const char* cityKey = "weatherCity";
constexpr const char* latKey = "weatherLat";
constexpr const char* lonKey = "weatherLon";
constexpr const char* zoneKey = "weatherTimeZone";

// A name and a latitude must both be stored for the stored city to be used. A missing longitude
// then reads as 0 and a missing zone as Asia/Seoul.
WeatherCity storedCity(const platform::SettingsStore& defaults) {
    const auto name = defaults.string(cityKey);
    if (!name || !defaults.has(latKey)) return WeatherCity::presets().front();
    return {*name, defaults.number(latKey).value_or(0), defaults.number(lonKey).value_or(0),
            defaults.string(zoneKey).value_or("Asia/Seoul")};
}

// Four decimals with a point, whatever the process locale says.
std::string fourDecimals(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    return std::string(buffer, result.ptr);
}

}  // namespace

WeatherService::WeatherService(std::shared_ptr<platform::SettingsStore> defaults, WeatherFetch fetch,
                               platform::MainQueue& queue)
    : defaults_(std::move(defaults)),
      fetch_(std::move(fetch)),
      queue_(queue),
      city_(storedCity(*defaults_)),
      due_(distantPast) {}

WeatherService::~WeatherService() = default;

WeatherService& WeatherService::shared() {
    static WeatherService service(AppDefaults::store(), networkWeatherFetch());
    return service;
}

const std::string& WeatherService::userAgent() {
    static const std::string agent = "Bramblewick/" + AppInfo::version() + " " + supportPage;
    return agent;
}

void WeatherService::setCity(WeatherCity city) {
    // Choosing the same city again keeps its forecast and its due time.
    if (city == city_.get()) return;
    publish(city_, std::move(city));
    const WeatherCity& now = city_.get();
    defaults_->set(cityKey, now.name);
    defaults_->set(latKey, now.lat);
    defaults_->set(lonKey, now.lon);
    defaults_->set(zoneKey, now.timeZone);
    // The kept document and its validator belong to the old city. Left in place, the document
    // would be reread under the new name, and the validator could bring a 304 for a forecast that
    // was never loaded. No load starts here; that is left to the next refresh.
    body_.reset();
    lastModified_.reset();
    due_ = distantPast;
    publish(current_, std::nullopt);
}

void WeatherService::setPreview(std::optional<WeatherKind> kind) { publish(preview_, kind); }
void WeatherService::setPreviewNight(bool night) { publish(previewNight_, night); }
// The kept document is not touched, so a later refresh can replace this reading with one parsed
// from it.
void WeatherService::setCurrent(std::optional<WeatherNow> reading) { publish(current_, std::move(reading)); }

void WeatherService::refresh(double now, std::function<void()> done) {
    if (inFlight_) {
        // Decides afresh once the running load has ended.
        waiting_.push_back([this, now, done = std::move(done)]() mutable { refresh(now, std::move(done)); });
        return;
    }
    // Before the due time nothing is fetched, but the current entry, today and tomorrow still move
    // on with the clock.
    if (now < due_) {
        reread(now);
        if (done) done();
        return;
    }
    inFlight_ = true;
    load(now, [this, done = std::move(done)] {
        // The flag is cleared and the waiting list emptied before any callback runs. A callback
        // may call refresh() again, which then starts a load or joins a fresh list, not the one
        // being walked through. If the first waiting refresh starts a load, the others queue up
        // behind it.
        inFlight_ = false;
        auto waiting = std::exchange(waiting_, {});
        if (done) done();
        for (auto& refreshAgain : waiting) refreshAgain();
    });
}

void WeatherService::load(double now, std::function<void()> finished) {
    // The city is copied because it may change before the answer comes; apply() compares this copy
    // with the city chosen by then.
    const WeatherCity asked = city_.get();
    // The reply can come after the service is gone. It therefore reaches the queue through its own
    // pointer, and the posted task checks this weak pointer before it touches any member.
    std::weak_ptr<bool> alive = alive_;
    platform::MainQueue* queue = &queue_;
    fetch_(request(asked, lastModified_),
           [this, alive, queue, asked, now, finished = std::move(finished)](WeatherResponse response) mutable {
               queue->post([this, alive, asked, now, finished = std::move(finished),
                            response = std::move(response)]() mutable {
                   if (alive.expired()) return;
                   apply(asked, now, std::move(response));
                   finished();
               });
           });
}

void WeatherService::apply(const WeatherCity& asked, double now, WeatherResponse response) {
    // The due time is left as setCity() set it, so the new city is loaded by the next refresh,
    // including one that waited for this load.
    if (city_.get() != asked) return;  // the city changed while loading: the answer is for the old one
    using Outcome = WeatherResponse::Outcome;
    switch (response.outcome) {
        case Outcome::failed:
            // After a transport failure the next try is half an hour away; until then the kept
            // document goes on supplying the reading.
            due_ = now + retrySeconds;
            publish(failed_, true);
            reread(now);
            return;
        case Outcome::notHttp:
            // Nothing changes, not even the due time, so the next refresh tries again.
            return;
        case Outcome::http:
            break;
    }
    // This holds for every HTTP status, so an error answer also puts off the next load by at least
    // half an hour.
    due_ = nextFetch(response.expires ? httpDate(*response.expires) : std::nullopt, now);
    if (response.status == 200) {
        auto reading = WeatherNow::parse(response.body, asked, now);
        if (!reading) {
            // The last good document and its validator stay: an unreadable answer must not
            // replace a good forecast, nor become the base of later conditional requests.
            publish(failed_, true);
            return;
        }
        body_ = std::move(response.body);
        // The validator is replaced along with the body. An answer without the header clears it,
        // which makes the next request unconditional.
        lastModified_ = std::move(response.lastModified);
        publish(current_, std::move(reading));
        publish(failed_, false);
    } else if (response.status == 304) {
        // The server reports no change, so the kept document is read again for the present time.
        parseKept(now);
    } else {
        publish(failed_, true);
        reread(now);
    }
}

void WeatherService::parseKept(double now) {
    auto reading = body_ ? WeatherNow::parse(*body_, city_.get(), now) : std::nullopt;
    // The published reading stays when the kept document no longer parses, for instance because
    // its series has gone stale.
    if (!reading) {
        publish(failed_, true);
        return;
    }
    publish(current_, std::move(reading));
    publish(failed_, false);
}

void WeatherService::reread(double now) {
    // Unlike parseKept(), this clears the reading when nothing can be parsed, and it leaves the
    // failure flag alone.
    publish(current_, body_ ? WeatherNow::parse(*body_, city_.get(), now) : std::nullopt);
}

std::string WeatherService::summary() const {
    // A reading is shown even after a failed load; the failure text appears only when there is
    // none.
    if (const auto& reading = current_.get())
        return reading->city + " · " + std::to_string(reading->temperature) + "° " + title(reading->kind);
    return failed_.get() ? tessel::L("%@ · 연결 안 됨", city_.get().name)
                         : tessel::L("%@ · 불러오는 중", city_.get().name);
}

WeatherScene WeatherService::scene(double now) const {
    const auto& reading = current_.get();
    const WeatherKind kind = preview_.get() ? *preview_.get() : reading ? reading->kind : WeatherKind::clear;
    // The night preview can only force night. When it is off, the reading or the clock decides.
    return {kind, previewNight_.get() || night(reading, calendar(), now)};
}

const WeatherCalendar& WeatherService::calendar() const {
    const std::string& zone = city_.get().timeZone;
    // The calendar is kept between calls and rebuilt only when the city's zone has changed.
    if (!calendar_ || calendarZone_ != zone) {
        calendar_ = std::make_shared<const WeatherCalendar>(zone);
        calendarZone_ = zone;
    }
    return *calendar_;
}

WeatherRequest WeatherService::request(const WeatherCity& city, const std::optional<std::string>& lastModified) {
    std::string url = "https://";
    url += forecastHost;
    url += "/weatherapi/locationforecast/2.0/compact?lat=";
    // Four decimals are written even when they are zeros: 126.978 becomes "126.9780".
    url += fourDecimals(city.lat);
    url += "&lon=";
    url += fourDecimals(city.lon);
    return {
        .url = std::move(url),
        .userAgent = userAgent(),
        .ifModifiedSince = lastModified,
        .timeoutSeconds = 10,
    };
}

double WeatherService::nextFetch(std::optional<double> expires, double now) {
    // The expiry can only lengthen the wait. With now at 10000, an expiry of 10600 or none at all
    // gives 11800, and one of 20000 gives 20000.
    const double e = expires.value_or(now);
    const double soonest = now + retrySeconds;
    return e > soonest ? e : soonest;
}

bool WeatherService::night(const std::optional<WeatherNow>& reading, const WeatherCity& city, double now) {
    // Asking the reading first saves building a calendar when the symbol already tells.
    if (reading && reading->night) return *reading->night;
    return night(reading, WeatherCalendar(city.timeZone), now);
}

bool WeatherService::night(const std::optional<WeatherNow>& reading, const WeatherCalendar& calendar, double now) {
    if (reading && reading->night) return *reading->night;
    const int hour = calendar.hour(now);
    // Without a word from the symbol, day runs from 06:00 up to but not including 19:00 in the
    // calendar's zone.
    return hour < 6 || hour >= 19;
}

std::optional<WeatherCity> WeatherService::search(std::string_view text, const Geocoder& geocoder) {
    const std::string typed = tessel::text::trimmed(text);
    if (typed.empty()) return std::nullopt;
    const auto places = geocoder(typed);
    if (!places || places->empty()) return std::nullopt;
    // Only the first place counts: if it has no location the search gives none, even when later
    // places have one.
    const GeoPlace& place = places->front();
    if (!place.location) return std::nullopt;
    return WeatherCity{
        .name = place.locality ? *place.locality : place.name ? *place.name : typed,
        .lat = place.location->lat,
        .lon = place.location->lon,
        .timeZone = place.timeZone ? *place.timeZone : machineZoneID(),
    };
}

platform::Cancellable WeatherService::search(std::string text, std::function<void(std::optional<WeatherCity>)> done) {
    // The search runs on the worker pool, and done is handed over together with the main queue for
    // the result.
    return platform::WorkerPool::shared().runThen(
        platform::MainQueue::shared(), [text = std::move(text)] { return search(text, networkGeocoder()); },
        std::move(done));
}

}  // namespace kettlemoor
