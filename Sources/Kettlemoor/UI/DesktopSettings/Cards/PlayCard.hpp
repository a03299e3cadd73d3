#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/App/ClickGames/ClickGames.hpp"
#include "Kettlemoor/App/Play/P2Character.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/CardKit.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class PlayMode;
class StarGame;

// The play card: play mode, two players and the second player's character, the star game with
// the best solo score, the three click games and the lunch lever. It keeps no state; the page's
// keys "play.twoPlayer", "play.p2Character" and "play.bestStars" are read afresh on every build.
class PlayCard {
public:
    struct Services {
        std::shared_ptr<platform::SettingsStore> defaults;
        P2Character& p2;
        PlayMode& play;
        StarGame& stars;
        ClickGames& games;
        // Opens the lunch lever; none while the program has no lever panel (the button then says
        // so).
        std::function<void()> showLunch;
    };

    static constexpr const char* bestStarsKey = "play.bestStars";
    static constexpr const char* lunchNudgeKey = "lunch.nudge";

    PlayCard(CardKit& kit, Services services);

    viewkit::View body();

    // The id the picker and the thumbnail show: the stored id when a choice has exactly that id,
    // else the empty id (the first player's character).
    static std::string shownP2(const std::vector<P2Choice>& choices, const std::string& stored);
    // A click game's button: "그만하기" while its own game runs, else the game's title.
    static std::string clickLabel(ClickGames::Kind kind, std::optional<ClickGames::Kind> playing);
    // "최고 기록 n개", shown only for a best above 0.
    static std::optional<std::string> bestScore(std::int64_t best);

    void pickP2(const std::string& id);
    void pressClickGame(ClickGames::Kind kind);

private:
    viewkit::View headLine() const;
    viewkit::View p2Row();
    viewkit::View starRow() const;
    viewkit::View clickRow();
    viewkit::View lunchRow() const;
    viewkit::View smallText(const std::string& text) const;

    CardKit& kit_;
    Services services_;
};

}  // namespace kettlemoor
