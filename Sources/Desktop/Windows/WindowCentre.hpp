#pragma once

class QScreen;
class QWidget;

namespace desktop {

// Moves a top-level window so that its frame sits in the middle of the screen's available area
// (the primary screen when none is given). Does nothing without a screen.
void centreOnScreen(QWidget& window, const QScreen* screen = nullptr);

}  // namespace desktop
