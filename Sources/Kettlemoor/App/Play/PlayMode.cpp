/*
 * Runs a game from borrowing the character to handing it back. start() takes the loan, builds the
 * players, the pieces that draw them and the key strip, then starts a timer; tick() moves the
 * bodies, draws them and picks the next interval; end() takes it all down and emits ended.
 * players_ and pieces_ run in parallel, so an index must mean the same player in both. The sprite
 * functions at the end need no running game.
 */
#include "Kettlemoor/App/Play/PlayMode.hpp"

#include <algorithm>
#include <cmath>

#include "Kettlemoor/App/BuddyFrames/BuddyCut.hpp"
#include "Kettlemoor/App/Kit/DesktopFriendSprites.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/App/Play/P2Character.hpp"
#include "Kettlemoor/App/Play/PlayKeyPanel.hpp"
#include "Kettlemoor/App/Play/PlayerPiece.hpp"
#include "Kettlemoor/Services/Commands/SocialQA.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"

namespace kettlemoor {
namespace {

constexpr unsigned tintAlpha = 102;  // 0.4 of 255

viewkit::Appearance viewAppearance(Appearance appearance) {
    return appearance == Appearance::dark ? viewkit::Appearance::dark : viewkit::Appearance::light;
}

// Source-atop in premultiplied bytes: the tint lands in proportion to each pixel's own alpha, and
// the alpha itself stays, so clear pixels stay clear.
void tintAtop(tessel::RGBAImage& image, const QColor& tint) {
    const unsigned rgb[3] = {static_cast<unsigned>(tint.red()), static_cast<unsigned>(tint.green()),
                             static_cast<unsigned>(tint.blue())};
    const unsigned strength = tintAlpha * static_cast<unsigned>(tint.alpha()) / 255;
    auto& bytes = image.bytes;
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
        const unsigned alpha = bytes[i + 3];
        if (alpha == 0) continue;
        for (std::size_t c = 0; c < 3; ++c) {
            // For an opaque pixel of 100 under a tint of 200 at strength 102, the sum divided by
            // 255 * 255 is 0.4 * 200 + 0.6 * 100 = 140. The added half divisor rounds to the
            // nearest value, and the largest sum, about 255 cubed, fits in 32 bits.
            const unsigned source = rgb[c] * strength * alpha;  // tint premultiplied, times the pixel's alpha
            const unsigned kept = bytes[i + c] * (255 - strength) * 255;
            bytes[i + c] = static_cast<std::uint8_t>((source + kept + 255 * 255 / 2) / (255 * 255));
        }
    }
}

void playLog(const std::string& line) {
    if (HotspotPanel::qaLog) HotspotPanel::qaLog(line);
}

// The second player starts this far beside the first.
constexpr double kP2Apart = 90;

}  // namespace

PlayMode::PlayMode(std::shared_ptr<platform::SettingsStore> store, const AppSettings& settings,
                   const CustomCharacterStore& customs, PlayDesk desk)
    : store_(std::move(store)), settings_(settings), customs_(customs), desk_(std::move(desk)) {}

PlayMode::~PlayMode() {
    // The timer and the subscriptions call back into this object, so they go before the members
    // those calls use.
    timer_.cancel();
    endings_.clear();
}

PlayMode& PlayMode::shared() {
    // Not deleted, so the destructor does not run for this one at program exit.
    static PlayMode* mode =
        new PlayMode(AppDefaults::store(), AppSettings::shared(), CustomCharacterStore::shared(), PlayDesk::system());
    return *mode;
}

void PlayMode::start(const Source& source) { start(source, std::nullopt); }

