#pragma once

#include <filesystem>
#include <variant>

class QMimeData;

// The file of a drop from another program, before it goes the way a chosen file goes.
namespace kettlemoor::DroppedFile {

enum class Refusal {
    noFile,   // the drop holds no local file: text, a web address, picture data
    link,     // a symbolic link, which a drop never follows
    folder,   // a folder where only files are asked for
    special,  // a FIFO, device or socket, or a file that is gone
};

enum class Folders { refused, taken };

using Taken = std::variant<std::filesystem::path, Refusal>;

// The drop's first local file, looked at without following a link: a regular file, or a folder
// where the page takes folders.
Taken first(const QMimeData& dropped, Folders folders);

}  // namespace kettlemoor::DroppedFile
