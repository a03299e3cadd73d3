#include "Kettlemoor/App/Weather/WeatherRender.hpp"

#include <gtest/gtest.h>

#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Host/ViewHost.hpp"

using namespace kettlemoor;

namespace {

struct Shot {
    std::string name;
    std::string appearance;
    QSizeF size;
};

std::vector<Shot> render(platform::ManualQueue& queue, std::shared_ptr<platform::MemorySettingsStore> store) {
    std::vector<Shot> shots;
    WeatherRender::run({.store = store,
                        .queue = queue,
                        .sprites = [](double) { return std::shared_ptr<const DogSpriteCache>(); },
                        .settingsPage = [] { return viewkit::Text("page"); },
                        .snapshot =
                            [&](const viewkit::View& view, std::string_view appearance, const std::filesystem::path& to) {
                                viewkit::ViewHost host([view] { return view; });
                                shots.push_back({to.filename().string(), std::string(appearance), host.fittingSize()});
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
    for (std::size_t i = 0; i < 14; ++i) EXPECT_EQ(shots[i].size, QSizeF(160, 186)) << shots[i].name;
    for (std::size_t i = 14; i < 28; ++i) EXPECT_EQ(shots[i].size, QSizeF(320, 371)) << shots[i].name;
    EXPECT_EQ(shots[28].size, QSizeF(7 * 320 + 6 * 12 + 40, 2 * 371 + 12 + 40));
    for (std::size_t i = 30; i < 35; ++i) EXPECT_EQ(shots[i].size, QSizeF(320, 371)) << shots[i].name;
    EXPECT_EQ(shots[35].size, QSizeF(80, 93));

    EXPECT_EQ(store->integer("weatherSize"), 0);
}
