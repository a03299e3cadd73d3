/*
 * Fetches raw picture bytes from a file, the clipboard or a drop, without looking at whether they
 * form a picture. Files from every route end up in load(), which maps read errors to a
 * PhotoFailure. The clipboard is answered at once, while a drop answers through the queue.
 */
#include "Kettlemoor/Social/Photo/PhotoInput.hpp"

#include <QFile>
#include <QMimeData>
#include <QUrl>

#include "Kettlemoor/Social/Photo/PhotoRules.hpp"
#include "Kettlemoor/Services/Pictures/DroppedFile.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/WorkerPool.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Files/SafeFile.hpp"

namespace kettlemoor::PhotoInput {
namespace {

std::filesystem::path localPath(const QUrl& url) { return QFile::encodeName(url.toLocalFile()).toStdString(); }

std::optional<std::filesystem::path> firstLocalFile(const QMimeData& data) {
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile()) return localPath(url);
    }
    return std::nullopt;
}

// The length is passed explicitly because picture data contains zero bytes, at which a plain C
// string would end.
std::string bytesOf(const QByteArray& data) { return std::string(data.constData(), static_cast<std::size_t>(data.size())); }

}  // namespace

Offered load(const std::filesystem::path& file) {
    std::error_code error;
    // Links are resolved here, since the read below does not follow them. A missing file or broken
    // link fails already at this step.
    const auto target = std::filesystem::canonical(file, error);
    if (error) return PhotoFailure::notImage;
    try {
        return tessel::readFileNoFollow(target.string(), PhotoRules::inputBytes);
    } catch (const tessel::FileError& failure) {
        return failure.kind() == tessel::FileError::Kind::tooLarge ? PhotoFailure::tooBig : PhotoFailure::notImage;
    }
}

Offered pasteboard(const QMimeData& clipboard) {
    if (const auto file = firstLocalFile(clipboard)) return load(*file);
    for (const char* type : {"image/png", "image/jpeg", "image/tiff"}) {
        if (clipboard.hasFormat(type)) return bytesOf(clipboard.data(type));
    }
    return PhotoFailure::notImage;
}

// When this returns false, then() has still been queued with notImage if the first URL was a local
// file, but is not called at all if the drop held neither a file nor picture data.
bool drop(const QMimeData& dropped, platform::MainQueue& queue, std::function<void(Offered)> then) {
    if (dropped.urls().value(0).isLocalFile()) {
        const auto taken = DroppedFile::first(dropped, DroppedFile::Folders::refused);
        const auto* file = std::get_if<std::filesystem::path>(&taken);
        if (!file) {
            queue.post([then = std::move(then)] { then(PhotoFailure::notImage); });
            return false;
        }
        platform::WorkerPool::shared().run([&queue, file = *file, then = std::move(then)]() mutable {
            // load() runs in the capture, so on the worker; only the finished result is posted.
            // The queue is held by reference and must outlive the job.
            queue.post([result = load(file), then = std::move(then)]() mutable { then(std::move(result)); });
        });
        return true;
    }
    for (const QString& format : dropped.formats()) {
        if (!format.startsWith("image/")) continue;
        // The bytes are copied now, so the queued call does not depend on the drop's data still
        // existing.
        queue.post([bytes = bytesOf(dropped.data(format)), then = std::move(then)]() mutable {
            then(bytes.empty() ? Offered(PhotoFailure::notImage) : Offered(std::move(bytes)));
        });
        return true;
    }
    return false;
}

std::string why(PhotoFailure failure) {
    using tessel::L;
    switch (failure) {
        case PhotoFailure::tooBig: return L("사진이 너무 커요. 20MB, 한 변 2만 픽셀까지 보낼 수 있어요.");
        case PhotoFailure::notImage: return L("사진 파일만 보낼 수 있어요.");
        case PhotoFailure::wontFit: return L("사진을 줄이지 못했어요. 다른 사진으로 해 주세요.");
    }
    return L("사진 파일만 보낼 수 있어요.");
}

}  // namespace kettlemoor::PhotoInput
