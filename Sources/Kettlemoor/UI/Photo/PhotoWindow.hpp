#pragma once

#include <string>

#include <QSize>
#include <QSizeF>

// The windows that show one photo at full size; each call opens a new one, which deletes itself
// when closed.
namespace kettlemoor::PhotoWindow {

// Opens the JPEG under the title; nothing opens when it does not decode. Main thread.
void open(const std::string& jpeg, const std::string& title);

// The window's content size: the picture fitted into 80 % of the visible screen area without
// enlarging, or 80 % of that area for an empty picture.
QSize contentSize(QSize picture, QSizeF visible);

}  // namespace kettlemoor::PhotoWindow
