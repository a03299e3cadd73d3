#pragma once

#include <deque>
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
// custom icon of its own is never touched. Main thread; the folders' metadata is read and
// written on a worker (the desktop's metadata service may not answer for a long while), one
// change at a time, and each change is published on the main thread once it is done.
class FolderIcons {
public:
    static constexpr std::string_view settingsKey = "folderIcons";
    static constexpr int artSize = 512;

    // The icon of a style for the user's own character; none when it cannot be drawn.
    using Art = std::function<std::optional<QImage>(FolderIconStyle)>;
    // Runs work off the main thread, then `then` on the main thread.
    using Offload = std::function<void(std::function<void()> work, std::function<void()> then)>;

    FolderIcons(std::shared_ptr<platform::SettingsStore> defaults, std::unique_ptr<FolderIconWorkspace> workspace,
                Art art, Offload offload);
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
    // non-folders and folders of other users are refused. `done` gets how many of the folders
    // given carry an icon made here afterwards; 0, changing nothing, when no icon can be drawn.
    void dress(std::vector<std::filesystem::path> folders, FolderIconStyle style,
               std::function<void(int dressed)> done = {});
    // Takes away every icon made here. A folder whose icon could not be cleared stays listed.
    void restore(std::function<void()> done = {});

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
    // What a change leaves: the folders listed afterwards and the note.
    struct Outcome {
        std::vector<std::string> paths;
        std::optional<std::string> note;
        int dressed = 0;
    };
    static Outcome dressAll(FolderIconWorkspace& workspace, const std::vector<std::string>& before,
                           const std::vector<std::filesystem::path>& folders, const QImage& icon);
    static Outcome restoreAll(FolderIconWorkspace& workspace, const std::vector<std::string>& before);
    // Runs the change on the worker after the changes asked for before it.
    void change(std::function<Outcome(FolderIconWorkspace&, const std::vector<std::string>& before)> work,
                std::function<void(int dressed)> done);
    void next();
    void publish(std::vector<std::string> paths);

    std::shared_ptr<platform::SettingsStore> defaults_;
    std::shared_ptr<FolderIconWorkspace> workspace_;  // shared with the change under way
    Art art_;
    Offload offload_;
    std::deque<std::function<void()>> waiting_;  // changes asked for while one is under way
    bool changing_ = false;
    std::vector<std::string> dressed_;
    std::optional<std::string> note_;
};

}  // namespace kettlemoor
