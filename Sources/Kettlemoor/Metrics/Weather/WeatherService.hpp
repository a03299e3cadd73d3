#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Kettlemoor/Metrics/Weather/CitySearch.hpp"
#include "Kettlemoor/Metrics/Weather/WeatherCity.hpp"
#include "Kettlemoor/Metrics/Weather/WeatherFetch.hpp"
#include "Kettlemoor/Metrics/Weather/WeatherKind.hpp"
#include "Kettlemoor/Metrics/Weather/WeatherNow.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Published.hpp"
#include "Platform/Settings/SettingsStore.hpp"

namespace kettlemoor {

class WeatherCalendar;

// What the weather scene shows.
struct WeatherScene {
    WeatherKind kind = WeatherKind::clear;
    bool night = false;
    friend bool operator==(const WeatherScene&, const WeatherScene&) = default;
};

// The weather of the chosen city. The forecast is loaded only when a caller asks, at most once
// in 30 minutes (longer when the server says its data stays valid longer), with conditional
// requests; between loads every refresh reads the kept document again against its own time.
// Lives on the main thread: every member is called there, and replies of the transport are
// brought back there through the queue.
class WeatherService {
public:
    // Reads the chosen city from defaults; writes nothing.
    WeatherService(std::shared_ptr<platform::SettingsStore> defaults, WeatherFetch fetch,
                   platform::MainQueue& queue = platform::MainQueue::shared());
    ~WeatherService();
    WeatherService(const WeatherService&) = delete;
    WeatherService& operator=(const WeatherService&) = delete;

    // The program's instance over AppDefaults::store() and the network transport.
    static WeatherService& shared();

    // "Bramblewick/<version> <support page>", built once.
    static const std::string& userAgent();

    // Announced before and after every assignment of any published state below.
    platform::Signal<> willChange;
    platform::Signal<> didChange;

    // Published state; each also announces its own willChange before every assignment.
    const platform::Published<std::optional<WeatherNow>>& current() const { return current_; }
    const platform::Published<bool>& failed() const { return failed_; }
    const platform::Published<WeatherCity>& city() const { return city_; }
    const platform::Published<std::optional<WeatherKind>>& preview() const { return preview_; }
    const platform::Published<bool>& previewNight() const { return previewNight_; }

    // A different city is stored at once, the kept forecast is forgotten and the reading
    // cleared; a load under way for the old city has its outcome dropped. An equal city changes
    // nothing.
    void setCity(WeatherCity city);
    // Shown in the scene in place of the forecast; never stored.
    void setPreview(std::optional<WeatherKind> kind);
    void setPreviewNight(bool night);
    // For renders that show a made-up reading.
    void setCurrent(std::optional<WeatherNow> reading);

    // Brings current up to date for now (seconds since 1970): loads when the last load is 30
    // minutes old (or the server's Expires has passed), otherwise re-reads the kept document.
    // Waits for a load already under way first. done runs on the main thread when finished;
    // dropping interest does not stop a load.
    void refresh(double now, std::function<void()> done = {});

    // The one-line state: "<city> · <T>° <title>", or the city with "연결 안 됨" or "불러오는 중".
    std::string summary() const;
    // The kind and the day or night to show at now.
    WeatherScene scene(double now) const;

    // The forecast request for a city, conditional when lastModified is given.
    static WeatherRequest request(const WeatherCity& city, const std::optional<std::string>& lastModified);
    // The next time a refresh may load: the later of expires (now when none) and now + 1800 s.
    static double nextFetch(std::optional<double> expires, double now);
    // Whether it is night for the scene: the reading's own flag when it has one, else the hour of
    // now in the city's zone (the machine's zone when the name is unknown) before 6 or from 19.
    static bool night(const std::optional<WeatherNow>& reading, const WeatherCity& city, double now);
    static bool night(const std::optional<WeatherNow>& reading, const WeatherCalendar& calendar, double now);

    // A city for free text: the first match of the geocoder; none for blank text (the geocoder
    // is not asked), a failed lookup, no match or a match without a location. Blocking.
    static std::optional<WeatherCity> search(std::string_view text, const Geocoder& geocoder);
    // The same with the program's geocoder on the worker pool; done runs on the main queue
    // unless the handle is dropped first. Changes no city: the caller assigns the result.
    [[nodiscard]] static platform::Cancellable search(std::string text,
                                                      std::function<void(std::optional<WeatherCity>)> done);

private:
    void load(double now, std::function<void()> finished);
    void apply(const WeatherCity& asked, double now, WeatherResponse response);
    void reread(double now);
    void parseKept(double now);
    // The city's calendar, made again only for another zone: making one is costly, and the scene
    // asks for the hour on every frame.
    const WeatherCalendar& calendar() const;
    template <class T, class Value>
    void publish(platform::Published<T>& field, Value&& value) {
        willChange.emit();
        field.set(std::forward<Value>(value));
        didChange.emit();
    }

    std::shared_ptr<platform::SettingsStore> defaults_;
    WeatherFetch fetch_;
    platform::MainQueue& queue_;

    platform::Published<std::optional<WeatherNow>> current_;
    platform::Published<bool> failed_{false};
    platform::Published<WeatherCity> city_;
    platform::Published<std::optional<WeatherKind>> preview_;
    platform::Published<bool> previewNight_{false};

    std::optional<std::string> body_;          // of the last 200 answer; memory only
    std::optional<std::string> lastModified_;  // its validator
    double due_;                               // the earliest time a refresh loads again
    bool inFlight_ = false;
    std::vector<std::function<void()>> waiting_;  // refreshes that wait for the load in flight
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    mutable std::string calendarZone_;
    mutable std::shared_ptr<const WeatherCalendar> calendar_;
};

}  // namespace kettlemoor
