/*
 * Checks how a forecast document in JSON becomes a current reading with ranges for today and
 * tomorrow, and how day or night is decided. The parse tests build entries with the weathertest
 * helpers, turn them into text with document(), and pass that to WeatherNow::parse with a city and
 * a fixed time, so the real clock plays no part. Days are counted in the city's zone, and many
 * expected values rest on Seoul being nine hours ahead of UTC. A document without a usable reading
 * gives an empty result.
 */
#include <gtest/gtest.h>

#include <unicode/timezone.h>

#include <memory>

#include "Kettlemoor/Metrics/Weather/WeatherNow.hpp"
#include "Kettlemoor/Metrics/Weather/WeatherService.hpp"
#include "Kettlemoor/Metrics/Weather/ForecastDocument.hpp"

namespace kettlemoor {
namespace {

using namespace weathertest;

const WeatherCity seoul{"서울", 37.5665, 126.978, "Asia/Seoul"};

// Makes the machine's zone another one for the test's life.
class MachineZone {
public:
    // saved_ is set before the body runs, so it holds the zone in force until now. In ICU the
    // caller owns the result of createDefault(), while adoptDefault() takes ownership of the new
    // zone, which must not be deleted here.
    explicit MachineZone(const char* id) : saved_(icu::TimeZone::createDefault()) {
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(id));
    }
    // setDefault() copies the zone it is given, so saved_ can free its own afterwards. The default
    // is shared by the whole process; left changed, it would reach into later tests.
    ~MachineZone() { icu::TimeZone::setDefault(*saved_); }

private:
    std::unique_ptr<icu::TimeZone> saved_;
};

TEST(ForecastParse, ReadsTheCurrentEntryAndTodaysRange) {
    std::vector<Entry> entries = hourly(mayFirst - 2 * hour, 6);  // 07:00 ... 12:00 in Seoul
    entries[2].air = 12.5;                                         // 09:00, the current entry
    entries[2].wind = 3.25;
    entries[2].next1 = span("partlycloudy_night");
    entries[1].air = 4;   // 08:00: one hour before now, so counted
    entries[0].air = -9;  // 07:00: too early to count
    entries[5].air = 21.4;
    const auto now = WeatherNow::parse(document(entries), seoul, mayFirst);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->city, "서울");
    EXPECT_EQ(now->kind, WeatherKind::partly);
    EXPECT_EQ(now->night, true);
    EXPECT_EQ(now->temperature, 13);
    EXPECT_DOUBLE_EQ(now->wind, 3.25);
    // The high comes first, then the low. 12:00 gives 21.4, shown as 21, and 08:00 gives 4. Had
    // 07:00 been counted, the low would be -9.
    EXPECT_EQ(now->today, (WeatherDay{21, 4, false, false}));
    EXPECT_EQ(now->tomorrow, std::nullopt);  // the document ends today
}

TEST(ForecastParse, RoundsHalvesAwayFromZeroAndTakesNoWindAsCalm) {
    struct Case {
        double air;
        std::int64_t degrees;
    };
    // Halves move away from zero on both sides: -0.5 becomes -1, where rounding half up would give
    // 0.
    const Case cases[] = {{12.5, 13}, {-0.5, -1}, {-0.4, 0}, {2.49, 2}, {-12.5, -13}};
    for (const auto& c : cases) {
        const auto now = WeatherNow::parse(document(hourly(mayFirst, 1, c.air)), seoul, mayFirst);
        ASSERT_TRUE(now) << c.air;
        EXPECT_EQ(now->temperature, c.degrees) << c.air;
        // hourly() sets no wind, so the key is absent from the document and the reading still
        // holds 0.
        EXPECT_EQ(now->wind, 0) << c.air;
    }
}

