// App/SocialQA holds the scripted social test run of --qa-defaults.
#include "Kettlemoor/App/SocialQA/SocialQAChecks.hpp"

#include <cmath>
#include <memory>
#include <optional>

#include "Kettlemoor/App/GroupDraw/DrawRules.hpp"
#include "Kettlemoor/App/SocialQA/SocialQALines.hpp"

namespace kettlemoor {

SocialQAStep::Check SocialQAChecks::shownThenGone(std::function<bool()> arrived, DoodleScreen screen,
                                                  const platform::Clock& clock) {
    auto seen = std::make_shared<std::optional<double>>();
    return [arrived = std::move(arrived), screen = std::move(screen), &clock, seen]() -> std::optional<bool> {
        if (!arrived()) return std::nullopt;
        const double now = clock.uptime();
        if (!*seen) {
            if (!screen.shown()) {
                SocialQALines::say(screen.quiet && screen.quiet() ? "doodle not shown (call or recording)"
                                                                 : "doodle not shown");
                return false;
            }
            *seen = now;
        }
        if (screen.shown()) return std::nullopt;
        const double shownFor = now - **seen;
        SocialQALines::say(SocialQALines::format("doodle shown %.2fs", shownFor));
        return std::abs(shownFor - doodleSeconds) < doodleSlack;
    };
}

std::string SocialQAChecks::drawn(const DrawRecord& record) {
    const auto& share = record.share;
    const int winner = DrawRules::plan(share).winner;
    const bool inRange = winner >= 0 && static_cast<std::size_t>(winner) < share.items.size();
    return share.id + " " + (inRange ? share.items[static_cast<std::size_t>(winner)] : std::string());
}

}  // namespace kettlemoor
