/*
 * Clicks a weather window under a hand-driven clock and checks when it speaks, which line it
 * picks, how long the hearts last and where the speech bubble points. Timed series go through
 * speakingClicks(), which moves the queue's clock and watches the harness's list of spoken lines
 * grow. Each case builds its own harness, so click counts don't carry over. The press test drives
 * WeatherPress alone, without a window or a clock.
 */
#include <chrono>

#include <gtest/gtest.h>

#include "Kettlemoor/App/Weather/WeatherPress.hpp"
#include "Kettlemoor/App/Weather/WeatherWindow.hpp"
#include "WindowTestSupport.hpp"

using namespace kettlemoor;
using namespace std::chrono_literals;

namespace {

// Clicks at the given seconds after the start and reports after which clicks a line came.
std::vector<int> speakingClicks(weathertest::WindowHarness& h, const std::vector<double>& at) {
    WeatherWindow& window = *h.window;
    const double start = h.queue.clock().now();
    std::vector<int> spoke;
    for (std::size_t i = 0; i < at.size(); ++i) {
        // Times count from the start, so each step is the target less the clock's present value.
        // Equal times give a step of zero, which lets {0, 0, 0} click three times at one instant.
        h.queue.advance(std::chrono::duration<double>(start + at[i] - h.queue.clock().now()));
        const std::size_t before = h.said.size();
        window.clicked();
        if (h.said.size() > before) spoke.push_back(int(i) + 1);
    }
    return spoke;
}

}  // namespace

TEST(WindowClicks, EveryThirdClickSpeaksAtMostOnceInTwentySeconds) {
    struct Case {
        const char* what;
        std::vector<double> at;
        std::vector<int> spoke;
    };
    // The line at 2 s opens 20 s of quiet. The sixth click at 5 s completes another three but
    // stays silent; the seventh at 22 s, exactly 20 s after the line, finds enough clicks saved
    // and speaks. In the last case 30 and 31 s bring only two new clicks, so the line waits for 32
    // s.
    const Case cases[] = {
        {"the third click after launch", {0, 1, 2}, {3}},
        {"three more within 20 s stay quiet", {0, 1, 2, 3, 4, 5}, {3}},
        {"the first click 20 s after the line speaks at once", {0, 1, 2, 3, 4, 5, 22}, {3, 7}},
        {"a new cycle needs three clicks again", {0, 1, 2, 30, 31, 32}, {3, 6}},
    };
    for (const Case& c : cases) {
        weathertest::WindowHarness h;
        h.make();
        EXPECT_EQ(speakingClicks(h, c.at), c.spoke) << c.what;
    }
}

TEST(WindowClicks, WithChatterOffClicksAddUpUntilItIsOnAgain) {
    weathertest::WindowHarness h;
    WeatherWindow& window = h.make();
    window.setChatter(false);
    EXPECT_TRUE(speakingClicks(h, {0, 1, 2, 3, 4}).empty());
    EXPECT_EQ(window.clickCount(), 5);
    window.setChatter(true);
    // The five silent clicks still count, so one more is enough for a line, and speaking sets the
    // count back to 0.
    EXPECT_EQ(speakingClicks(h, {1}), std::vector<int>{1});
    EXPECT_EQ(window.clickCount(), 0);
}

TEST(WindowClicks, TheLineSuitsTheWeatherAndTheNight) {
    struct Case {
        std::optional<WeatherKind> preview;
        bool nightPreview;
        double now;
        std::vector<std::string> lines;
    };
    const std::vector<std::string> night{"쿨쿨… 깨우지 마요", "좋은 꿈 꿀게요"};
    auto quipsOf = [](WeatherKind k) {
        const auto q = quips(k);
        return std::vector<std::string>(q.begin(), q.end());
    };
    // Twelve hours past noon is midnight in Seoul. Rain at night by the clock and snow at night by
    // the preview both give way to the night lines, while thunder keeps its own either way.
    const Case cases[] = {
        {WeatherKind::rain, false, weathertest::seoulNoon, quipsOf(WeatherKind::rain)},
        {WeatherKind::rain, false, weathertest::seoulNoon + 12 * 3600, night},
        {WeatherKind::thunder, false, weathertest::seoulNoon + 12 * 3600, quipsOf(WeatherKind::thunder)},
        {WeatherKind::snow, true, weathertest::seoulNoon, night},
        {WeatherKind::thunder, true, weathertest::seoulNoon, quipsOf(WeatherKind::thunder)},
    };
    for (const Case& c : cases) {
        for (std::size_t pick : {0, 1}) {
            weathertest::WindowHarness h;
            h.queue.clock().setNow(c.now);
            h.pickIndex = pick;
            h.service.setPreview(c.preview);
            h.service.setPreviewNight(c.nightPreview);
            h.make();
            speakingClicks(h, {0, 0.1, 0.2});
            ASSERT_EQ(h.said.size(), 1u);
            EXPECT_EQ(h.said[0], c.lines[pick]) << rawValue(*c.preview) << " night preview " << c.nightPreview;
        }
    }
}