TEST(ForecastParse, PicksTheLastEntryAtOrBeforeNowElseTheFirst) {
    std::vector<Entry> entries = hourly(mayFirst, 3);
    entries[0].air = 1;
    entries[1].air = 2;
    entries[2].air = 3;
    struct Case {
        double now;
        std::int64_t temperature;
    };
    // An entry later than now is passed over even when it is nearer: at 1.9 hours the third entry
    // is 0.1 hours away, yet the second is used. Only when the whole series lies ahead does the
    // first entry serve.
    const Case cases[] = {
        {mayFirst - 5 * hour, 1},  // the whole series in the future
        {mayFirst + hour, 2},      // exactly on an entry
        {mayFirst + 1.9 * hour, 2},
        {mayFirst + 3 * hour, 3},  // past the end, within the hour
    };
    for (const auto& c : cases) {
        const auto now = WeatherNow::parse(document(entries), seoul, c.now);
        ASSERT_TRUE(now) << c.now;
        EXPECT_EQ(now->temperature, c.temperature) << c.now;
    }
}

TEST(ForecastParse, AStaleSeriesOrNoTemperatureGivesNone) {
    const std::string series = document(hourly(mayFirst, 3));  // last entry 02:00 UTC
    EXPECT_TRUE(WeatherNow::parse(series, seoul, mayFirst + 3 * hour));         // one hour after the last
    EXPECT_FALSE(WeatherNow::parse(series, seoul, mayFirst + 3 * hour + 1));    // more than one hour
    std::vector<Entry> noCurrent = hourly(mayFirst, 3);
    noCurrent[1].air.reset();
    // The entries on both sides have a temperature, but none is borrowed for the current one.
    EXPECT_FALSE(WeatherNow::parse(document(noCurrent), seoul, mayFirst + hour));
    EXPECT_FALSE(WeatherNow::parse(document({}), seoul, mayFirst));
}

TEST(ForecastParse, AnyMissingRequiredKeyOrWrongTypeMakesTheDocumentUnreadable) {
    const std::string good = document(hourly(mayFirst, 2));
    ASSERT_TRUE(WeatherNow::parse(good, seoul, mayFirst));
    // The good document with its second entry changed.
    const auto edited = [&](auto change) {
        // Parsed afresh for each case, so one change does not carry over into the next.
        auto json = nlohmann::json::parse(good);
        // The second entry lies an hour after the time asked for, so it is not the current one.
        // Damage there still rejects the document, which shows that checking goes beyond the entry
        // in use.
        change(json["properties"]["timeseries"][1]);
        return json.dump();
    };
    using Json = nlohmann::json;
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"not JSON", "{\"properties\":"},
        {"not an object", "[]"},
        {"no properties", R"({"type": "Feature"})"},
        {"timeseries not a list", R"({"properties": {"timeseries": "x"}})"},
        {"time a number", edited([](Json& e) { e["time"] = 5; })},
        {"no data", edited([](Json& e) { e.erase("data"); })},
        {"no instant details", edited([](Json& e) { e["data"]["instant"].erase("details"); })},
        {"temperature a text", edited([](Json& e) { e["data"]["instant"]["details"]["air_temperature"] = "9"; })},
        {"summary without symbol", edited([](Json& e) { e["data"]["next_1_hours"]["summary"] = Json::object(); })},
        {"symbol a number", edited([](Json& e) { e["data"]["next_1_hours"]["summary"]["symbol_code"] = 3; })},
        {"amount a text", edited([](Json& e) { e["data"]["next_6_hours"] = {{"details", {{"precipitation_amount", "1"}}}}; })},
        {"span a list", edited([](Json& e) { e["data"]["next_12_hours"] = Json::array(); })},
    };
    for (const auto& c : cases) EXPECT_FALSE(WeatherNow::parse(c.bytes, seoul, mayFirst)) << c.what;
}

