/*
 * Draws today's fortune bubble to PNG files, one for each pairing of draw 0 or 1 with the light or
 * dark appearance. The day and the season colour are read once up front, so the four pictures
 * agree even if midnight passes during the run.
 */
#include <string>
#include <string_view>

#include "Kettlemoor/App/Fortune/FortuneMenu.hpp"
#include "Kettlemoor/Updates/Seasons/SeasonCenter.hpp"
#include "Kettlemoor/Models/WorkHours.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/Bubbles/SpeechBubbleView.hpp"
#include "Platform/Clock.hpp"

namespace kettlemoor::Fortune {

void renderQA(const std::filesystem::path& folder) {
    const std::string day = WorkHours::day(platform::SystemClock::shared().now());
    const auto seasonBubble = SeasonCenter::shared().bubbleHex();
    const std::pair<std::string_view, std::string_view> appearances[] = {
        {DashboardSnapshot::aqua, "light"}, {DashboardSnapshot::darkAqua, "dark"}};
    for (const int draw : {0, 1}) {
        // A fresh bubble per draw, so nothing set for draw 0 carries over to draw 1.
        SpeechBubbleView bubble;
        const FortuneReading shown = reading(day, draw);
        bubble.text = line(shown);
        bubble.fortune = shown;
        bubble.tailDown = true;
        // Without a season colour the bubble keeps its default tint.
        if (seasonBubble) bubble.tint = viewkit::Color::hex(*seasonBubble);
        for (const auto& [appearance, name] : appearances) {
            DashboardSnapshot::snapshot(bubble.body(), appearance,
                                        folder / ("fortune-" + std::to_string(draw) + "-" + std::string(name) + ".png"));
        }
    }
}

}  // namespace kettlemoor::Fortune
