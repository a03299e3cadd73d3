#pragma once

#include <filesystem>
#include <string>
#include <variant>

class QMimeData;

// The file of a drop from another program, before it goes the way a chosen file goes.
namespace kettlemoor::DroppedFile {

enum class Refusal {
    noFile,      // the drop holds no address at all: text, picture data
    webAddress,  // the first address is not a local file: an http link
    link,     // a symbolic link, which a drop never follows
    folder,   // a folder where only files are asked for
    special,  // a FIFO, device or socket, or a file that is gone
};

enum class Folders { refused, taken };

using Taken = std::variant<std::filesystem::path, Refusal>;

// The drop's first local file, looked at without following a link: a regular file, or a folder
// where the page takes folders.
Taken first(const QMimeData& dropped, Folders folders);

// What the user is told when a page that takes picture files refuses the drop.
std::string why(Refusal refusal);

}  // namespace kettlemoor::DroppedFile
