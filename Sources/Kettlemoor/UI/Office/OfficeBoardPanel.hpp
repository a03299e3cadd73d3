#pragma once

class QWidget;

namespace kettlemoor {


// The floating panel "가상 오피스" that holds the office board; made once, then brought forward.
namespace OfficeBoardPanel {

void show();
// The panel once it was made.
QWidget* window();

}  // namespace OfficeBoardPanel

}  // namespace kettlemoor
