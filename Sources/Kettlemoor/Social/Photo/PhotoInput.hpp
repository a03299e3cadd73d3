#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <variant>

#include "Kettlemoor/Social/Photo/PreparedPhoto.hpp"

class QMimeData;

namespace platform {
class MainQueue;
}

// Getting the bytes of a picture the user offers: a chosen file, a drop, the clipboard.
namespace kettlemoor::PhotoInput {

// Picture bytes as offered, not yet checked, or why there are none.
using Offered = std::variant<std::string, PhotoFailure>;

// The file's bytes. A link the user chose is followed; what it ends at must be a regular file
// (no pipe or device is waited on) of at most the input limit, which is checked while reading.
Offered load(const std::filesystem::path& file);

// The clipboard's offer: its first local file, else the first of its PNG, JPEG and TIFF data.
Offered pasteboard(const QMimeData& clipboard);

// Whether a drop is taken: a local file (the first one only; a link, folder, FIFO or device is
// refused with the failure notImage) or picture data. Its bytes or failure reach then() later on
// the queue; a file is read off the main thread.
bool drop(const QMimeData& dropped, platform::MainQueue& queue, std::function<void(Offered)> then);

// The user's text for a failure.
std::string why(PhotoFailure failure);

}  // namespace kettlemoor::PhotoInput
