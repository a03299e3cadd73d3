#pragma once

#include <QPainter>

#include "Kettlemoor/App/Breath/BreathScene.hpp"

namespace kettlemoor::BreathArt {

// Paints the scene into a w x h point area at the painter's origin (top left, y down) with
// vector shapes only. Every motion follows from t (seconds); the same t and size always give the
// same picture, and t = 0 is the still picture.
void draw(QPainter& painter, double w, double h, BreathScene scene, double t);

// The repeatable pseudo-random number in 0 ... 1 that places the scenes' fixed parts.
double hash(double k, double c);

}  // namespace kettlemoor::BreathArt
