/*
 * Runs WeatherRender with a snapshot function that records what it is handed instead of writing
 * files. The first test checks the names, order, appearances and sizes of the whole run. The
 * second also paints the fourteen small orbs, once with the clock at noon and once at 23:00, and
 * compares the two sets. It ends with the live scene view, which has to go by the clock where the
 * named pictures go by their names.
 */
#include "Kettlemoor/App/Weather/WeatherRender.hpp"

#include <gtest/gtest.h>

#include <QImage>
#include <map>

#include "Kettlemoor/Metrics/Weather/WeatherService.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/Weather/WeatherSceneView.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Render.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Host/ViewHost.hpp"

using namespace kettlemoor;

namespace {

struct Shot {
    std::string name;
    std::string appearance;
    QSizeF size;
    // Stays null unless the run was asked to paint and this is one of the small orbs.
    QImage picture;
};

// Noon of 9 June 2026 in Seoul, the city a new store names.
constexpr double seoulNoon = 1'780'971'200;

QImage paint(const viewkit::View& view, QSizeF size) {
    return viewkit::renderToImage(view, size, 1, viewkit::Appearance::light);
}

// The mean lightness of a picture's opaque pixels, 0 to 255.
double lightness(const QImage& picture) {
    double sum = 0;
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // Skips clear and half-clear pixels, so the empty area round an orb and its soft edge
            // do not shift the mean. A picture without opaque pixels gives 0 rather than a
            // division by zero.
            if (c.alpha() < 255) continue;
            sum += c.lightness();
            ++count;
        }
    return count ? sum / count : 0;
}

std::vector<Shot> render(platform::ManualQueue& queue, std::shared_ptr<platform::MemorySettingsStore> store,
                         bool paintOrbs = false) {
    std::vector<Shot> shots;
    // The sprites are a null pointer and the settings page is a single text, so the run needs no
    // artwork and no real page. The path is just a prefix here, as nothing is written to it.
    WeatherRender::run({.store = store,
                        .queue = queue,
                        .sprites = [](double) { return std::shared_ptr<const DogSpriteCache>(); },
                        .settingsPage = [] { return viewkit::Text("page"); },
                        .snapshot =
                            [&](const viewkit::View& view, std::string_view appearance, const std::filesystem::path& to) {
                                // The host is there to lay the view out, so that its natural size
                                // can be read without painting. Painting is kept for the names
                                // that start with "weather-100-", seven kinds by day and by night.
                                viewkit::ViewHost host([view] { return view; });
                                const std::string name = to.filename().string();
                                const bool orb = name.starts_with("weather-100-");
                                shots.push_back({name, std::string(appearance), host.fittingSize(),
                                                 paintOrbs && orb ? paint(view, host.fittingSize()) : QImage()});
                            }},
                       "/qa");
    return shots;
}

}  // namespace

TEST(WeatherRender, WritesTheThirtyEightPicturesInOrderAtTheirSizes) {
    qtTestApp();
    platform::ManualQueue queue;
    auto store = std::make_shared<platform::MemorySettingsStore>();
    const std::vector<Shot> shots = render(queue, store);

    std::vector<std::string> expected;
    for (const char* size : {"100", "200"})
        for (const char* kind : {"clear", "partly", "cloudy", "fog", "rain", "snow", "thunder"})
            for (const char* time : {"day", "night"})
                expected.push_back(std::string("weather-") + size + "-" + kind + "-" + time + ".png");
    // The loops above give 2 * 7 * 2 = 28 names, so these ten take the places 28 to 37: two
    // sheets, five themes, the small orb and two settings pages. The checks below rely on those
    // places.
    for (const char* name : {"weather-orb-sheet-light.png", "weather-orb-sheet-dark.png", "weather-theme-cream.png",
                             "weather-theme-strawberry.png", "weather-theme-mint.png", "weather-theme-lavender.png",
                             "weather-theme-sky.png", "weather-theme-50.png", "weather-settings-light.png",
                             "weather-settings-dark.png"})
        expected.push_back(name);
    std::vector<std::string> names;
    for (const Shot& s : shots) names.push_back(s.name);
    ASSERT_EQ(names, expected);

    // Every orb in the light appearance, each at the box of its size step; the sheets hold two
    // rows of seven of the largest orbs, 12 apart, inside 20 points all round.
    for (std::size_t i = 0; i < 36; ++i) EXPECT_EQ(shots[i].appearance, DashboardSnapshot::aqua) << shots[i].name;
    EXPECT_EQ(shots[36].appearance, DashboardSnapshot::aqua);
    EXPECT_EQ(shots[37].appearance, DashboardSnapshot::darkAqua);
    // The heights follow one ratio rounded to whole points: half of 371 is 185.5, given as 186,
    // and a quarter is 92.75, given as 93 for the small orb.
    for (std::size_t i = 0; i < 14; ++i) EXPECT_EQ(shots[i].size, QSizeF(160, 186)) << shots[i].name;
    for (std::size_t i = 14; i < 28; ++i) EXPECT_EQ(shots[i].size, QSizeF(320, 371)) << shots[i].name;
    // Comes to 2240 + 72 + 40 = 2352 wide and 742 + 12 + 40 = 794 high.
    EXPECT_EQ(shots[28].size, QSizeF(7 * 320 + 6 * 12 + 40, 2 * 371 + 12 + 40));
    for (std::size_t i = 30; i < 35; ++i) EXPECT_EQ(shots[i].size, QSizeF(320, 371)) << shots[i].name;
    EXPECT_EQ(shots[35].size, QSizeF(80, 93));

    // The run goes through several sizes, yet the store it was given must not be left holding one
    // of them.
    EXPECT_EQ(store->integer("weatherSize"), 0);
}

