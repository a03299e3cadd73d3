#pragma once

#include <functional>

class QWidget;

namespace kettlemoor::RemovalDialog {

// Asks whether to remove a friend: "삭제" removes, the dialog's cancel (also Escape) keeps the
// friend. Window-modal over parent when one is given; answered is called once with the choice.
void open(QWidget* parent, std::function<void(bool remove)> answered);

}  // namespace kettlemoor::RemovalDialog
