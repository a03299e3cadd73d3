#pragma once

#include <map>
#include <memory>

#include <QImage>

#include "Kettlemoor/App/ClickGames/BallPlay.hpp"
#include "Kettlemoor/App/ClickGames/ClickGame.hpp"
#include "Kettlemoor/App/ClickGames/GameDesk.hpp"
#include "Kettlemoor/App/ClickGames/GamePiece.hpp"
#include "Kettlemoor/App/ClickGames/Look.hpp"
#include "Platform/Cancellable.hpp"

namespace kettlemoor {

// The ball game: the cursor buddy becomes a runner on the desktop with a ball at its feet. The
// user throws the ball by dragging it or tosses it with a click; the runner fetches it and brings
// it back to the pointer. A ball resting on the rug is a goal. A minute without touching the ball
// ends the game. The tick runs at 60 Hz only while something moves.
class BallGame final : public ClickGame {
public:
    explicit BallGame(const GameDesk& desk);
    ~BallGame() override;

    void start() override;
    void stop() override;

    // The ball panel's mouse events.
    void mouse(const HotspotPanel::MouseEvent& event);
    void throwBall(desktop::Vector velocity);
    // Starts the tick when it is not running.
    void wake();
    void tick();

    const BallPlay& play() const { return play_; }
    const Look& look() const { return look_; }
    GamePiece& runner() { return *runner_; }
    GamePiece* ball() { return ball_.get(); }
    bool ticking() const { return timer_.pending(); }

    // The ball's picture: a white ball with a pink band and a dark rim, 64 points square.
    static const QImage& art();

    static constexpr double tickInterval = 1.0 / 60;
    static constexpr double tickTolerance = 0.003;
    static constexpr double idleSeconds = 60;

private:
    GamePiece& ballPiece();
    // Draws the runner and the ball where the play has them.
    void layout();
    void goal();
    void armIdle();
    const QImage& picture(const SpriteImagePtr& frame);

    GameDesk desk_;
    Look look_;
    BallPlay play_;
    bool still_;
    std::unique_ptr<GamePiece> runner_;
    std::unique_ptr<GamePiece> ball_;
    platform::Cancellable timer_;
    platform::Cancellable idle_;
    double lastTick_ = 0;
    std::map<const SpriteImage*, QImage> pictures_;  // the look's frames at the panel's scale
};

}  // namespace kettlemoor