void PlayMode::start(const Source& source, std::optional<int> count) {
    if (playing_ || !desk_.queue || !desk_.screens || !desk_.lend) return;
    const desktop::ScreenSpace space = desk_.screens();
    if (space.screens().empty()) return;
    if (desk_.stopClickGames) desk_.stopClickGames();
    // Must be read before the strip opens and takes the keyboard itself; end(true) brings this
    // window back.
    front_ = desk_.frontWindow ? desk_.frontWindow() : std::nullopt;

    const PlayDesk::Lent lent = desk_.lend(source.cloneID);
    const double size = desk_.pixelSize ? desk_.pixelSize() : 2;
    Look look = desk_.look ? desk_.look(lent.character, size) : Look();
    desktop::Point feet = lent.stood ? desktop::Point{lent.stood->midX(), lent.stood->minY()}
                                     : space.screens().front().visibleFrame.origin();
    // Feet that lie on no screen fall back to the first one.
    field_ = space.screenContaining(feet).value_or(space.screens().front()).visibleFrame;
    if (!lent.stood) feet = {field_.midX(), field_.minY()};
    // Capped at half the field so that the bounds of the next clamp cannot cross: a look 500 wide
    // in a field 400 wide gives 200, and both bounds meet in the middle.
    const double half = std::min(look.size.width / 2, field_.width / 2);
    feet.x = std::clamp(feet.x, field_.minX() + half, field_.maxX() - half);
    feet.y = std::clamp(feet.y, field_.minY(), field_.maxY() - look.size.height);

    source_ = source;
    playing_ = true;
    remote_ = 0;
    Player one;
    one.body.x = feet.x;
    one.body.y = feet.y;
    // Taken before the look is moved into the piece below.
    one.size = look.size;
    players_ = {one};
    pieces_.clear();
    pieces_.push_back(std::make_unique<PlayerPiece>(*desk_.queue, std::move(look), std::nullopt));
    // A count from the caller wins over the stored setting. Anything from 2 up gives two players.
    const int wanted = count.value_or(store_->boolean(twoPlayerKey).value_or(false) ? 2 : 1);
    keys_ = PlayKeys(wanted >= 2);
    if (wanted >= 2) addSecondPlayer(field_);

    const double now = desk_.queue->clock().uptime();
    // The first step needs platforms to stand on, so they are read before it.
    readPlatforms(now);
    panel_ = std::make_unique<PlayKeyPanel>(PlayKeyPanel::Hooks{
        [this](int key, bool repeat) {
            const bool used = keys_.press(key, desk_.queue->clock().uptime(), repeat);
            if (keys_.escaped()) {
                // Posted, because end() takes down the strip whose key handler is still running
                // here.
                desk_.queue->post([this] { end(true); });
            } else if (used) {
                // Resting players tick four times a second; a game key brings the full rate back
                // at once instead of waiting for the next slow tick.
                schedule(tickInterval);
            }
            return used;
        },
        [this](int key) { keys_.release(key); },
        // Focus leaving ends play like the events listen() subscribes to, and so not during
        // the scripted social test run, whose two copies may share one desktop.
        [this] {
            if (!SocialQA::active) desk_.queue->post([this] { end(false); });
        },
    }, *desk_.queue);
    panel_->open(field_, space);
    listen();
    lastTick_ = now;
    // Zero matches no real interval, so schedule() sets a new timer for this game.
    interval_ = 0;
    schedule(tickInterval);
    playLog("play started " + std::to_string(players_.size()));
    tick();
}

void PlayMode::addSecondPlayer(const desktop::Rect& field) {
    const P2Look p2 = p2Look(source_);
    Look look = p2.cache ? Look(BuddyCut::from(*p2.cache)) : Look();
    Player two;
    two.body = players_.front().body;
    const double half = look.size.width / 2;
    // Starts beside the first player but inside the field: in a field from 0 to 1000 with a look
    // 40 wide, a first player at 950 gives 1040, held to 980.
    two.body.x = std::clamp(two.body.x + kP2Apart, field.minX() + half, field.maxX() - half);
    two.size = look.size;
    players_.push_back(two);
    pieces_.push_back(std::make_unique<PlayerPiece>(*desk_.queue, std::move(look), p2.tint));
}

