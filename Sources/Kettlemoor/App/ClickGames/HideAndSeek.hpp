#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Desktop/Windows/WindowList.hpp"
#include "Kettlemoor/App/ClickGames/ClickGame.hpp"
#include "Kettlemoor/App/ClickGames/GameDesk.hpp"
#include "Kettlemoor/App/ClickGames/GamePiece.hpp"
#include "Kettlemoor/App/ClickGames/HideAndSeekRules.hpp"
#include "Kettlemoor/App/ClickGames/Look.hpp"
#include "Platform/Cancellable.hpp"

namespace kettlemoor {

// Hide and seek: the cursor buddy hides behind the top edge of another program's window or at
// the bottom of the screen, only the top of its head peeking out. Each find is timed; after the
// third the game sums up and ends. A hint comes after 15 s; after 90 s without a find the
// character gives up.
class HideAndSeek final : public ClickGame {
public:
    // The windows on screen front to back, and this program's process, whose windows are no
    // hiding places.
    using WindowSource = std::function<std::vector<desktop::ListedWindow>()>;

    HideAndSeek(const GameDesk& desk, WindowSource windows, std::int32_t me);
    ~HideAndSeek() override;
    // The program's game over the real window list.
    static std::unique_ptr<ClickGame> make(const GameDesk& desk);

    void start() override;
    void stop() override;

    // Hides the character on a new spot; ends the game when there is no screen or no place.
    void hide();
    // Says where to look and wriggles the peeking head.
    void hint();
    void mouse(const HotspotPanel::MouseEvent& event);

    const HideRounds& rounds() const { return rounds_; }
    const std::optional<HideSpot>& spot() const { return spot_; }
    bool hidden() const { return hidden_; }
    const Look& look() const { return look_; }
    GamePiece& piece();

    static constexpr double hintAfter = 15;
    static constexpr double giveUpAfter = 90;
    static constexpr double hideAgainAfter = 2;
    static constexpr double endAfter = 2.5;

private:
    bool still() const { return desk_.reduceMotion && desk_.reduceMotion(); }
    // How much of the hidden character shows above its edge: the top 0.4, the head.
    double peek() const;
    void wriggle();

    GameDesk desk_;
    WindowSource windows_;
    std::int32_t me_;
    Look look_;
    std::unique_ptr<GamePiece> piece_;
    HideRounds rounds_;
    std::optional<HideSpot> spot_;
    bool hidden_ = false;
    bool announced_ = false;  // the game's first line was said
    std::vector<platform::Cancellable> timers_;
    std::vector<platform::Cancellable> wriggle_;
};

}  // namespace kettlemoor
