/*
 * Checks the small pixel-art props that go with the weather scene: which one is chosen, how its
 * image looks and where it is placed. The choice depends on weather, day or night, and an optional
 * temperature. Placement starts from the character's head point and adds the prop's offset,
 * mirroring and bobbing. Each prop is reached through a function returning a reference, and the
 * choice is compared by address.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

#include "Kettlemoor/UI/Weather/WeatherProps.hpp"
#include "Support/QtTestApp.hpp"

using namespace kettlemoor;

TEST(SceneProps, ChosenByWeatherTimeAndTemperature) {
    using P = WeatherProps;
    // A typed null pointer, so that rows without a prop can share the column with the addresses of
    // real ones.
    const P::Prop* none = nullptr;
    const struct {
        WeatherKind kind;
        bool night;
        std::optional<long long> temp;
        const P::Prop* prop;
    } cases[] = {
        {WeatherKind::clear, false, 28, &P::sunglasses()},  {WeatherKind::clear, false, 27, none},
        {WeatherKind::clear, false, 4, none},               {WeatherKind::clear, false, 3, &P::knitHat()},
        {WeatherKind::clear, false, std::nullopt, none},    {WeatherKind::clear, true, 35, none},
        {WeatherKind::partly, false, 3, &P::knitHat()},     {WeatherKind::partly, false, 4, &P::balloon()},
        {WeatherKind::partly, false, 30, &P::sunglasses()}, {WeatherKind::partly, false, std::nullopt, &P::balloon()},
        {WeatherKind::partly, true, 20, none},              {WeatherKind::cloudy, false, 35, &P::littleCloud()},
        {WeatherKind::cloudy, true, 10, &P::littleCloud()}, {WeatherKind::fog, false, 10, &P::flashlight()},
        {WeatherKind::fog, true, 10, none},                 {WeatherKind::rain, false, 40, &P::umbrella()},
        {WeatherKind::rain, true, -5, &P::umbrella()},      {WeatherKind::snow, false, -5, &P::knitHat()},
        {WeatherKind::snow, true, -5, none},                {WeatherKind::thunder, false, 30, none},
    };
    // By day the limits are tested from both sides for clear weather: 28 gives sunglasses and 27
    // nothing, 3 gives the hat and 4 nothing. Partly cloudy days fall back to the balloon between
    // the limits, and so does a missing temperature. At night just the little cloud and the
    // umbrella appear in the table. Rain gives the umbrella at 40 as well as at -5.
    for (const auto& c : cases) {
        EXPECT_EQ(P::prop(c.kind, c.night, c.temp), c.prop)
            << rawValue(c.kind) << (c.night ? " night " : " day ") << (c.temp ? std::to_string(*c.temp) : "-");
    }
}

TEST(SceneProps, ImagesAreOutlinedPixelArt) {
    qtTestApp();
    const struct {
        const char* name;
        const WeatherProps::Prop& prop;
        int width, height;
    } cases[] = {
        {"umbrella", WeatherProps::umbrella(), 15, 9},     {"knitHat", WeatherProps::knitHat(), 11, 7},
        {"balloon", WeatherProps::balloon(), 10, 12},      {"littleCloud", WeatherProps::littleCloud(), 12, 6},
        {"sunglasses", WeatherProps::sunglasses(), 7, 4},  {"flashlight", WeatherProps::flashlight(), 7, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.prop.image.width(), c.width) << c.name;
        EXPECT_EQ(c.prop.image.height(), c.height) << c.name;
    }
    // The umbrella's canopy edge takes the outline colour; its corner stays clear.
    const QImage& umbrella = WeatherProps::umbrella().image;
    // In column 5 the outline lies in row 0 with the canopy's own colour directly below it.
    EXPECT_EQ(umbrella.pixelColor(5, 0), QColor(0x5A, 0x3E, 0x36));
    EXPECT_EQ(umbrella.pixelColor(5, 1), QColor(0xF0, 0x7C, 0x7C));
    EXPECT_EQ(umbrella.pixelColor(0, 0).alpha(), 0);
}

// The expected positions start from a head at (50, 50) with 2 points to an art pixel. For the
// flashlight, 5 pixels ahead is 10 points and half its width is 7, so x is 53 facing right and 33
// facing left; y is 50 - 8 + 18 = 60 both ways. In the last check the head's 50.3 rounds to 50.5,
// and half the hat's width, 11, leaves 39.5.
TEST(SceneProps, PlacedFromTheHeadPointMirroredWithTheCharacter) {
    qtTestApp();
    const double u = 2;
    const struct {
        const char* name;
        const WeatherProps::Prop& prop;
        bool flip;
        double x, y;
        bool mirrored;
    } cases[] = {
        // The flashlight's bottom centre sits 5 art pixels ahead and 9 below the head.
        {"flashlight right", WeatherProps::flashlight(), false, 50 + 10 - 7, 50 - 8 + 18, false},
        {"flashlight left", WeatherProps::flashlight(), true, 50 - 10 - 7, 50 - 8 + 18, true},
        // The umbrella does not mirror.
        {"umbrella left", WeatherProps::umbrella(), true, 50 - 15, 50 - 18 + 4, false},
        {"knit hat", WeatherProps::knitHat(), false, 50 - 11, 50 - 14 + 8, false},
    };
    for (const auto& c : cases) {
        // Time 0 keeps the bob at zero even though animation is on, so the y values show the plain
        // offsets.
        const WeatherProps::Placed at = WeatherProps::place(c.prop, 50, 50, u, c.flip, true, 0);
        EXPECT_DOUBLE_EQ(at.x, c.x) << c.name;
        EXPECT_DOUBLE_EQ(at.y, c.y) << c.name;
        EXPECT_EQ(at.mirrored, c.mirrored) << c.name;
        // The width is in points: the flashlight's 7 art pixels become 14.
        EXPECT_DOUBLE_EQ(at.width, c.prop.image.width() * u) << c.name;
    }
    // A head point off the half-point grid is rounded to it.
    EXPECT_DOUBLE_EQ(WeatherProps::place(WeatherProps::knitHat(), 50.3, 50.8, u, false, false, 0).x, 39.5);
}

TEST(SceneProps, OnlyBobbingPropsBobAndOnlyWhileAnimating) {
    qtTestApp();
    const double u = 2;
    const double t = std::numbers::pi / 4;  // sin(2t) = 1: a bob of one art unit
    // Both calls of a pair use the same moment and head point, so their difference is the bob
    // alone.
    const auto top = [&](const WeatherProps::Prop& prop, bool animating) {
        return WeatherProps::place(prop, 50, 50, u, false, animating, t).y;
    };
    // One art unit is 2 points here, and y grows downwards, so at this moment the prop is at the
    // bottom of its bob.
    EXPECT_DOUBLE_EQ(top(WeatherProps::umbrella(), true) - top(WeatherProps::umbrella(), false), 2);
    EXPECT_DOUBLE_EQ(top(WeatherProps::balloon(), true) - top(WeatherProps::balloon(), false), 2);
    EXPECT_DOUBLE_EQ(top(WeatherProps::sunglasses(), true), top(WeatherProps::sunglasses(), false));
}