// A picture named "-day" draws the day whenever the render is made, as one named "-night" draws
// the night; the orb on the desktop still follows the city's clock.
TEST(WeatherRender, DayPicturesShowTheDayWhenMadeAtNight) {
    qtTestApp();
    const auto orbs = [](double now) {
        platform::ManualQueue queue;
        // Set before the run, and on a queue and store made afresh for each call, so the hour is
        // the one thing that differs between the two sets.
        queue.clock().setNow(now);
        std::map<std::string, QImage> pictures;
        for (Shot& shot : render(queue, std::make_shared<platform::MemorySettingsStore>(), true))
            if (!shot.picture.isNull()) pictures[shot.name] = std::move(shot.picture);
        return pictures;
    };
    const auto atNoon = orbs(seoulNoon);
    const auto lateAtNight = orbs(seoulNoon + 11 * 3600);  // 23:00 in Seoul
    ASSERT_EQ(atNoon.size(), 14u);
    ASSERT_EQ(lateAtNight.size(), 14u);
    for (const char* kind : {"clear", "partly", "cloudy", "fog", "rain", "snow", "thunder"}) {
        const std::string day = std::string("weather-100-") + kind + "-day.png";
        const std::string night = std::string("weather-100-") + kind + "-night.png";
        EXPECT_TRUE(lateAtNight.at(day) == atNoon.at(day)) << day << " made at 23:00 is not the one made at noon";
        EXPECT_TRUE(lateAtNight.at(night) == atNoon.at(night)) << night;
        // Equal sets alone would also pass if day and night were drawn alike, so the day has to be
        // lighter by more than 10 of 255.
        EXPECT_GT(lightness(lateAtNight.at(day)), lightness(lateAtNight.at(night)) + 10) << kind;
    }

    // The desktop's preview of clear weather at 23:00 in Seoul, the night view off: the night.
    platform::ManualQueue queue;
    queue.clock().setNow(seoulNoon + 11 * 3600);
    // The fetch function answers at once with an empty response, so nothing goes over the network
    // and the weather shown comes from the preview.
    WeatherService service(std::make_shared<platform::MemorySettingsStore>(),
                           [](const WeatherRequest&, std::function<void(WeatherResponse)> reply) { reply({}); }, queue);
    service.setPreview(WeatherKind::clear);
    // Takes the queue's clock, which stands at 23:00, so here the hour decides between day and
    // night.
    WeatherSceneView live(queue, queue.clock());
    const WeatherSceneView::Geometry g = WeatherSceneView::Geometry::of(1);
    const QImage preview = paint(live.body(WeatherSceneWindow{}, service), QSizeF(g.side, g.height));
    // The two checks work as a pair: more than 10 darker than the day picture, and within 10 of
    // the night one. Means are compared, not pixels, so the pictures need not match exactly.
    EXPECT_LT(lightness(preview), lightness(lateAtNight.at("weather-100-clear-day.png")) - 10);
    EXPECT_NEAR(lightness(preview), lightness(lateAtNight.at("weather-100-clear-night.png")), 10);
}
