#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/Services/Kit/AlphaHit.hpp"
#include "Kettlemoor/App/FolderFriends/FolderFriend.hpp"
#include "Kettlemoor/App/FolderFriends/SceneLayer.hpp"
#include "Kettlemoor/App/Kit/MarkColor.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor {

class FolderStore;

// Small copies of a character perched on window tops: their sprites, dressing, pose and click
// placement. FolderFriendsDesk puts them on the file managers' windows; the screenshot scene
// draws them on fake folder windows. Main thread only.
class FolderFriends {
public:
    // What the sprites are built for.
    struct Built {
        SpriteLook look;
        std::map<std::string, AppSettings::PartColors> colors;
        BuddySize size = BuddySize::medium;
        friend bool operator==(const Built&, const Built&) = default;
    };

    // The sprite set every friend is dressed from.
    struct Sprites {
        std::map<BuddyGait, SpriteFrames> frames;  // a gait without frames is absent
        std::map<BuddyGait, std::vector<std::string>> says;  // the special and eat takes' lines
        desktop::Size size;
        bool smooth = false;

        static Sprites from(const DogSpriteCache& cache);
    };

    struct Services {
        platform::MainQueue& queue;
        FolderStore& store;
        std::function<bool()> reduceMotion;
        // The sprite set of a catalogue character (none: the user's own) at a pixel size.
        std::function<DogSpriteCache(const std::optional<std::string>& character, double pixelSize)> cache;
        std::function<Built(BuddySize size)> built;  // the user's look in the given size
        std::function<double()> random;              // uniform in [0, 1)
    };

    explicit FolderFriends(Services services);
    FolderFriends(const FolderFriends&) = delete;
    FolderFriends& operator=(const FolderFriends&) = delete;

    // Over the program's stores and settings; made on first use.
    static FolderFriends& shared();

    // The screenshot scene: five fake folder windows in a row with a friend on each (standing,
    // walking, sitting, hearts, leaning), in the size the store holds. The character is a
    // catalogue id, none for the user's own.
    std::shared_ptr<SceneLayer> qaScene(bool still, bool dark, const std::optional<std::string>& character);

    // A folder window's stand-in at a frame: window, title bar with its three buttons and four
    // folder tiles.
    static std::shared_ptr<SceneLayer> fakeWindow(const desktop::Rect& frame, bool dark);

    void build(const Built& built);
    // Takes the sprite set (once built) and keeps the friend clear of the title-bar buttons.
    void dress(FolderFriend& f) const;
    // Puts the friend's image, position, pose and bob on its layer, then places its clicks.
    void layout(FolderFriend& f, double now);
    void place(FolderFriend& f);
    void pop(std::string_view text, MarkColor color, const FolderFriend& f) const;

    bool still() const { return still_; }
    void setStill(bool still) { still_ = still; }
    const std::optional<Sprites>& sprites() const { return sprites_; }

    static constexpr double clearOfButtons = 84;  // points from the window's left edge

private:
    double backingScale(const FolderFriend& f) const;

    Services services_;
    std::map<const SpriteImage*, std::optional<AlphaHit>> hits_;
    bool still_;
    std::optional<Built> built_;
    std::optional<std::string> qaCharacter_;
    std::optional<Sprites> sprites_;
};

}  // namespace kettlemoor