TEST(WindowClicks, HeartsEndAboutASecondAfterTheLastClick) {
    weathertest::WindowHarness h;
    WeatherWindow& window = h.make();
    const double start = h.queue.clock().now();
    window.clicked();
    EXPECT_EQ(window.heartsAt(), start);
    h.queue.advance(0.5s);
    window.clicked();
    h.queue.advance(0.8s);  // 1.3 s: the first click's check finds the second click 0.8 s old
    EXPECT_EQ(window.heartsAt(), start + 0.5);
    // Now 1.79 s after the first click but 1.29 s after the second, just short of the end.
    h.queue.advance(0.49s);
    EXPECT_TRUE(window.heartsAt().has_value());
    h.queue.advance(0.02s);  // 1.3 s after the second click
    EXPECT_FALSE(window.heartsAt().has_value());
}

TEST(WindowClicks, TheBubblePointsAtThePanelsTopCentreWhileItShows) {
    weathertest::WindowHarness h;
    weathertest::FakePanel panel;
    WeatherWindow& window = h.make();
    window.setPanel(&panel);
    speakingClicks(h, {0, 0, 0});
    ASSERT_TRUE(h.anchor);
    // The panel's frame gives (100 + 160 / 2, 200 + 186), with y counting up.
    EXPECT_EQ(h.anchor(), (desktop::Point{180, 386}));
    panel.at.x = 0;  // asked again each time
    EXPECT_EQ(h.anchor(), (desktop::Point{80, 386}));
    panel.onScreen = false;
    EXPECT_EQ(h.anchor(), std::nullopt);
    panel.onScreen = true;
    window.setPanel(nullptr);
    EXPECT_EQ(h.anchor(), std::nullopt);
    // The anchor outlives the window it came from and must then answer with nothing instead of
    // reaching into it.
    h.window.reset();
    EXPECT_EQ(h.anchor(), std::nullopt);
}

TEST(WindowPress, AReleaseWherePressedIsAClickAndAMoveIsADrag) {
    struct Case {
        const char* what;
        std::vector<desktop::Point> moves;
        std::optional<desktop::Point> lastOrigin;  // where the panel was last sent
        WeatherPress::Outcome outcome;
    };
    // From (500, 300), two points sideways is still a jiggle and three starts a drag. The panel
    // moves by the pointer's whole way: (30, -20) added to (100, 200) gives (130, 180). In the
    // last case the panel did move, but it ends where it began, so the release is a click.
    const Case cases[] = {
        {"no move", {}, std::nullopt, WeatherPress::Outcome::click},
        {"a jiggle under the drag distance", {{502, 301}, {498, 299}}, std::nullopt, WeatherPress::Outcome::click},
        {"a drag", {{503, 300}, {530, 280}}, desktop::Point{130, 180}, WeatherPress::Outcome::moved},
        {"a drag back to the start", {{530, 300}, {500, 300}}, desktop::Point{100, 200}, WeatherPress::Outcome::click},
    };
    for (const Case& c : cases) {
        WeatherPress press;
        desktop::Point origin{100, 200};
        std::optional<desktop::Point> sent;
        press.down({500, 300}, origin);
        for (const desktop::Point& p : c.moves)
            if (auto to = press.drag(p)) sent = origin = *to;
        EXPECT_EQ(sent, c.lastOrigin) << c.what;
        EXPECT_EQ(press.up(origin), c.outcome) << c.what;
        EXPECT_FALSE(press.pressed());
    }
    WeatherPress idle;
    EXPECT_EQ(idle.drag({1, 1}), std::nullopt);
    EXPECT_EQ(idle.up({0, 0}), WeatherPress::Outcome::none);
}
