/*
 * Checks the words and the scene that the weather service gives out. The first tests fill in a
 * reading by hand and compare its Korean sentence, so they need no service or transport. The
 * fixture tests drive a service whose transport and queue move only when told to, and they hand it
 * readings, previews and cities directly. Times are seconds counted from mayFirst, midnight UTC on
 * 1 May 2024, which is 09:00 in Seoul.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Kettlemoor/Metrics/Weather/WeatherService.hpp"
#include "Kettlemoor/Metrics/Weather/ForecastDocument.hpp"
#include "Kettlemoor/Metrics/Weather/ServiceFakes.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

namespace kettlemoor {
namespace {

using namespace weathertest;

// The day's high of 7 and low of -1 are fixed here and appear in the expected sentences. Tomorrow
// stays unset, which the test for a missing tomorrow relies on.
WeatherNow seoulReading(WeatherKind kind, std::int64_t temperature) {
    return {.city = "서울", .kind = kind, .temperature = temperature, .today = {7, -1, false, false}};
}

TEST(WeatherAnswer, TodayTellsTheWeatherAndWarnsOfRainToCome) {
    struct Case {
        const char* what;
        WeatherKind kind;
        bool wet, polite;
        const char* answer;
    };
    // The umbrella clause needs a wet day and a current kind that isn't already rain or thunder:
    // cloudy and snow get it, while the last two rows are wet and go without.
    const Case cases[] = {
        {"casual, dry", WeatherKind::clear, false, false, "지금 서울 날씨는 3도이고 맑아. 오늘 최고 7도, 최저 -1도야."},
        {"polite, dry", WeatherKind::fog, false, true, "지금 서울 날씨는 3도이고 안개가 꼈어요. 오늘 최고 7도, 최저 -1도예요."},
        {"polite, cloudy and wet", WeatherKind::cloudy, true, true,
         "지금 서울 날씨는 3도이고 흐려요. 오늘 최고 7도, 최저 -1도예요. 이따 비 소식이 있으니 우산 챙기세요."},
        {"casual, snow and wet", WeatherKind::snow, true, false,
         "지금 서울 날씨는 3도이고 눈이 와. 오늘 최고 7도, 최저 -1도야. 이따 비 소식이 있으니 우산 챙겨."},
        {"already raining", WeatherKind::rain, true, false, "지금 서울 날씨는 3도이고 비가 와. 오늘 최고 7도, 최저 -1도야."},
        {"already thundering", WeatherKind::thunder, true, true,
         "지금 서울 날씨는 3도이고 천둥 번개가 쳐요. 오늘 최고 7도, 최저 -1도예요."},
    };
    for (const auto& c : cases) {
        WeatherNow reading = seoulReading(c.kind, 3);
        reading.today.wet = c.wet;
        reading.today.snowy = true;  // today's answer never speaks of snow
        // The second argument counts days from today: 0 reads today, 1 reads tomorrow.
        EXPECT_EQ(reading.answer(c.polite, 0), c.answer) << c.what;
    }
}

TEST(WeatherAnswer, TomorrowAlwaysEndsWithOneClause) {
    struct Case {
        bool wet, snowy, polite;
        const char* answer;
    };
    // Rain wins over snow, as the first row sets both and hears only of rain. With neither, the
    // sentence says there is no rain instead of dropping the clause, unlike today's answer.
    const Case cases[] = {
        {true, true, true, "내일 서울 날씨는 최고 12도, 최저 -4도예요. 비 소식이 있어요."},
        {false, true, true, "내일 서울 날씨는 최고 12도, 최저 -4도예요. 눈 소식이 있어요."},
        {false, false, true, "내일 서울 날씨는 최고 12도, 최저 -4도예요. 비 소식은 없어요."},
        {true, false, false, "내일 서울 날씨는 최고 12도, 최저 -4도야. 비 소식이 있어."},
        {false, true, false, "내일 서울 날씨는 최고 12도, 최저 -4도야. 눈 소식이 있어."},
        {false, false, false, "내일 서울 날씨는 최고 12도, 최저 -4도야. 비 소식은 없어."},
    };
    for (const auto& c : cases) {
        WeatherNow reading = seoulReading(WeatherKind::clear, 3);
        // These numbers differ from today's 7 and -1, so an answer built from the wrong day would
        // fail.
        reading.tomorrow = WeatherDay{12, -4, c.wet, c.snowy};
        EXPECT_EQ(reading.answer(c.polite, 1), c.answer) << c.wet << c.snowy << c.polite;
    }
}

TEST(WeatherAnswer, OtherDaysAndAMissingTomorrowHaveNoAnswer) {
    WeatherNow reading = seoulReading(WeatherKind::clear, 3);
    EXPECT_EQ(reading.answer(false, 1), std::nullopt);
    // With tomorrow filled in, only the offset can be the reason for having no answer.
    reading.tomorrow = WeatherDay{};
    for (const int offset : {2, -1, 7}) EXPECT_EQ(reading.answer(true, offset), std::nullopt) << offset;
}

class WeatherServiceTextTest : public testing::Test {
protected:
    // The service is built from the queue and from a closure that points at fetch. Members are
    // initialised in the order of declaration, so both have to stand above it.
    platform::ManualQueue queue;
    FakeFetch fetch;
    WeatherService service{std::make_shared<platform::MemorySettingsStore>(), fetch.fetch(), queue};
};

TEST_F(WeatherServiceTextTest, SummaryShowsTheReadingOrTheLoadState) {
    EXPECT_EQ(service.summary(), "서울 · 불러오는 중");
    service.refresh(mayFirst);
    fetch.answer(transportFailure());
    queue.runPending();
    EXPECT_EQ(service.summary(), "서울 · 연결 안 됨");
    service.setCity({"부산", 35.1796, 129.0756, "Asia/Seoul"});
    EXPECT_EQ(service.summary(), "부산 · 연결 안 됨");  // the failure outlives the city change

    struct Case {
        std::int64_t temperature;
        WeatherKind kind;
        const char* summary;
    };
    // Zero and negative temperatures are printed as they are, and a present reading replaces the
    // failure text seen above.
    const Case cases[] = {
        {-3, WeatherKind::snow, "서울 · -3° 눈"},
        {0, WeatherKind::partly, "서울 · 0° 구름 조금"},
        {31, WeatherKind::thunder, "서울 · 31° 천둥 번개"},
    };
    for (const auto& c : cases) {
        service.setCurrent(seoulReading(c.kind, c.temperature));  // the reading names its own city
        EXPECT_EQ(service.summary(), c.summary);
    }
}

TEST_F(WeatherServiceTextTest, ScenePrefersThePreviewsOverTheReadingAndTheClock) {
    const double noonSeoul = mayFirst + 3 * hour;
    const double nightSeoul = mayFirst + 12 * hour;  // 21:00
    // Without a reading or a preview the kind is clear, and night follows the hour in the city's
    // zone.
    EXPECT_EQ(service.scene(noonSeoul), (WeatherScene{WeatherKind::clear, false}));
    EXPECT_EQ(service.scene(nightSeoul), (WeatherScene{WeatherKind::clear, true}));

    WeatherNow reading = seoulReading(WeatherKind::rain, 5);
    reading.night = true;
    service.setCurrent(reading);
    EXPECT_EQ(service.scene(noonSeoul), (WeatherScene{WeatherKind::rain, true}));  // the reading's own flag
    // A previewed kind replaces the kind alone; night still comes from the reading.
    service.setPreview(WeatherKind::snow);
    EXPECT_EQ(service.scene(noonSeoul), (WeatherScene{WeatherKind::snow, true}));
    // Once the reading has no flag of its own the clock decides again, and noon is day.
    reading.night.reset();
    service.setCurrent(reading);
    EXPECT_EQ(service.scene(noonSeoul), (WeatherScene{WeatherKind::snow, false}));
    service.setPreview(std::nullopt);
    // The night preview beats the clock at noon, while the kind falls back to the reading's rain.
    service.setPreviewNight(true);
    EXPECT_EQ(service.scene(noonSeoul), (WeatherScene{WeatherKind::rain, true}));
}

// The scene keeps its city's calendar between frames; a city in another zone reads the hour there.
TEST_F(WeatherServiceTextTest, SceneReadsTheHourInTheZoneOfTheCityChosenLast) {
    const double noonSeoul = mayFirst + 3 * hour;  // 23:00 the night before in New York
    // This call comes before the city change so that a calendar for Seoul is already in use;
    // without it a stale one could go unnoticed.
    ASSERT_FALSE(service.scene(noonSeoul).night);
    service.setCity({"뉴욕", 40.7128, -74.006, "America/New_York"});
    EXPECT_TRUE(service.scene(noonSeoul).night);
    // Now it is 11:00 in New York but midnight in Seoul, so day can only come from the New York
    // zone.
    EXPECT_FALSE(service.scene(noonSeoul + 12 * hour).night);
    service.setCity({"부산", 35.1796, 129.0756, "Asia/Seoul"});
    EXPECT_FALSE(service.scene(noonSeoul).night);
}

}  // namespace
}  // namespace kettlemoor
