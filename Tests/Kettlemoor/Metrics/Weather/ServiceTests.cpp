/*
 * Drives the weather service through loads, failures and city changes, and judges it by the
 * requests it makes and the values it publishes. A refresh sends a request to the fake transport;
 * the test's answer then goes through the queue into the service, where it can change the reading,
 * the failure flag and the time of the next load. The current time is a plain number given to
 * refresh, so the half-hour waits need no sleeping. The closing tests check the helpers for
 * requests, due times and HTTP dates on their own.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Kettlemoor/Metrics/Weather/WeatherCalendar.hpp"
#include "Kettlemoor/Metrics/Weather/WeatherService.hpp"
#include "Kettlemoor/Metrics/Weather/ForecastDocument.hpp"
#include "Kettlemoor/Metrics/Weather/ServiceFakes.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

namespace kettlemoor {
namespace {

using namespace weathertest;
using platform::SettingsValue;

const WeatherCity busan{"부산", 35.1796, 129.0756, "Asia/Seoul"};

// Two days of hourly entries around 1 May, 09:00 in Seoul; warmer every hour.
std::string forecast(double start = mayFirst - hour) {
    // Entry i lies i hours after start and has 1 + i degrees, so the temperature tells which hour
    // was read. With the default start, mayFirst is entry 1 and reads 2, and two hours later entry
    // 3 reads 4. An entry serves until the next begins: mayFirst + 3000 still reads 2.
    std::vector<Entry> entries;
    for (int i = 0; i < 48; ++i) entries.push_back({start + i * hour, 1.0 + i, span("cloudy")});
    return document(entries);
}

class WeatherServiceTest : public testing::Test {
protected:
    // Refreshes at now and lets the answers that the transport gave run on the queue.
    void refresh(double now) {
        service.refresh(now);
        queue.runPending();
    }
    // Answers the oldest open request, then runs the queue so that the service has taken the
    // answer in before the test looks at it.
    void answer(WeatherResponse response) {
        fetch.answer(std::move(response));
        queue.runPending();
    }
    // Gives no value without a reading, so a comparison with a number fails cleanly instead of
    // reading through an empty optional.
    std::optional<std::int64_t> temperature() const {
        const auto& reading = service.current().get();
        return reading ? std::optional(reading->temperature) : std::nullopt;
    }

    // The queue, store and fetch come before the service because its initialiser uses all three.
    platform::ManualQueue queue;
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    FakeFetch fetch;
    WeatherService service{store, fetch.fetch(), queue};
};

TEST(WeatherServiceCity, ComesFromTheStoreOrIsTheFirstPreset) {
    using Dictionary = SettingsValue::Dictionary;
    struct Case {
        const char* what;
        Dictionary stored;
        WeatherCity city;
    };
    const WeatherCity seoul = WeatherCity::presets().front();
    // A stored city counts only with a text name and a latitude; otherwise the whole preset is
    // used, not a mixture. A missing longitude becomes 0 and a missing zone Asia/Seoul. A latitude
    // of 0 is a real value, and a whole number is accepted for it.
    const Case cases[] = {
        {"nothing stored", {}, seoul},
        {"all four", {{"weatherCity", "Tokyo"}, {"weatherLat", 35.68}, {"weatherLon", 139.69}, {"weatherTimeZone", "Asia/Tokyo"}},
         {"Tokyo", 35.68, 139.69, "Asia/Tokyo"}},
        {"a name without a latitude", {{"weatherCity", "Tokyo"}, {"weatherLon", 139.69}}, seoul},
        {"a name that is no text", {{"weatherCity", 5}, {"weatherLat", 35.68}}, seoul},
        {"no longitude, no zone", {{"weatherCity", "Quito"}, {"weatherLat", -0.18}}, {"Quito", -0.18, 0, "Asia/Seoul"}},
        {"a whole-number latitude", {{"weatherCity", "Null Island"}, {"weatherLat", 0}, {"weatherLon", 1}}, {"Null Island", 0, 1, "Asia/Seoul"}},
    };
    for (const auto& c : cases) {
        auto store = std::make_shared<platform::MemorySettingsStore>(c.stored);
        platform::ManualQueue queue;
        const WeatherService service(store, FakeFetch().fetch(), queue);
        EXPECT_EQ(service.city().get(), c.city) << c.what;
        // Falling back to defaults must not write them into the store, so the number of keys stays
        // as it was.
        EXPECT_EQ(store->keys().size(), c.stored.size()) << c.what << ": construction wrote";
    }
}

TEST(WeatherServiceCity, PresetsAreThirteenKoreanCitiesStartingWithSeoul) {
    // The order matters, since the first preset is the city used when nothing valid is stored.
    const auto& presets = WeatherCity::presets();
    ASSERT_EQ(presets.size(), 13u);
    EXPECT_EQ(presets.front(), (WeatherCity{"서울", 37.5665, 126.978, "Asia/Seoul"}));
    EXPECT_EQ(presets.back(), (WeatherCity{"제주", 33.4996, 126.5312, "Asia/Seoul"}));
    for (const auto& city : presets) EXPECT_EQ(city.timeZone, "Asia/Seoul") << city.name;
}

TEST_F(WeatherServiceTest, ADifferentCityIsStoredAndStartsAfresh) {
    refresh(mayFirst);
    answer(http(200, forecast(), "Wed, 01 May 2024 00:00:00 GMT"));
    ASSERT_TRUE(service.current().get());

    // The change writes all four keys and clears the reading at once, before any new load.
    service.setCity(busan);
    EXPECT_EQ(store->string("weatherCity"), "부산");
    EXPECT_EQ(store->value("weatherLat"), SettingsValue(35.1796));
    EXPECT_EQ(store->value("weatherLon"), SettingsValue(129.0756));
    EXPECT_EQ(store->string("weatherTimeZone"), "Asia/Seoul");
    EXPECT_FALSE(service.current().get());

    refresh(mayFirst + 60);  // within the old city's half hour, yet it loads
    ASSERT_EQ(fetch.requests.size(), 2u);
    // The old validator described the old city's forecast. Sent along here, it could bring a 304
    // with no forecast for the new city to fall back on.
    EXPECT_EQ(fetch.requests[1].ifModifiedSince, std::nullopt);
    EXPECT_NE(fetch.requests[1].url.find("lat=35.1796&lon=129.0756"), std::string::npos);
}

TEST_F(WeatherServiceTest, TheSameCityAgainChangesNothing) {
    refresh(mayFirst);
    answer(http(200, forecast()));
    const auto keysBefore = store->keys();
    // Counting starts after the first load, and the count is checked before the next refresh, so
    // only setCity can add to it.
    int changes = 0;
    const auto watch = service.willChange.connect([&] { ++changes; });

    service.setCity(WeatherCity::presets().front());
    EXPECT_EQ(store->keys(), keysBefore);
    EXPECT_EQ(changes, 0);
    refresh(mayFirst + 60);
    EXPECT_EQ(fetch.requests.size(), 1u);  // the kept forecast still serves
    EXPECT_TRUE(service.current().get());
}

TEST_F(WeatherServiceTest, TheFirstRefreshAlwaysLoads) {
    // A time far below zero shows that the first load doesn't depend on now having passed some
    // starting value.
    refresh(-1e12);
    EXPECT_EQ(fetch.requests.size(), 1u);
}

TEST_F(WeatherServiceTest, OverlappingRefreshesShareOneLoad) {
    int finished = 0;
    service.refresh(mayFirst, [&] { ++finished; });
    // This refresh waits for the load under way and then checks again whether one is due. The
    // answer has just set the next load half an hour ahead, so it finishes from the kept forecast
    // without a request.
    service.refresh(mayFirst + 1, [&] { ++finished; });
    queue.runPending();
    EXPECT_EQ(fetch.requests.size(), 1u);
    EXPECT_EQ(finished, 0);  // both wait for the answer
    answer(http(200, forecast()));
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(fetch.requests.size(), 1u);
    EXPECT_EQ(temperature(), 2);
}

TEST_F(WeatherServiceTest, AWaitingRefreshLoadsForACityChosenDuringTheLoad) {
    int finished = 0;
    service.refresh(mayFirst, [&] { ++finished; });
    service.refresh(mayFirst, [&] { ++finished; });
    service.setCity(busan);
    // The answer ends the first refresh and calls its callback, but leaves neither a reading nor a
    // failure. The waiting refresh then finds nothing loaded for the new city and sends its own
    // request in the same run of the queue.
    answer(http(200, forecast()));  // for the old city: dropped
    EXPECT_FALSE(service.current().get());
    EXPECT_FALSE(service.failed().get());
    EXPECT_EQ(finished, 1);
    ASSERT_EQ(fetch.requests.size(), 2u);  // the second refresh asks for the new city
    EXPECT_NE(fetch.requests[1].url.find("lat=35.1796"), std::string::npos);
    answer(http(200, forecast()));
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(service.current().get()->city, "부산");
}

TEST_F(WeatherServiceTest, AFailedLoadForAnOldCityIsDroppedToo) {
    refresh(mayFirst);
    // The city changes while the request is open, so its answer no longer belongs to the chosen
    // city.
    service.setCity(busan);
    answer(transportFailure());
    EXPECT_FALSE(service.failed().get());
    refresh(mayFirst + 1);
    EXPECT_EQ(fetch.requests.size(), 2u);  // the old city's failure set no half hour
}

TEST_F(WeatherServiceTest, TheNextLoadWaitsForExpiresOrHalfAnHour) {
    struct Case {
        const char* what;
        std::optional<std::string> expires;
        double due;
    };
    // Expires can lengthen the wait but not shorten it: ten minutes still means 1800 seconds,
    // while two hours means 7200. A past or unreadable date counts like none.
    const Case cases[] = {
        {"two hours", httpDateText(mayFirst + 2 * hour), mayFirst + 2 * hour},
        {"ten minutes", httpDateText(mayFirst + 600), mayFirst + 1800},
        {"already past", httpDateText(mayFirst - hour), mayFirst + 1800},
        {"none", std::nullopt, mayFirst + 1800},
        {"unreadable", "soon", mayFirst + 1800},
    };
    for (const auto& c : cases) {
        // Each case gets a service of its own, because the due time would carry over from one to
        // the next.
        platform::ManualQueue q;
        FakeFetch f;
        WeatherService s(std::make_shared<platform::MemorySettingsStore>(), f.fetch(), q);
        s.refresh(mayFirst);
        f.answer(http(200, forecast(), std::nullopt, c.expires));
        q.runPending();
        // One second early must not load and the due second itself must, so the limit is
        // inclusive.
        s.refresh(c.due - 1);
        q.runPending();
        EXPECT_EQ(f.requests.size(), 1u) << c.what;
        s.refresh(c.due);
        q.runPending();
        EXPECT_EQ(f.requests.size(), 2u) << c.what;
    }
}

TEST_F(WeatherServiceTest, BetweenLoadsTheKeptForecastIsReadAgainForEachNow) {
    refresh(mayFirst);
    answer(http(200, forecast()));
    EXPECT_EQ(temperature(), 2);
    refresh(mayFirst + 2 * hour);  // the half hour has passed
    ASSERT_EQ(fetch.requests.size(), 2u);
    // The 304 has no body, so the kept forecast is read for the new time, and entry 3 gives 4. Its
    // Expires moves the next load to five hours, which lets the refresh at four hours read entry
    // 5, or 6 degrees, without a request.
    answer(http(304, {}, std::nullopt, httpDateText(mayFirst + 5 * hour)));
    EXPECT_EQ(temperature(), 4);
    refresh(mayFirst + 4 * hour);
    EXPECT_EQ(fetch.requests.size(), 2u);
    EXPECT_EQ(temperature(), 6);
}

TEST_F(WeatherServiceTest, ConditionalRequestsCarryTheLastValidator) {
    refresh(mayFirst);
    EXPECT_EQ(fetch.requests[0].ifModifiedSince, std::nullopt);
    answer(http(200, forecast(), "Tue, 30 Apr 2024 23:00:00 GMT"));
    refresh(mayFirst + 1800);
    EXPECT_EQ(fetch.requests[1].ifModifiedSince, "Tue, 30 Apr 2024 23:00:00 GMT");
    // A new forecast replaces the validator even when it brings none. Keeping the old date would
    // pair it with a body it doesn't describe.
    answer(http(200, forecast()));  // no Last-Modified this time
    refresh(mayFirst + 3600);
    EXPECT_EQ(fetch.requests[2].ifModifiedSince, std::nullopt);
}

TEST_F(WeatherServiceTest, A304AfterAFailureBringsTheWeatherBack) {
    refresh(mayFirst);
    answer(http(200, forecast(), "Tue, 30 Apr 2024 23:00:00 GMT"));
    refresh(mayFirst + 1800);
    answer(transportFailure());
    EXPECT_TRUE(service.failed().get());
    EXPECT_EQ(temperature(), 2);  // re-read from the kept forecast
    // The failure came at 1800, so the next load is due at 1800 + 1800 = 3600 and this refresh is
    // one second early.
    refresh(mayFirst + 3599);
    EXPECT_EQ(fetch.requests.size(), 2u);  // a failure waits half an hour too
    refresh(mayFirst + 3600);
    // The 304 confirms the kept forecast, which is enough to clear the failure. At 3600 entry 2
    // applies, hence 3 degrees.
    answer(http(304));
    EXPECT_FALSE(service.failed().get());
    EXPECT_EQ(temperature(), 3);
}

TEST_F(WeatherServiceTest, AServerErrorKeepsShowingTheKeptForecast) {
    refresh(mayFirst);
    answer(http(200, forecast(), "Tue, 30 Apr 2024 23:00:00 GMT"));
    refresh(mayFirst + 1800);
    // The error's body is ignored, but its Expires of three hours is later than 1800 + 1800 and so
    // sets the next load.
    answer(http(500, "oops", std::nullopt, httpDateText(mayFirst + 3 * hour)));
    EXPECT_TRUE(service.failed().get());
    EXPECT_EQ(temperature(), 2);
    refresh(mayFirst + 3 * hour - 1);
    EXPECT_EQ(fetch.requests.size(), 2u);  // Expires counts for errors too
    EXPECT_EQ(fetch.requests[1].ifModifiedSince, "Tue, 30 Apr 2024 23:00:00 GMT");
}

TEST_F(WeatherServiceTest, AnUnreadableAnswerDoesNotReplaceTheGoodForecast) {
    refresh(mayFirst);
    answer(http(200, forecast(), "Tue, 30 Apr 2024 23:00:00 GMT"));
    refresh(mayFirst + 1800);
    // The page comes with a newer date that must not be kept. If it were, the next request would
    // carry it, and a 304 would then vouch for a forecast that was never read.
    answer(http(200, "<html>maintenance</html>", "Wed, 01 May 2024 00:10:00 GMT"));
    EXPECT_TRUE(service.failed().get());
    EXPECT_EQ(temperature(), 2);  // unchanged until the next refresh
    // The next load is due at 3600, so this refresh only reads the kept forecast, where entry 1
    // still applies.
    refresh(mayFirst + 3000);
    EXPECT_EQ(temperature(), 2);  // the good forecast, read again
    EXPECT_EQ(fetch.requests.size(), 2u);
    refresh(mayFirst + 3600);
    ASSERT_EQ(fetch.requests.size(), 3u);
    EXPECT_EQ(fetch.requests[2].ifModifiedSince, "Tue, 30 Apr 2024 23:00:00 GMT");
}

TEST_F(WeatherServiceTest, NothingKeptMakesA304AFailure) {
    refresh(mayFirst);
    // A 304 tells the client to use its own copy, and here there is none to read.
    answer(http(304));
    EXPECT_TRUE(service.failed().get());
    EXPECT_FALSE(service.current().get());
}

TEST_F(WeatherServiceTest, AnAnswerThatIsNoHttpResponseChangesNothing) {
    refresh(mayFirst);
    // Unlike a transport failure, this outcome sets neither the failure flag nor a wait, so the
    // next refresh loads at once.
    answer({.outcome = WeatherResponse::Outcome::notHttp});
    EXPECT_FALSE(service.failed().get());
    refresh(mayFirst + 1);
    EXPECT_EQ(fetch.requests.size(), 2u);  // no half hour was set
}

TEST_F(WeatherServiceTest, FailedIsClearedOnlyByAReadableLoad) {
    refresh(mayFirst);
    answer(transportFailure());
    service.setCity(busan);
    EXPECT_TRUE(service.failed().get());  // a new city keeps the last state
    // The failure had set a wait of half an hour, but the city change dropped it, so one second
    // later a load goes out.
    refresh(mayFirst + 1);
    answer(http(200, forecast()));
    EXPECT_FALSE(service.failed().get());
}

TEST(WeatherServiceLifetime, AnAnswerAfterTheServiceIsGoneIsIgnored) {
    platform::ManualQueue queue;
    // The fake lives outside the block, so it still holds the reply after the service is
    // destroyed. Calling it must neither reach the dead service nor run the refresh's own
    // callback.
    FakeFetch fetch;
    {
        WeatherService service(std::make_shared<platform::MemorySettingsStore>(), fetch.fetch(), queue);
        service.refresh(mayFirst, [] { ADD_FAILURE() << "called after the service died"; });
    }
    fetch.answer(http(200, forecast()));
    queue.runPending();
}

TEST(WeatherServiceRequest, AsksForTheCityWithFourDecimals) {
    // Coordinates have exactly four decimals: 126.978 is padded to 126.9780, and below 151.20929
    // is rounded to 151.2093, not cut to 151.2092.
    const auto plain = WeatherService::request(WeatherCity::presets().front(), std::nullopt);
    EXPECT_EQ(plain.url, "https://api.met.no/weatherapi/locationforecast/2.0/compact?lat=37.5665&lon=126.9780");
    EXPECT_EQ(plain.ifModifiedSince, std::nullopt);
    EXPECT_EQ(plain.timeoutSeconds, 10);
    // Only the two ends of the user agent are fixed, so the text between them may change freely.
    EXPECT_TRUE(plain.userAgent.starts_with("Bramblewick/")) << plain.userAgent;
    EXPECT_TRUE(plain.userAgent.ends_with(" https://bramblewick.app/support.html")) << plain.userAgent;

    const auto south = WeatherService::request({"Sydney", -33.86882, 151.20929, "Australia/Sydney"}, "X");
    EXPECT_TRUE(south.url.ends_with("?lat=-33.8688&lon=151.2093")) << south.url;
    EXPECT_EQ(south.ifModifiedSince, "X");
}

TEST(WeatherServiceDates, NextFetchIsTheLaterOfExpiresAndHalfAnHour) {
    struct Case {
        std::optional<double> expires;
        double due;
    };
    const double now = 1000;
    // With now at 1000 the half hour ends at 2800. Values up to 2800, a negative one included,
    // give 2800, and only a later one such as 9000 takes over.
    const Case cases[] = {{std::nullopt, 2800}, {1000, 2800}, {2799, 2800}, {2800, 2800}, {9000, 9000}, {-5, 2800}};
    for (const auto& c : cases) EXPECT_EQ(WeatherService::nextFetch(c.expires, now), c.due) << c.expires.value_or(-1);
}

TEST(WeatherServiceDates, HttpDatesReadOnlyInTheirOneForm) {
    struct Case {
        std::string_view text;
        std::optional<double> date;
    };
    // Only the fixed-length GMT form is read; the two older HTTP forms, an ISO date, trailing text
    // and an impossible day give no value. In the second row 13:45:10 is 46800 + 2700 + 10 = 49510
    // seconds after mayFirst.
    const Case cases[] = {
        {"Wed, 01 May 2024 00:00:00 GMT", mayFirst},
        {"Wed, 01 May 2024 13:45:10 GMT", mayFirst + 13 * hour + 45 * 60 + 10},
        {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
        {"", std::nullopt},
        {"Wednesday, 01-May-24 00:00:00 GMT", std::nullopt},
        {"Wed May  1 00:00:00 2024", std::nullopt},
        {"2024-05-01T00:00:00Z", std::nullopt},
        {"Wed, 01 May 2024 00:00:00 GMT trailing", std::nullopt},
        {"Wed, 32 May 2024 00:00:00 GMT", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(httpDate(c.text), c.date) << c.text;
}

}  // namespace
}  // namespace kettlemoor