void PlayMode::end(bool restoreFocus) {
    if (!playing_) return;
    // Cleared first, so an end() that was posted twice, or one reached while this one runs,
    // returns at the check above.
    playing_ = false;
    busy_ = false;
    timer_.cancel();
    interval_ = 0;
    endings_.clear();
    // Read before the players are cleared. The first player's feet are the ones handed back, since
    // only that character was borrowed.
    const desktop::Point feet{players_.front().body.x, players_.front().body.y};
    for (auto& piece : pieces_) piece->hide();
    pieces_.clear();
    players_.clear();
    keys_.clear();
    if (panel_) {
        panel_->hide();
        // deleteLater() leaves the deletion to the event loop, so an event the strip is still
        // handling can finish.
        panel_.release()->deleteLater();
    }
    if (desk_.giveBack) desk_.giveBack(source_.cloneID, feet);
    if (restoreFocus && front_ && desk_.activate) desk_.activate(*front_);
    front_.reset();
    playLog(std::string("play ended") + (restoreFocus ? " focus back" : ""));
    // Comes last, when the game's state is already reset, so a listener may start a new game from
    // here.
    ended.emit();
}

void PlayMode::redressP2() {
    if (!playing_ || players_.size() < 2 || pieces_.size() < 2) return;
    const P2Look p2 = p2Look(source_);
    Look look = p2.cache ? Look(BuddyCut::from(*p2.cache)) : Look();
    // The step and the player's frame use this size, so it must change together with the piece's
    // look.
    players_[1].size = look.size;
    pieces_[1]->dress(std::move(look), p2.tint);
    interval_ = 0;
    schedule(tickInterval);
}

void PlayMode::chooseP2(const std::string& id) {
    store_->set(p2CharacterKey, id);
    redressP2();
}

std::optional<desktop::Rect> PlayMode::player(std::size_t index) const {
    if (index >= players_.size()) return std::nullopt;
    const Player& p = players_[index];
    return desktop::Rect{p.body.x - p.size.width / 2, p.body.y, p.size.width, p.size.height};
}

void PlayMode::schedule(double interval) {
    // tick() calls this after each step; without the check the timer would be set anew every time.
    if (!desk_.queue || (interval == interval_ && timer_.pending())) return;
    interval_ = interval;
    timer_ = desk_.queue->every(interval, interval / 5, [this] { tick(); });
}

void PlayMode::listen() {
    endings_.clear();
    if (SocialQA::active) return;
    for (platform::Signal<>* signal : desk_.endSignals) {
        // These endings do not bring the front window back, as the user has not asked to leave the
        // game.
        if (signal) endings_.push_back(signal->connect([this] { end(false); }));
    }
}

void PlayMode::place(std::size_t index, const PlayBody& body) {
    // Player 0 is the one on the keys here and cannot be placed from outside, which also leaves 0
    // free to mean none in remote_.
    if (!playing_ || index == 0) return;
    while (players_.size() <= index) addSecondPlayer(field_);
    players_[index].body = body;
    // Keeps the lowest index placed: after 3 and then 2 it is 2, and tick() runs no physics for
    // players from 2 up.
    if (!remote_ || index < remote_) remote_ = index;
}

void PlayMode::readPlatforms(double now) {
    const auto windows = desk_.windows ? desk_.windows() : std::vector<desktop::ListedWindow>{};
    platforms_ = PlayPhysics::platforms(windows, desk_.me, field_, desk_.rug ? desk_.rug() : std::nullopt);
    platformsAt_ = now;
}

bool PlayMode::movesOn() const {
    return desk_.movesOpen && desk_.movesOpen() && store_->boolean(movesKey).value_or(true);
}

