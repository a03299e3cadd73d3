#pragma once

#include <functional>
#include <memory>

class QMenuBar;
class QObject;

namespace kettlemoor {

// The program's main menu: the product item and the Edit menu, whose items act on whichever text
// editor has the focus.
namespace EditMenu {

// Where an item's action goes; by default the widget that has the keyboard focus.
using Target = std::function<QObject*()>;

std::unique_ptr<QMenuBar> make(Target target = {});

}  // namespace EditMenu
}  // namespace kettlemoor
