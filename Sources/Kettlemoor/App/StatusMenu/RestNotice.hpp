#pragma once

namespace kettlemoor {

// Where the desktop has no system tray, a pet sent to rest leaves no menu to call it back from:
// a note on screen says that starting the program again brings it back. Main thread.
namespace RestNotice {

// After the user sent the pet to rest: shows the note when there is no tray, bringing an open
// one to the front.
void afterRest();
// The pet is back: the note goes.
void dismiss();

}  // namespace RestNotice
}  // namespace kettlemoor