TEST(ForecastParse, NullsCountAsAbsentAndUnreadableTimesAreSkipped) {
    auto json = nlohmann::json::parse(document(hourly(mayFirst, 3)));
    auto& series = json["properties"]["timeseries"];
    // With this span null and no longer ones present, no symbol is left, so the kind falls back to
    // clear.
    series[0]["data"]["next_1_hours"] = nullptr;
    series[0]["data"]["instant"]["details"]["wind_speed"] = nullptr;
    // A time given as text that cannot be read drops just its own entry, unlike a time of another
    // type, which makes the whole document unreadable.
    series[1]["time"] = "2024-05-01T01:00:00.000Z";  // fractional seconds: not read
    series[2]["time"] = "tomorrow";
    const auto first = series[0];
    series.push_back(first);
    // 09:00 at +09:00 is 00:00 UTC. On equal times the entry further down the list is used, hence
    // 30 degrees.
    series.back()["time"] = "2024-05-01T09:00:00+09:00";  // the same instant as the first
    series.back()["data"]["instant"]["details"]["air_temperature"] = 30;
    const auto now = WeatherNow::parse(json.dump(), seoul, mayFirst + 30 * 60);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->temperature, 30);      // the later of the two readable entries at 00:00 UTC
    EXPECT_EQ(now->kind, WeatherKind::clear);
    EXPECT_EQ(now->wind, 0);
}

TEST(ForecastParse, TheSymbolComesFromTheFirstSpanWithASummary) {
    struct Case {
        const char* what;
        nlohmann::json next1, next6, next12;
        WeatherKind kind;
        std::optional<bool> night;
    };
    // Spans are tried in the order one, six, twelve hours, and one that holds just an amount is
    // passed over. The _night ending sets night to true. A symbol such as rain has no ending, so
    // night stays empty and is left to the hour. With no symbol at all the result is a clear day,
    // with night false instead of empty.
    const Case cases[] = {
        {"one hour", span("rain"), span("snow"), span("fog"), WeatherKind::rain, std::nullopt},
        {"one hour without a summary", span(std::nullopt, 0.2), span("rain"), nullptr, WeatherKind::rain, std::nullopt},
        {"twelve hours", nullptr, nullptr, span("cloudy_night"), WeatherKind::cloudy, true},
        {"none: clear day", span(std::nullopt), nullptr, nullptr, WeatherKind::clear, false},
    };
    for (const auto& c : cases) {
        const auto now = WeatherNow::parse(document({{mayFirst, 5, c.next1, c.next6, c.next12}}), seoul, mayFirst);
        ASSERT_TRUE(now) << c.what;
        EXPECT_EQ(now->kind, c.kind) << c.what;
        EXPECT_EQ(now->night, c.night) << c.what;
    }
}

TEST(ForecastDay, CountsTheRestOfTodayFromAnHourAgoAndAllOfTomorrow) {
    // 20:00 on 1 May to 03:00 on 2 May in Seoul, warmer every hour.
    const double eightPM = mayFirst + 11 * hour;
    std::vector<Entry> entries;
    // Temperatures run from 10 at 20:00 to 17 at 03:00. 23:00 has 13, and midnight to 03:00 have
    // 14 to 17, which gives tomorrow's low and high.
    for (int i = 0; i < 8; ++i) entries.push_back({eightPM + i * hour, 10.0 + i, span("clearsky_night")});
    const auto now = WeatherNow::parse(document(entries), seoul, eightPM + 3.5 * hour);  // 23:30
    ASSERT_TRUE(now);
    EXPECT_EQ(now->today, (WeatherDay{13, 13, false, false}));  // only 23:00; 22:30 is the cut-off
    EXPECT_EQ(now->tomorrow, (WeatherDay{17, 14, false, false}));
}

