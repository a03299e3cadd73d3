#pragma once

#include <map>
#include <memory>
#include <optional>

#include <QImage>

#include "Kettlemoor/App/ClickGames/GamePiece.hpp"
#include "Kettlemoor/App/ClickGames/Look.hpp"
#include "Kettlemoor/App/Play/FuelBar.hpp"
#include "Kettlemoor/App/Play/PlayBody.hpp"
#include "ViewKit/Color.hpp"

namespace kettlemoor {

// One player on screen: its character's frames, optionally tinted, in a window of its own that
// follows the body's feet, and the fuel bar over its head once it has flown.
class PlayerPiece {
public:
    PlayerPiece(platform::MainQueue& queue, Look look, std::optional<viewkit::Color> tint);

    desktop::Size size() const { return look_.size; }
    // Dresses the player anew, keeping where it stands.
    void dress(Look look, std::optional<viewkit::Color> tint);
    // Draws the body at time now: standing, walking, running, crouching or in the air.
    void draw(const PlayBody& body, double now, bool still);
    void hide() {
        piece_.hide();
        fuel_.hide();
    }
    const FuelBar& fuelBar() const { return fuel_; }
    desktop::Rect frame() const { return piece_.frame(); }

private:
    const QImage& picture(const SpriteImagePtr& frame);

    GamePiece piece_;
    FuelBar fuel_;
    Look look_;
    std::optional<viewkit::Color> tint_;
    std::map<const SpriteImage*, QImage> pictures_;
    std::map<const SpriteImage*, SpriteImagePtr> tinted_;
};

}  // namespace kettlemoor
