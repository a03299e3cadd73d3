#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "Kettlemoor/App/ClickGames/ClickGame.hpp"
#include "Kettlemoor/App/ClickGames/GameDesk.hpp"
#include "Kettlemoor/App/ClickGames/GamePiece.hpp"
#include "Kettlemoor/App/ClickGames/Look.hpp"
#include "Kettlemoor/App/ClickGames/WhackAMoleRules.hpp"
#include "Kettlemoor/App/Meadow/MeadowStore.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/Settings/SettingsStore.hpp"

namespace kettlemoor {

// Whack-a-mole: for 30 s characters pop up from the bottom of the first screen's visible area and
// sink again; each one clicked before it sinks scores. A board at the top shows the score, the
// best and the seconds left, and a click on it ends the game. A full game that beats the best
// stores it under "games.moleBest" and cheers. The cursor buddy is left alone.
class MoleGame final : public ClickGame {
public:
    struct Mole {
        std::unique_ptr<GamePiece> piece;
        Look look;
        double x = 0;
        bool bonked = false;
    };

    // The best score is read from store now; the popping characters come from the meadow's
    // preferences at the start.
    MoleGame(const GameDesk& desk, std::shared_ptr<platform::SettingsStore> store, MeadowStore& meadow);
    ~MoleGame() override;
    // The program's game over the AppDefaults store and the shared meadow.
    static std::unique_ptr<ClickGame> make(const GameDesk& desk);

    void start() override;
    void stop() override;

    void spawn();
    void pop(const Look& look, double x, double stay);
    void mouse(const HotspotPanel::MouseEvent& event, const std::shared_ptr<Mole>& mole);
    void sink(const std::shared_ptr<Mole>& mole);
    void showScore();
    void finish();

    const MoleScore& score() const { return score_; }
    const std::vector<Look>& looks() const { return looks_; }
    const std::vector<std::shared_ptr<Mole>>& moles() const { return moles_; }
    bool over() const { return over_; }
    const desktop::Rect& floor() const { return floor_; }
    GamePiece& board();
    const std::string& boardText() const { return boardText_; }

private:
    bool still() const { return desk_.reduceMotion && desk_.reduceMotion(); }
    PieceArt picture(const Look& look, BuddyGait gait, bool mirrored, const GamePiece& piece) const;
    QImage boardPicture(double width) const;
    void removeFinishedTimers();

    GameDesk desk_;
    std::shared_ptr<platform::SettingsStore> store_;
    MeadowStore& meadow_;
    std::vector<Look> looks_;
    std::vector<std::shared_ptr<Mole>> moles_;
    MoleScore score_;
    std::unique_ptr<GamePiece> board_;
    std::string boardText_;
    double startedAt_ = 0;
    desktop::Rect floor_;
    std::vector<platform::Cancellable> timers_;
    bool over_ = false;
    // Gone with the game: a posted end that arrives later finds it expired.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace kettlemoor