TEST(ForecastDay, WetAndSnowyFollowTheKindAndTheAmounts) {
    struct Case {
        const char* what;
        nlohmann::json next1, next6;
        bool wet, snowy;
    };
    // An amount makes a cloudy or fair span wet from 0.5 in one hour or from 1.5 in six. The
    // six-hour amount counts when the one-hour span has none, so 0.4 beats 5.0 and stays dry. Rain
    // is wet without an amount; snow is not wet even with 3.0. A one-hour span with an amount but
    // no summary does not borrow the six-hour symbol: 0.5 is wet but not snowy although snow
    // follows.
    const Case cases[] = {
        {"one-hour amount decides", span("cloudy", 0.4), span("cloudy", 5.0), false, false},
        {"six-hour amount without a one-hour one", span("cloudy"), span("cloudy", 1.5), true, false},
        {"six-hour amount under 1.5", nullptr, span("cloudy", 1.49), false, false},
        {"one-hour amount of 0.5", span("fair_day", 0.5), nullptr, true, false},
        {"rain without an amount", span("lightrain"), nullptr, true, false},
        {"snow is never wet", span("heavysnow", 3.0), nullptr, false, true},
        {"sleet with thunder is thunder", span("sleetshowersandthunder_day"), nullptr, true, false},
        {"no summary, the hint decides", span(std::nullopt, 0.5), span("snow"), true, false},
        {"no summary, no hint", span(std::nullopt, 0.1), span("rain", 9.0), false, false},
        {"no span", nullptr, nullptr, false, false},
    };
    for (const auto& c : cases) {
        // The twelve-hour span is clear sky in each case, so wet or snowy cannot come from there.
        const auto now = WeatherNow::parse(document({{mayFirst, 5, c.next1, c.next6, span("clearsky_day")}}), seoul, mayFirst);
        ASSERT_TRUE(now) << c.what;
        EXPECT_EQ(now->today.wet, c.wet) << c.what;
        EXPECT_EQ(now->today.snowy, c.snowy) << c.what;
    }
}

TEST(ForecastDay, AnUnknownZoneFallsBackToTheMachinesZone) {
    const MachineZone utc("UTC");
    const WeatherCity nowhere{"어딘가", 0, 0, "Nowhere/Such_Place"};
    std::vector<Entry> entries;
    // Entries run from 20:00 to 01:00 UTC with 1 to 6 degrees. The cut-off at 22:30 leaves 23:00
    // with 4 for today, and 00:00 and 01:00 give tomorrow 5 and 6.
    for (int i = 0; i < 6; ++i) entries.push_back({mayFirst + (20 + i) * hour, 1.0 + i, span("fog")});
    // 23:30 UTC: today is 23:00 alone in UTC (it would be 08:30 the next morning in Seoul).
    const auto now = WeatherNow::parse(document(entries), nowhere, mayFirst + 23.5 * hour);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->today, (WeatherDay{4, 4, false, false}));
    EXPECT_EQ(now->tomorrow, (WeatherDay{6, 5, false, false}));
    // Without a reading the hour in the fallback zone decides: 23:30 is night, 12:00 is not.
    EXPECT_TRUE(WeatherService::night(std::nullopt, nowhere, mayFirst + 23.5 * hour));
    EXPECT_FALSE(WeatherService::night(std::nullopt, nowhere, mayFirst + 12 * hour));
}

TEST(ForecastNight, TheReadingDecidesElseTheHourInTheCitysZone) {
    // Midnight on 1 May in Seoul is 15:00 UTC on 30 April; mayFirst itself is already 09:00 there.
    const double midnightSeoul = mayFirst - 9 * hour;
    struct Case {
        double secondsAfterMidnight;
        bool night;
    };
    // Night runs from 19:00 up to, but not including, 06:00, so 05:59 is night and 06:00 is day.
    const Case cases[] = {
        {5 * hour + 59 * 60, true}, {6 * hour, false}, {18 * hour + 59 * 60, false}, {19 * hour, true}, {0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WeatherService::night(std::nullopt, seoul, midnightSeoul + c.secondsAfterMidnight), c.night)
            << c.secondsAfterMidnight;
    // The reading wins over the clock: night at noon, and further down day at 02:00. Once its
    // value is reset, the reading is still passed in but the hour decides again, and 02:00 is
    // night.
    WeatherNow reading{.city = "서울", .night = true};
    EXPECT_TRUE(WeatherService::night(reading, seoul, midnightSeoul + 12 * hour));
    reading.night = false;
    EXPECT_FALSE(WeatherService::night(reading, seoul, midnightSeoul + 2 * hour));
    reading.night.reset();
    EXPECT_TRUE(WeatherService::night(reading, seoul, midnightSeoul + 2 * hour));
}

}  // namespace
}  // namespace kettlemoor
