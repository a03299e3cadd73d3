#pragma once

class QWidget;

namespace kettlemoor {

class NearbySettings;

// The standalone window of the nearby-friends page, "근처 친구": made once and kept, so a closed
// window comes back with the page's state as it was left.
namespace NearbyWindow {

// Opens the window, or brings the open one forward and activates it.
void open();

// The window and its page, once the window was opened.
QWidget* window();
NearbySettings* page();

}  // namespace NearbyWindow
}  // namespace kettlemoor
