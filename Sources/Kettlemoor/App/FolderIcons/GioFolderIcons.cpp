/*
 * Stores a folder's custom icon as GIO metadata that points at a PNG kept in the pictures folder.
 * Setting an icon encodes the image, writes the PNG under a name derived from its bytes, then
 * records the file's URL on the folder. That location is also the ownership mark: an icon read
 * back through customIcon counts as made here when its URL lies directly in the pictures folder.
 * Calls that read or write a folder's metadata block, so they first declare that they expect to be
 * off the UI thread.
 */
#include "Kettlemoor/App/FolderIcons/GioFolderIcons.hpp"

#include <system_error>

#include <gio/gio.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QUrl>

#include "Platform/BlockingCall.hpp"
#include "Platform/Files.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace fs = std::filesystem;

namespace {

constexpr const char* kIcon = "metadata::custom-icon";
constexpr const char* kIconName = "metadata::custom-icon-name";

// Owns one GFile reference for a scope, so early returns release it too. Copying is deleted
// because two owners would unref the same object twice.
struct FileRef {
    explicit FileRef(const fs::path& path) : file(g_file_new_for_path(path.c_str())) {}
    ~FileRef() { g_object_unref(file); }
    FileRef(const FileRef&) = delete;
    FileRef& operator=(const FileRef&) = delete;
    GFile* file;
};

}  // namespace

GioFolderIcons::GioFolderIcons(fs::path pictures) : pictures_(std::move(pictures)) {}

std::optional<std::string> GioFolderIcons::customIcon(const fs::path& folder) const {
    platform::BlockingCall::expectOffUiThread("GIO metadata read");
    const FileRef ref(folder);
    GError* error = nullptr;
    // The link flag makes a symbolic link answer for itself, not for the folder it points to.
    GFileInfo* info = g_file_query_info(ref.file, "metadata::*", G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, nullptr, &error);
    // A failed query gives the same answer as a folder without a custom icon, so callers cannot
    // tell the two apart.
    if (!info) {
        g_clear_error(&error);
        return std::nullopt;
    }
    std::optional<std::string> icon;
    // The picture attribute is tried first and wins when both are set; an empty string counts as
    // unset.
    for (const char* attribute : {kIcon, kIconName}) {
        const char* value = g_file_info_get_attribute_string(info, attribute);
        if (value && *value) {
            // The string belongs to info, so it has to be copied before the unref below.
            icon = value;
            break;
        }
    }
    g_object_unref(info);
    return icon;
}

// Works on the text alone and never looks at the disk, so it still answers once the picture is
// gone. A theme icon name such as "folder-red" is no file URL and gives false. The parent must
// equal pictures_ exactly: a picture in a subfolder does not count, and pictures_ must carry no
// trailing slash.
bool GioFolderIcons::madeHere(const std::string& icon) const {
    const QUrl url(QString::fromStdString(icon));
    if (!url.isLocalFile()) return false;
    return fs::path(url.toLocalFile().toStdString()).parent_path() == pictures_;
}

bool GioFolderIcons::setIcon(const fs::path& folder, const QImage& picture) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) return false;
    // Named after their content, so folders dressed alike share one picture and a new picture
    // gets a new name that file managers do not serve from their caches.
    const QByteArray digest = QCryptographicHash::hash(png, QCryptographicHash::Sha256).toHex().left(32);
    const fs::path file = pictures_ / (digest.toStdString() + ".png");
    try {
        // An error from exists() reads as "not there", so the picture is simply written again. The
        // atomic write is what lets a later call trust a file that exists to be complete.
        std::error_code error;
        if (!fs::exists(file, error)) {
            fs::create_directories(pictures_);
            platform::files::writeFileAtomically(file, std::string_view(png.constData(), std::size_t(png.size())), 0644);
        }
    } catch (const std::exception&) {
        // No folder metadata has been touched yet, so the folder keeps the icon it had.
        return false;
    }

    platform::BlockingCall::expectOffUiThread("GIO metadata write");
    const FileRef ref(folder);
    const std::string uri = QUrl::fromLocalFile(QString::fromStdString(file.string())).toString().toStdString();
    GError* error = nullptr;
    const bool set = g_file_set_attribute_string(ref.file, kIcon, uri.c_str(), G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS,
                                                 nullptr, &error);
    g_clear_error(&error);
    return set;
}

bool GioFolderIcons::clearIcon(const fs::path& folder) {
    platform::BlockingCall::expectOffUiThread("GIO metadata write");
    const FileRef ref(folder);
    GError* error = nullptr;
    // The invalid type with a null value is how GIO unsets an attribute. A theme icon name stored
    // in the other attribute stays.
    const bool cleared = g_file_set_attribute(ref.file, kIcon, G_FILE_ATTRIBUTE_TYPE_INVALID, nullptr,
                                              G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, nullptr, &error);
    g_clear_error(&error);
    return cleared;
}

std::optional<std::string> GioFolderIcons::whyNoIcons(const fs::path& folder) const {
    platform::BlockingCall::expectOffUiThread("GIO writable namespaces");
    const FileRef ref(folder);
    GError* error = nullptr;
    GFileAttributeInfoList* spaces = g_file_query_writable_namespaces(ref.file, nullptr, &error);
    g_clear_error(&error);
    // spaces is null when the query failed, which then counts as having no metadata service.
    const bool metadata = spaces && g_file_attribute_info_list_lookup(spaces, "metadata") != nullptr;
    if (spaces) g_file_attribute_info_list_unref(spaces);
    if (metadata) return std::nullopt;
    return tessel::L("이 데스크톱에는 폴더 아이콘을 적어 두는 GIO 메타데이터 서비스(gvfs)가 돌고 있지 않아서 아이콘을 "
                     "입힐 수 없어요.");
}

std::optional<std::string> GioFolderIcons::blindFileManager() const {
    GAppInfo* app = g_app_info_get_default_for_type("inode/directory", FALSE);
    if (!app) return std::nullopt;
    // GIO may return null for the id, and the strings belong to app, so both are copied before it
    // is released.
    const std::string id = g_app_info_get_id(app) ? g_app_info_get_id(app) : "";
    const std::string name = g_app_info_get_name(app) ? g_app_info_get_name(app) : id;
    g_object_unref(app);
    for (const char* reader : {"org.gnome.Nautilus", "nautilus", "nemo", "caja"}) {
        // Matches by prefix, so "nemo.desktop" passes on "nemo", while an id that has the word
        // further in does not.
        if (id.rfind(reader, 0) == 0) return std::nullopt;
    }
    return name;
}

// Deletes the PNG files but leaves the folders' metadata alone, so a folder not cleared beforehand
// would still name a deleted picture. A missing pictures folder sets error and the loop does not
// run.
void GioFolderIcons::removePictures() {
    std::error_code error;
    for (fs::directory_iterator item(pictures_, error), end; !error && item != end; item.increment(error)) {
        // Kept apart from the loop's error so that one file that cannot be removed does not end
        // the sweep.
        std::error_code ignored;
        if (item->path().extension() == ".png") fs::remove(item->path(), ignored);
    }
}

}  // namespace kettlemoor
