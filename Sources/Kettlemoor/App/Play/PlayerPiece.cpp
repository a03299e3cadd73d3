/*
 * Shows a body as a sprite: draw() picks a gait and frame number from its speed and footing, has
 * picture() turn the frame into a bitmap, and places the sprite window and the fuel bar by the
 * body's feet. Bitmaps are cached per frame until dress() changes the look or tint and empties
 * both caches.
 */
#include "Kettlemoor/App/Play/PlayerPiece.hpp"

#include <cmath>

#include "Kettlemoor/App/Play/PlayMode.hpp"
#include "Kettlemoor/UI/Components/SpriteView.hpp"

namespace kettlemoor {
namespace {

// A crouching body is drawn this much lower.
constexpr double kCrouch = 0.7;
// Frames a second of the walk and the run.
constexpr double kWalkRate = 8;
constexpr double kRunRate = 14;

}  // namespace

PlayerPiece::PlayerPiece(platform::MainQueue& queue, Look look, std::optional<viewkit::Color> tint)
    : piece_(queue), fuel_(queue), look_(std::move(look)), tint_(tint) {}

void PlayerPiece::dress(Look look, std::optional<viewkit::Color> tint) {
    look_ = std::move(look);
    tint_ = tint;
    pictures_.clear();
    tinted_.clear();
}

// The key is the untinted frame, even when the bitmap is tinted, so a cache kept across a change
// of tint would show the old colour. The returned reference stays valid as the map grows, until
// dress() clears it.
const QImage& PlayerPiece::picture(const SpriteImagePtr& frame) {
    auto found = pictures_.find(frame.get());
    if (found != pictures_.end()) return found->second;
    SpriteImagePtr drawn = frame;
    if (tint_) drawn = tinted_.emplace(frame.get(), PlayMode::tinted(frame, *tint_)).first->second;
    return pictures_.emplace(frame.get(), SpriteView::bitmap(*drawn, piece_.backingScale(), Appearance::light,
                                                             look_.smooth))
        .first->second;
}

void PlayerPiece::draw(const PlayBody& body, double now, bool still) {
    const bool moving = std::abs(body.vx) > 0;
    // 200 lies between walkSpeed (190) and runSpeed (360). A look without run frames keeps the
    // walk at any speed.
    const bool running = moving && std::abs(body.vx) > 200 && look_.has(BuddyGait::run);
    const BuddyGait gait = !body.onGround ? BuddyGait::run : running ? BuddyGait::run : moving ? BuddyGait::walk
                                                                                              : BuddyGait::stand;
    // The count grows with the clock: at 2.5 s a walk asks for frame 20 and a run for frame 35.
    const int n = still || (!moving && body.onGround) ? 0 : static_cast<int>(now * (running ? kRunRate : kWalkRate));
    const desktop::Size size = look_.size;
    piece_.setFrame({body.x - size.width / 2, body.y, size.width, size.height});
    PieceArt art;
    if (auto frame = look_.pose(gait, n)) art.image = picture(frame);
    art.size = {size.width, body.crouching ? size.height * kCrouch : size.height};
    art.smooth = look_.smooth;
    art.mirrored = body.facingLeft;
    art.position = {size.width / 2, 0};
    piece_.setArt(std::move(art));
    piece_.show();
    fuel_.show(body.fuel, PlayBody::fullFuel, {body.x, body.y + size.height});
}

}  // namespace kettlemoor
