#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>

#include "Kettlemoor/App/FolderFriends/FolderIconStyle.hpp"
#include "Kettlemoor/App/FolderIcons/FolderIconWorkspace.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

class AppSettings;

// Folders dressed with the character: each gets a custom icon of the system's folder with the
// user's character on it. The folders dressed here are kept, sorted, under "folderIcons" (a list
// of absolute paths), so that restore() can give them their own icons back. A folder with a
// custom icon of its own is never touched. Main thread.
class FolderIcons {
public:
    static constexpr std::string_view settingsKey = "folderIcons";
    static constexpr int artSize = 512;

    // The icon of a style for the user's own character; none when it cannot be drawn.
    using Art = std::function<std::optional<QImage>(FolderIconStyle)>;

    FolderIcons(std::shared_ptr<platform::SettingsStore> defaults, std::unique_ptr<FolderIconWorkspace> workspace,
                Art art);
    FolderIcons(const FolderIcons&) = delete;
    FolderIcons& operator=(const FolderIcons&) = delete;

    // Made on first use over the AppDefaults store, the file managers' metadata and the user's
    // character.
    static FolderIcons& shared();

    const std::shared_ptr<platform::SettingsStore>& defaults() const { return defaults_; }
    const std::vector<std::string>& dressed() const { return dressed_; }
    // Why the last dress did not show, where that can be told: no icon can be set on this
    // desktop, or its file manager does not show them. Cleared by the next dress or restore.
    const std::optional<std::string>& note() const { return note_; }

    // Dresses the folders in the style. A folder not dressed here yet that has a custom icon is
    // left alone, and so is one dressed here whose icon someone has since replaced; links,
    // non-folders and folders of other users are refused. Gives how many of the folders given
    // carry an icon made here afterwards; 0, changing nothing, when no icon can be drawn.
    int dress(const std::vector<std::filesystem::path>& folders, FolderIconStyle style);
    // Takes away every icon made here. A folder whose icon could not be cleared stays listed.
    void restore();

    // Announced before and after every change of dressed().
    platform::Signal<> willChange;
    platform::Signal<> didChange;

    // The icon of a style for a character (none: the user's own), or none when the character has
    // no frame to show.
    static std::optional<QImage> art(const std::optional<std::string>& character, FolderIconStyle style);
    static std::optional<QImage> art(const std::optional<std::string>& character, FolderIconStyle style,
                                     const AppSettings& settings);
    // The 512 x 512 icon: the folder picture with the character drawn on it in the style,
    // resampled smoothly or by nearest pixels.
    static QImage art(const QImage& folder, const QImage& character, bool smooth, FolderIconStyle style);
    // The image cut to its visible pixels (alpha above 0.05); a fully clear image as it is.
    static QImage trimmed(const QImage& image);
    // The desktop theme's folder icon, or a plain drawn folder when the theme has none.
    static QImage systemFolder();

    // The folders directly inside the user's desktop folder, in listing order: no hidden items,
    // no links, no files. Empty when the folder cannot be listed.
    static std::vector<std::filesystem::path> desktopFolders();
    static std::vector<std::filesystem::path> desktopFolders(const std::filesystem::path& desktop);

private:
    void publish(std::vector<std::string> paths);

    std::shared_ptr<platform::SettingsStore> defaults_;
    std::unique_ptr<FolderIconWorkspace> workspace_;
    Art art_;
    std::vector<std::string> dressed_;
    std::optional<std::string> note_;
};

}  // namespace kettlemoor
