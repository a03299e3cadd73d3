#pragma once

#include "Kettlemoor/Social/Cards/FriendCard.hpp"

class QWidget;

namespace kettlemoor::FriendCardPanel {

// Shows a card in the floating "프로필 카드" panel, replacing the one that is open: at most one
// card panel exists. The card is drawn for the day it was opened on. Main thread only.
void show(const FriendCard& card);

// The open card panel, if any.
QWidget* panel();

}  // namespace kettlemoor::FriendCardPanel
