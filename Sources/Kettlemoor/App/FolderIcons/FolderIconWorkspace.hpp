#pragma once

#include <filesystem>
#include <optional>
#include <string>

class QImage;

namespace kettlemoor {

// Where file managers keep a folder's custom icon. Main thread.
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
};

}  // namespace kettlemoor
