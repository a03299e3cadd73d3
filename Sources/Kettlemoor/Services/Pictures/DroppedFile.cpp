/*
 * Decides whether a drop can be used, and words the refusal when it cannot. first() looks at the
 * first address alone and returns either its path or a Refusal, which why() turns into a localized
 * sentence.
 */
#include "Kettlemoor/Services/Pictures/DroppedFile.hpp"

#include <sys/stat.h>

#include <QFile>
#include <QMimeData>
#include <QUrl>

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::DroppedFile {

Taken first(const QMimeData& dropped, Folders folders) {
    const QList<QUrl> urls = dropped.urls();
    if (urls.isEmpty()) return Refusal::noFile;
    if (!urls.front().isLocalFile()) return Refusal::webAddress;
    std::filesystem::path path = QFile::encodeName(urls.front().toLocalFile()).toStdString();
    struct stat status {};
    // lstat describes the link itself; stat would follow it, and the link test below would never
    // match. A path that cannot be examined, such as a file already gone, is refused as special.
    if (::lstat(path.c_str(), &status) != 0) return Refusal::special;
    if (S_ISLNK(status.st_mode)) return Refusal::link;
    if (S_ISDIR(status.st_mode)) {
        if (folders == Folders::taken) return path;
        return Refusal::folder;
    }
    if (!S_ISREG(status.st_mode)) return Refusal::special;
    return path;
}

std::string why(Refusal refusal) {
    using tessel::L;
    switch (refusal) {
        case Refusal::noFile: return L("그림 파일이나 그림을 끌어다 놓아 주세요.");
        case Refusal::webAddress: return L("웹 주소는 넣을 수 없어요. 그림을 내려받은 뒤 그 파일을 넣어 주세요.");
        case Refusal::link: return L("바로가기(링크)는 읽지 않아요. 원래 파일을 넣어 주세요.");
        case Refusal::folder: return L("폴더는 넣을 수 없어요. 그림 파일 하나를 넣어 주세요.");
        case Refusal::special: return L("보통 파일이 아니거나 없어진 파일이라 읽지 않아요. 그림 파일을 넣어 주세요.");
    }
    return {};
}

}  // namespace kettlemoor::DroppedFile
