#pragma once

#include <QString>

class QFileDialog;

namespace kettlemoor::PictureFileDialog {

// One filter under `label` with the file name patterns of every format the image reader takes,
// each once: "label (*.bmp *.gif *.jpeg …)".
QString filter(const QString& label);
// The user's Pictures folder as the desktop names it (XDG), or the home folder while there is
// no such folder.
QString startFolder();
// Opens `dialog` in startFolder() and lists the pictures of filter().
void prepare(QFileDialog& dialog);

}  // namespace kettlemoor::PictureFileDialog
