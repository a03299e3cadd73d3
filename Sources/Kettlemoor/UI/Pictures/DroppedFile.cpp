/*
 * Sorts a drop by its first URL alone, giving either a usable path or the reason for refusing it.
 */
#include "Kettlemoor/UI/Pictures/DroppedFile.hpp"

#include <sys/stat.h>

#include <QFile>
#include <QMimeData>
#include <QUrl>

namespace kettlemoor::DroppedFile {

Taken first(const QMimeData& dropped, Folders folders) {
    const QList<QUrl> urls = dropped.urls();
    if (urls.isEmpty() || !urls.front().isLocalFile()) return Refusal::noFile;
    std::filesystem::path path = QFile::encodeName(urls.front().toLocalFile()).toStdString();
    struct stat status {};
    // lstat describes a link itself, where stat would describe its target and the link check below
    // could never match.
    if (::lstat(path.c_str(), &status) != 0) return Refusal::special;
    if (S_ISLNK(status.st_mode)) return Refusal::link;
    if (S_ISDIR(status.st_mode)) {
        if (folders == Folders::taken) return path;
        return Refusal::folder;
    }
    if (!S_ISREG(status.st_mode)) return Refusal::special;
    return path;
}

}  // namespace kettlemoor::DroppedFile
