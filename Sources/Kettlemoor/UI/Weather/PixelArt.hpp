#pragma once

#include <string>
#include <vector>

#include <QImage>

namespace kettlemoor {

// Outlined pixel art from text rows in the pet-room palette, one image pixel per art pixel.
QImage pixelArt(const std::vector<std::string>& rows);

}  // namespace kettlemoor
