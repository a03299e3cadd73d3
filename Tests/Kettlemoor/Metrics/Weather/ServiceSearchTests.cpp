/*
 * Checks how typed text becomes a city. A search trims the text, asks a geocoder passed in as a
 * function, and builds the city from the first place it returns; the fake here records the
 * question and gives a prepared answer. The last test covers the step before that, turning the
 * geocoding service's JSON into places.
 */
#include <gtest/gtest.h>

#include <unicode/timezone.h>

#include <memory>

#include "Kettlemoor/Metrics/Weather/WeatherService.hpp"

namespace kettlemoor {
namespace {

// A geocoder that answers one list (or a failure) and remembers what it was asked.
struct FakeGeocoder {
    // No value stands for a failed lookup, an empty list for one that found nothing.
    std::optional<std::vector<GeoPlace>> places;
    std::vector<std::string> asked = {};
    Geocoder geocoder() {
        // The closure points at the fake, so the fake has to outlive the search that uses it.
        return [this](const std::string& text) {
            asked.push_back(text);
            return places;
        };
    }
};

const GeoPlace::Coordinate chuncheon{37.8813, 127.7298};

TEST(WeatherSearch, BlankTextAsksNobody) {
    // A usable place is on offer, so a missing city can only come from the blank text.
    FakeGeocoder fake{std::vector<GeoPlace>{{.name = "x", .location = chuncheon}}};
    // The last text is the ideographic space, three bytes in UTF-8, which trimming by single ASCII
    // characters would leave in place.
    for (const char* text : {"", "   ", " \n\t\r\n", "\u3000"})
        EXPECT_EQ(WeatherService::search(text, fake.geocoder()), std::nullopt) << text;
    EXPECT_TRUE(fake.asked.empty());
}

TEST(WeatherSearch, NamesTheCityAfterTheFirstPlace) {
    struct Case {
        const char* what;
        std::optional<std::vector<GeoPlace>> places;
        std::optional<WeatherCity> city;
    };
    // The name is taken from the locality, then the place's name, then the typed text. A place
    // without a location gives no city, however well it is named.
    const Case cases[] = {
        {"locality first",
         std::vector<GeoPlace>{{"춘천시", "Chuncheon", "Asia/Seoul", chuncheon}, {"다른 곳", "x", "UTC", GeoPlace::Coordinate{1, 2}}},
         WeatherCity{"춘천시", 37.8813, 127.7298, "Asia/Seoul"}},
        {"then the name", std::vector<GeoPlace>{{std::nullopt, "Chuncheon", "Asia/Seoul", chuncheon}},
         WeatherCity{"Chuncheon", 37.8813, 127.7298, "Asia/Seoul"}},
        {"then the typed text", std::vector<GeoPlace>{{std::nullopt, std::nullopt, "Asia/Seoul", chuncheon}},
         WeatherCity{"춘천", 37.8813, 127.7298, "Asia/Seoul"}},
        {"no location", std::vector<GeoPlace>{{"춘천시", "Chuncheon", "Asia/Seoul", std::nullopt}}, std::nullopt},
        {"nothing found", std::vector<GeoPlace>{}, std::nullopt},
        {"lookup failed", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        FakeGeocoder fake{c.places};
        // The geocoder must see the trimmed text, and the same trimmed text becomes the name when
        // the place has none.
        EXPECT_EQ(WeatherService::search("  춘천\n", fake.geocoder()), c.city) << c.what;
        EXPECT_EQ(fake.asked, std::vector<std::string>{"춘천"}) << c.what;
    }
}

TEST(WeatherSearch, APlaceWithoutAZoneTakesTheMachinesZone) {
    // ICU's default zone is shared by the whole process, so it is saved here and put back before
    // the ASSERT, which would leave the test early on failure and keep Paris set for later tests.
    const std::unique_ptr<icu::TimeZone> saved(icu::TimeZone::createDefault());
    // adoptDefault takes ownership of the new zone, while setDefault below copies, so saved still
    // frees its own.
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Europe/Paris"));
    FakeGeocoder fake{std::vector<GeoPlace>{{std::nullopt, "Lyon", std::nullopt, GeoPlace::Coordinate{45.76, 4.83}}}};
    const auto city = WeatherService::search("Lyon", fake.geocoder());
    icu::TimeZone::setDefault(*saved);
    ASSERT_TRUE(city);
    EXPECT_EQ(city->timeZone, "Europe/Paris");
}

TEST(WeatherSearch, ReadsTheGeocodingServicesAnswer) {
    // The code PPLA makes the first entry a locality, while the dam keeps only a name. A latitude
    // given as text costs the third entry its location, but the entry itself stays in the list.
    const auto places = readGeocoderAnswer(R"({"results": [
        {"name": "춘천시", "latitude": 37.8747, "longitude": 127.7342, "timezone": "Asia/Seoul", "feature_code": "PPLA"},
        {"name": "춘천댐", "latitude": 37.95, "longitude": 127.67, "feature_code": "DAM"},
        {"name": "no place", "latitude": "37"}], "generationtime_ms": 0.5})");
    ASSERT_TRUE(places);
    ASSERT_EQ(places->size(), 3u);
    EXPECT_EQ((*places)[0].locality, "춘천시");
    EXPECT_EQ((*places)[0].timeZone, "Asia/Seoul");
    ASSERT_TRUE((*places)[0].location);
    EXPECT_DOUBLE_EQ((*places)[0].location->lon, 127.7342);
    EXPECT_EQ((*places)[1].locality, std::nullopt);  // not a populated place
    EXPECT_EQ((*places)[1].name, "춘천댐");
    EXPECT_EQ((*places)[2].location, std::nullopt);

    // An object without results means nothing was found and gives an empty list. An error object
    // or text that isn't JSON is a failure and gives no value.
    EXPECT_EQ(readGeocoderAnswer(R"({"generationtime_ms": 0.3})"), std::optional(std::vector<GeoPlace>{}));
    EXPECT_EQ(readGeocoderAnswer(R"({"error": true, "reason": "bad"})"), std::nullopt);
    EXPECT_EQ(readGeocoderAnswer("<html>"), std::nullopt);
}

}  // namespace
}  // namespace kettlemoor
