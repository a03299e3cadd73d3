#pragma once

#include <array>

#include <QImage>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/App/ClickGames/GamePiece.hpp"

namespace kettlemoor {

// The bar over a flying player's head: the seconds of flight left, in pixel-art cells, shown
// only while some of the fuel is spent.
class FuelBar {
public:
    static constexpr int cells = 12;

    explicit FuelBar(platform::MainQueue& queue) : piece_(queue) {}

    // The cells still lit for that much fuel out of a full tank: a spent tank none, any fuel left at
    // least one.
    static int lit(double fuel, double full);
    // Shows the bar centred over a head at that point (global points, y up), or hides it when the
    // tank is full.
    void show(double fuel, double full, desktop::Point head);
    void hide() { piece_.hide(); }
    bool visible() const { return piece_.visible(); }

private:
    const QImage& picture(int lit);

    GamePiece piece_;
    std::array<QImage, cells + 1> pictures_;
    int shown_ = -1;
};

}  // namespace kettlemoor
