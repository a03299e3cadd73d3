#pragma once

#include <filesystem>
#include <optional>
#include <string>

class QImage;

namespace kettlemoor {

// Where file managers keep a folder's custom icon. One thread at a time, a worker: reading and
// writing may wait for the desktop's metadata service.
class FolderIconWorkspace {
public:
    FolderIconWorkspace() = default;
    FolderIconWorkspace(const FolderIconWorkspace&) = delete;
    FolderIconWorkspace& operator=(const FolderIconWorkspace&) = delete;
    virtual ~FolderIconWorkspace() = default;

    // The custom icon file managers show for the folder (a picture's address or an icon name);
    // none while it shows the standard one.
    virtual std::optional<std::string> customIcon(const std::filesystem::path& folder) const = 0;
    // Whether the icon is a picture this program put there.
    virtual bool madeHere(const std::string& icon) const = 0;
    // Gives the folder the picture as its custom icon; false when that cannot be done.
    virtual bool setIcon(const std::filesystem::path& folder, const QImage& picture) = 0;
    // Takes the custom icon away; false when that cannot be done.
    virtual bool clearIcon(const std::filesystem::path& folder) = 0;
    // Deletes the pictures this program made for icons.
    virtual void removePictures() = 0;
    // Why no folder icon can be set on this desktop, in the user's words; none when that is not
    // the reason the folder's icon could not be set.
    virtual std::optional<std::string> whyNoIcons(const std::filesystem::path&) const { return std::nullopt; }
    // The name of the desktop's file manager when it does not show the icons set here; none when
    // it does or is not known.
    virtual std::optional<std::string> blindFileManager() const { return std::nullopt; }
};

}  // namespace kettlemoor