void PlayMode::logMoves(std::size_t index, const PlayBody& before, const PlayBody& after) const {
    if (!HotspotPanel::qaLog) return;
    const auto say = [&](const char* what) {
        const desktop::Point at = desk_.screens().toDesktop(desktop::Point{after.x, after.y});
        playLog(std::string("play ") + what + " " + std::to_string(index) + " " + std::to_string(std::lround(at.x)) +
                " " + std::to_string(std::lround(at.y)));
    };
    if (after.onGround && !before.onGround) say("landed");
    if (after.flying != before.flying) say(after.flying ? "flying" : "flight over");
    // The rise has turned into a fall. A landing or a flight also stops the rise but is logged as
    // itself.
    if (before.vy > 0 && after.vy <= 0 && !after.onGround && !after.flying) say("peak");
    // Judged by speed in either direction, not by the keys, so it logs what the body did.
    const bool dashing = std::abs(after.vx) >= PlayPhysics::dashSpeed;
    if (dashing != (std::abs(before.vx) >= PlayPhysics::dashSpeed)) say(dashing ? "dash" : "dash over");
}

void PlayMode::tick() {
    if (!playing_) return;
    const double now = desk_.queue->clock().uptime();
    // A late tick moves the bodies by at most 0.05 s: after a stall of 0.4 s they go on from where
    // they were instead of leaping. A clock step backwards counts as 0.
    const double dt = std::clamp(now - lastTick_, 0.0, 0.05);
    lastTick_ = now;
    if (now - platformsAt_ >= platformInterval) readPlatforms(now);
    // Must be asked before the loop, because take() uses up the waiting jump and busy() would no
    // longer see it.
    bool resting = !keys_.busy() && !busy_;
    const bool still = desk_.reduceMotion && desk_.reduceMotion();
    const bool moves = movesOn();
    for (std::size_t i = 0; i < players_.size(); ++i) {
        PlayBody& body = players_[i].body;
        if (remote_ && i >= remote_) {
            // place() changes this body between ticks, so the full rate is kept to draw it
            // smoothly.
            resting = false;
        } else {
            const PlayBody before = body;
            PlayPhysics::step(body, keys_.take(i), platforms_, field_, players_[i].size, dt, moves);
            logMoves(i, before, body);
            if (!body.onGround || body.vx != 0) resting = false;
        }
        pieces_[i]->draw(body, now, still);
    }
    ticked.emit(now);
    // A listener of ticked may have ended play, and then no new timer may start.
    if (playing_) schedule(resting ? restInterval : tickInterval);
}

P2Look PlayMode::p2Look(const Source& source) const {
    return p2Look(source, pixelSize(MotionStore::shared().buddySize.get()));
}

// Desktop clones are not in the program yet, so every source plays the user's own character.
P2Look PlayMode::p2Look(const Source&, double pixelSize) const {
    const SpriteLook player1(settings_);
    const SpriteLook player2 = P2Character::look(store_->string(p2CharacterKey).value_or(""), player1, settings_, customs_);
    // Compares the looks, not the stored id, so any choice that comes out as the first player's
    // look gets the tint.
    if (player2 == player1) {
        return {std::make_shared<const DogSpriteCache>(DesktopFriendSprites::cache(std::nullopt, pixelSize, settings_)),
                p2Tint};
    }
    return {std::make_shared<const DogSpriteCache>(player2, pixelSize), std::nullopt};
}

SpriteImagePtr PlayMode::tinted(const SpriteImagePtr& frame, viewkit::Color tint) {
    return SpriteImage::drawn(frame->width(), frame->height(),
                              [frame, tint](int width, int height, Appearance appearance, Interpolation) {
                                  // The frame pointer and tint are captured by value, so drawing
                                  // does not depend on the caller's references.
                                  auto image = frame->render(width, height, appearance, Interpolation::none);
                                  // The colour is resolved at each drawing, so it follows the
                                  // light or dark appearance asked for.
                                  tintAtop(image, tint.resolve(viewAppearance(appearance)));
                                  return image;
                              });
}

}  // namespace kettlemoor
