#pragma once

#include <optional>
#include <string_view>

#include <QImage>

namespace kettlemoor::Phone {

// The QR code (error correction M) of the text's UTF-8 bytes as a square picture of size × size
// points: a bitmap of twice that many pixels with a device pixel ratio of 2, black modules on
// white. None when no code can hold the text or the size is below one point.
std::optional<QImage> qr(std::string_view text, int size);

}  // namespace kettlemoor::Phone
