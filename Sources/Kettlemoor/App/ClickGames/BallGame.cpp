// App/ClickGames holds the click games.
#include "Kettlemoor/App/ClickGames/BallGame.hpp"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>

#include "Kettlemoor/UI/Components/SpriteView.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

// look_ must be built before play_, because the runner's size and the ball's diameter come from
// look_.size. The reduced motion setting is read once here, so a change to it takes effect with
// the next game. The runner's piece gets no mouse handler, so only the ball reacts to presses.
BallGame::BallGame(const GameDesk& desk)
    : desk_(desk),
      look_(desk.look(std::nullopt, desk.buddyPixelSize())),
      play_(look_.size),
      still_(desk.reduceMotion()),
      runner_(std::make_unique<GamePiece>(*desk.queue)) {}

BallGame::~BallGame() = default;

// Drawn on first use and kept for the life of the program. The canvas is 128 pixels square for a
// picture of 64 points, so it stays sharp on dense screens.
const QImage& BallGame::art() {
    static const QImage image = [] {
        constexpr int scale = 2;
        QImage picture(64 * scale, 64 * scale, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        const QRectF circle(3, 3, 58, 58);
        QPainterPath round;
        round.addEllipse(circle);
        p.fillPath(round, Qt::white);
        p.save();
        p.setClipPath(round);
        // Half the band's height: 0.18 * 58 = 10.44, so the band is 20.88 points tall around the
        // middle. The clip path cuts its ends to the circle.
        const double band = 0.18 * circle.height();
        p.fillRect(QRectF(circle.left(), circle.center().y() - band, circle.width(), 2 * band),
                   QColor::fromRgbF(1.0f, 0.49f, 0.62f, 1.0f));
        p.restore();
        p.setPen(QPen(QColor::fromRgbF(0.25f, 0.25f, 0.25f, 1.0f), 4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(circle);
        p.end();
        // Set only after painting. A painter opened on an image that already has this ratio would
        // scale by it too, on top of p.scale().
        picture.setDevicePixelRatio(scale);
        return picture;
    }();
    return image;
}

GamePiece& BallGame::ballPiece() {
    if (!ball_) {
        ball_ = std::make_unique<GamePiece>(*desk_.queue, [this](const HotspotPanel::MouseEvent& e) { mouse(e); });
    }
    return *ball_;
}

// The order matters: place() sets the positions that layout() reads, and layout() copies the
// ball's present art and changes only its position, so the image and size have to be there first.
void BallGame::start() {
    play_.place(desk_.lendBuddy(), desk_.pointer());
    const double d = play_.diameter;
    PieceArt ballArt;
    ballArt.image = art();
    ballArt.size = {d, d};
    ballArt.anchor = {0.5, 0.5};
    ballArt.smooth = true;
    ballPiece().setArt(std::move(ballArt));
    layout();
    desk_.say(desk_.rugFootprint() ? tessel::L("공을 끌어서 던져 주세요! 러그 위에 멈추면 골이에요")
                                   : tessel::L("공을 끌어서 던져 주세요! 제가 물어 올게요"),
              std::nullopt);
    armIdle();
}

void BallGame::stop() {
    // The timers go first, since a tick calls layout(), which would show both pieces again.
    timer_.cancel();
    idle_.cancel();
    if (ball_) ball_->hide();
    runner_->hide();
    desk_.giveBackBuddy(play_.feet);
}

void BallGame::mouse(const HotspotPanel::MouseEvent& event) {
    // A click that opens the menu ends here, so it neither grabs the ball nor restarts the idle
    // minute.
    if (menuClick(event, desk_)) return;
    using Type = HotspotPanel::MouseEvent::Type;
    const desktop::Point pointer = desk_.pointer();
    switch (event.type) {
        case Type::leftDown: play_.press(pointer, event.time); break;
        case Type::leftDragged:
            if (play_.state == BallPlay::State::held) {
                play_.drag(pointer, event.time);
                // Drawn directly, because the tick goes to sleep while the ball is held.
                layout();
            }
            break;
        case Type::leftUp:
            if (auto velocity = play_.release(pointer, event.time, desk_.random)) throwBall(*velocity);
            break;
        default: break;
    }
    armIdle();
}

void BallGame::throwBall(desktop::Vector velocity) {
    if (!play_.throwBall(velocity, desk_.screens().screens(), desk_.rugFootprint())) return;
    wake();
}

void BallGame::wake() {
    if (timer_.pending()) return;
    // Without this reset the first step after a sleep would count the whole pause as elapsed time.
    lastTick_ = desk_.uptime();
    timer_ = desk_.queue->every(tickInterval, tickTolerance, [this] { tick(); });
}

void BallGame::tick() {
    const double now = desk_.uptime();
    // After a stall of 0.4 s the play advances by only 0.05 s, so the ball makes no long jump.
    const double dt = std::clamp(now - lastTick_, 0.0, 0.05);
    lastTick_ = now;
    const BallPlay::Step step = play_.tick(now, dt, desk_.pointer());
    if (play_.state == BallPlay::State::flying && !still_ && ball_) {
        PieceArt turned = ball_->art();
        turned.rotation = -3 * play_.fling.spin;
        ball_->setArt(std::move(turned));
    }
    if (step.goal) goal();
    if (step.picked && ball_) ball_->raise();
    // The idle minute starts afresh at the drop, so the time the runner needed to bring the ball
    // back is not held against the user.
    if (step.dropped) {
        runner_->mark("♥", MarkColor::pink, {0, 0, play_.runner.width, play_.runner.height}, still_);
        armIdle();
    }
    layout();
    // Cancelled after layout(), so the last positions and the final gait are still drawn.
    if (step.sleep) timer_.cancel();
}

// Rasterises a frame the first time it is asked for and finds it by its address afterwards,
// because layout() needs a picture on every tick.
const QImage& BallGame::picture(const SpriteImagePtr& frame) {
    auto found = pictures_.find(frame.get());
    if (found == pictures_.end()) {
        found = pictures_.emplace(frame.get(), SpriteView::bitmap(*frame, runner_->backingScale(), Appearance::light,
                                                                   look_.smooth)).first;
    }
    return found->second;
}

void BallGame::layout() {
    const double now = desk_.uptime();
    const BuddyGait gait = play_.gait(now, look_.has(BuddyGait::run));

    runner_->setFrame(play_.runnerFrame());
    runner_->show();
    PieceArt body;
    // With reduced motion the frame number stays 0, so the runner moves without stepping. When the
    // look has no frame for the gait, the image stays null and paint() draws no body.
    if (auto frame = look_.pose(gait, still_ ? 0 : play_.frame)) body.image = picture(frame);
    body.size = play_.runner;
    body.smooth = look_.smooth;
    body.mirrored = play_.facingLeft;
    body.position = {play_.runnerFrame().width / 2, 0};
    runner_->setArt(std::move(body));

    GamePiece& ball = ballPiece();
    ball.setFrame(play_.ballFrame());
    ball.show();
    PieceArt ballArt = ball.art();
    ballArt.position = {play_.diameter / 2, play_.radius()};
    ball.setArt(std::move(ballArt));
}

void BallGame::goal() {
    const double d = play_.diameter;
    ballPiece().mark(tessel::L("골!"), MarkColor::orange, {0, 0, d, d}, still_);
    desk_.say(tessel::L("골인! 벌써 %lld골이에요", static_cast<long long>(play_.goals)),
              desktop::Point{play_.at.x, play_.at.y + d / 2});
    if (desk_.celebrate) desk_.celebrate(PoseCard::cheer);
}

// Assigning the new handle drops the old one, which stops the earlier countdown. The line is
// spoken before end(), because end() leads through the switchboard to this game's destruction;
// nothing of the game may be used after it.
void BallGame::armIdle() {
    idle_ = desk_.after(idleSeconds, [this] {
        desk_.say(tessel::L("공놀이 재밌었어요!"), std::nullopt);
        desk_.end();
    });
}

}  // namespace kettlemoor
