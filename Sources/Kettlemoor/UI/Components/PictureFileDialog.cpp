/*
 * Sets up a file dialog for choosing pictures. prepare combines the other two functions:
 * startFolder picks where the dialog opens, and filter derives the name patterns from the formats
 * Qt's image reader supports at run time, so the list follows the installed image plugins.
 */
#include "Kettlemoor/UI/Components/PictureFileDialog.hpp"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QStringList>

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::PictureFileDialog {

QString filter(const QString& label) {
    const QMimeDatabase types;
    QStringList patterns;
    for (const QByteArray& name : QImageReader::supportedMimeTypes()) {
        // Several types share patterns (image/heic and image/heif both match *.heic and *.heif).
        for (const QString& pattern : types.mimeTypeForName(QString::fromLatin1(name)).globPatterns()) {
            if (!patterns.contains(pattern)) patterns << pattern;
        }
    }
    // Sorting makes the order independent of how the reader lists its types: *.png and *.jpg give
    // "label (*.jpg *.png)".
    patterns.sort();
    return label + " (" + patterns.join(' ') + ")";
}

QString startFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The location may be named without existing, so it is checked on disk before it is used.
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) return pictures;
    return QDir::homePath();
}

void prepare(QFileDialog& dialog) {
    dialog.setDirectory(startFolder());
    dialog.setNameFilter(filter(QString::fromStdString(tessel::L("그림 파일"))));
}

}  // namespace kettlemoor::PictureFileDialog
