#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/App/Rug/RugMenu.hpp"
#include "Kettlemoor/App/Rug/RugPrefs.hpp"
#include "Kettlemoor/App/StatusMenu/StatusMenuItem.hpp"
#include "Kettlemoor/Sprite/Looks/AnimatedCharacter.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"
#include "Platform/Settings/SettingsStore.hpp"

namespace kettlemoor {

class AppSettings;
class DogSpriteCache;
class MotionStore;
class RugStore;

// What the status item shows: a frame of the chosen character, 18 points high, or the title when
// there is no such frame; a short text drawn into the picture when there is one; always the tooltip.
struct StatusFace {
    SpriteImagePtr image;  // null: show the title
    double width = 0;      // points
    double height = 0;
    bool smooth = false;   // the character's art is smooth, not pixel art
    std::string title;
    std::string badge;     // empty: the picture carries no text
    std::string tooltip;

    static constexpr double iconHeight = 18;
    // The frame sized to iconHeight points high, keeping its proportions.
    static StatusFace frame(SpriteImagePtr image, bool smooth);
};

// The cursor friend's status-bar menu, built afresh from the stored settings on every call. It
// keeps no state: each row reads its state when built and writes the stores when chosen; the
// settings observer then rebuilds the menu. Main thread.
class StatusMenu {
public:
    // How new versions of the program arrive: by themselves, not while "자동 업데이트" is off, only
    // through the package manager that installed it, or not at all to a copy that cannot be replaced.
    enum class NewVersions { bySelf, switchedOff, byPackageManager, never };

    struct Services {
        std::function<bool()> loginItemEnabled;
        // May throw; the failure is told.
        std::function<void(bool on)> setLoginItem;
        // Tells the user a short note, such as why a choice of the menu did not work.
        std::function<void(const std::string&)> tell;
        std::function<void()> rebuild;  // right after the login item was used
        std::function<void()> quit;
        std::function<void()> openSettings;  // the dashboard window
        std::optional<std::string> version;  // the program's short version
        std::function<NewVersions()> newVersions;  // none: by themselves

        // The rug's settings; none leaves the rug submenu empty.
        RugStore* rug = nullptr;
        // What the rug's submenus offer for the settings now.
        std::function<RugMenu::Choices(const RugPrefs&)> rugChoices;
        // Asks for a picture for the rug; the callback gets a problem's message or none.
        std::function<void(std::function<void(std::optional<std::string>)>)> pickRugPhoto;
        std::function<void()> smoothRug;
    };

    // Present once the rug was first laid from this menu.
    static constexpr std::string_view rugLaidKey = "nubbin.rug";

    static constexpr std::string_view fallbackTitle = "🐹";
    static constexpr std::string_view tooltip = "브램블윅";
    StatusMenu(AppSettings& settings, MotionStore& motion, const std::vector<AnimatedCharacterPtr>& packs,
               Services services);

    // The chosen character's first slow-walk frame, whatever its kind.
    StatusFace face() const;
    // The chosen character's frames, drawn again only when its look has changed.
    std::shared_ptr<const DogSpriteCache> sprites() const;
    std::vector<StatusMenuItem> items() const;
    // The row that carries the rug submenu.
    StatusMenuItem rugMenu() const;

private:
    std::vector<StatusMenuItem> characterItems() const;
    std::string versionRow() const;
    StatusMenuItem sizeMenu() const;
    std::vector<StatusMenuItem> rugItems() const;
    StatusMenuItem layRugItem() const;

    AppSettings& settings_;
    MotionStore& motion_;
    const std::vector<AnimatedCharacterPtr>& packs_;
    Services services_;
    mutable std::optional<SpriteLook> look_;
    mutable std::shared_ptr<const DogSpriteCache> sprites_;
};

}  // namespace kettlemoor
