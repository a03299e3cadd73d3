#pragma once

#include <filesystem>

#include "Kettlemoor/App/FolderIcons/FolderIconWorkspace.hpp"

namespace kettlemoor {

// Custom folder icons as GNOME Files, Nemo and Caja read them: the GIO metadata attribute
// "metadata::custom-icon" naming a picture file (or "metadata::custom-icon-name" naming a theme
// icon). The pictures made here live in one folder of the program's own, which is how an icon
// is known to be ours. Needs the desktop's metadata service (gvfs); without it nothing can be set.
// Reading and writing the metadata waits for that service: never on the UI thread.
class GioFolderIcons final : public FolderIconWorkspace {
public:
    explicit GioFolderIcons(std::filesystem::path pictures);

    std::optional<std::string> customIcon(const std::filesystem::path& folder) const override;
    bool madeHere(const std::string& icon) const override;
    bool setIcon(const std::filesystem::path& folder, const QImage& picture) override;
    bool clearIcon(const std::filesystem::path& folder) override;
    void removePictures() override;
    // Without the metadata service GIO offers no writable "metadata" namespace.
    std::optional<std::string> whyNoIcons(const std::filesystem::path& folder) const override;
    // The default program for folders, unless it is GNOME Files, Nemo or Caja.
    std::optional<std::string> blindFileManager() const override;

private:
    std::filesystem::path pictures_;
};

}  // namespace kettlemoor
