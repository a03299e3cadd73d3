#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/App/FolderFriends/FolderFriend.hpp"
#include "Kettlemoor/App/FolderFriends/FolderFriends.hpp"
#include "Kettlemoor/App/Kit/DesktopSceneLife.hpp"
#include "Kettlemoor/Services/Kit/WindowSource.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

class FolderStore;

// Folder friends on this desktop's file-manager windows while their switch is on: one on the
// front one, or one on each of the three front ones with "창마다". A friend stands on its window's top edge and plays
// there (walks, sits, turns, answers a click), moves with the window and hops down when the
// window closes or stops being one it sits on. The windows are looked at when the window server
// tells that their list or one in front of a friend's changed, a friend's window is followed as
// the server tells it moved, and nothing is asked of the server while no window changes; a
// friend's strip is drawn again only when something about it changed. Main thread only.
class FolderFriendsDesk {
public:
    struct Services {
        platform::MainQueue& queue;
        FolderStore& store;
        FolderFriends& drawing;
        WindowSource windows;
        std::function<std::vector<desktop::Rect>()> screens;  // the screens' frames, global points
        // A strip that draws the host layer.
        std::function<std::shared_ptr<FolderPanel>(std::shared_ptr<SceneLayer> host)> makePanel;
        std::function<FolderFriends::Built(BuddySize size)> built;  // the user's look in that size
        std::function<double()> random;                          // uniform in [0, 1)
        // The store, the look, sleep and wake: the desk refreshes after their changes.
        DesktopSceneLife::Signals life;
    };

    explicit FolderFriendsDesk(Services services);
    FolderFriendsDesk(const FolderFriendsDesk&) = delete;
    FolderFriendsDesk& operator=(const FolderFriendsDesk&) = delete;

    // Over the program's stores, the X11 windows and strips of its own; made on first use.
    static FolderFriendsDesk& shared();

    // Follows the switch, the look and the screens' sleep from now on.
    void start();
    // Looks at the windows: friends come to the file-manager windows they belong on and leave
    // the others.
    void scan();
    // One frame: each friend plays and is drawn when it changed.
    void step();
    // The windows changed: friends follow theirs, and the windows are looked at again when the
    // list or a window other than the friends' changed.
    void windowsChanged(const desktop::WindowChanges& changes);

    const std::vector<std::unique_ptr<FolderFriend>>& friends() const { return friends_; }

    static constexpr double frameSeconds = 1.0 / 30;
    static constexpr double leaveSeconds = 0.6;  // the hop down
    static constexpr double walkFrameSeconds = 0.15;
    static constexpr std::size_t mostWindows = 3;  // with a friend on every window

private:
    void refresh();
    void stop();
    bool fileManager(const desktop::ListedWindow& window);
    void arrive(const desktop::ListedWindow& window, double now);
    void leave(FolderFriend& f, double now);
    // The friend's strip over its window's frame given now, when that changed.
    void follow(FolderFriend& f, const desktop::Rect& frame, double now);
    // Whether another program's window in front of the friend's own covers the middle of where it stands.
    static bool covered(const FolderFriend& f, const std::vector<desktop::ListedWindow>& frontToBack);
    // The friend's strip over its window's frame now; hidden while the window leaves no room
    // above it or another window covers it.
    void perch(FolderFriend& f);
    // The friend's next move; true when it changed what is drawn.
    bool play(FolderFriend& f, double now, double dt);
    void clicked(FolderFriend& f, const HotspotPanel::MouseEvent& event);
    void draw(FolderFriend& f, double now);

    Services services_;
    std::vector<std::unique_ptr<FolderFriend>> friends_;
    // Per friend: when it next decides, until when it sits.
    struct Plans {
        double think = 0;
        double sitUntil = 0;
        double clock = 0;
        bool covered = false;  // a window in front hides where it stands
    };
    std::map<const FolderFriend*, Plans> plans_;
    std::map<std::uint32_t, bool> seen_;  // window → whether it is a file manager's
    std::optional<FolderFriends::Built> built_;
    DesktopSceneLife life_;
    platform::Subscription windowsChanged_;
    platform::Cancellable frameTimer_;
    double lastStep_ = 0;
};

}  // namespace kettlemoor
