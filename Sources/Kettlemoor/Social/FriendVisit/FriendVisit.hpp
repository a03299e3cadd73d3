#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechLine.hpp"
#include "Kettlemoor/Social/Bus/SocialFriend.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor {

// A friend's character visiting the desktop for eight seconds near the bottom-right corner of the
// main screen while the character's speech bubble says the friend's line; a click on the visitor
// opens the chat with that friend. One visitor at a time: a new visit takes over the panel and
// restarts the eight seconds. Also home of the program-wide do-not-disturb test. Main thread only.
class FriendVisit {
public:
    static constexpr double seconds = 8.0;

    // What the quiet rule reads of the desktop, by table ids (MeetingMute::tableId applied).
    struct Desk {
        std::function<std::optional<std::string>()> frontApp;    // the active window's application
        std::function<std::vector<std::string>()> runningApps;  // every running application
    };

    // The visit panel.
    class Stage {
    public:
        virtual ~Stage() = default;
        // The visible frame of the main screen, else of the first screen, else the empty rectangle.
        virtual desktop::Rect visibleFrame() const = 0;
        // Replaces the panel's visitor by the friend's walking character, sized by one frame of its
        // sprites, puts the panel's origin where `origin` says for that size and orders it front
        // without activating the program. A click on the character runs onClick.
        virtual void present(const SocialFriend& visitor, const std::function<desktop::Point(desktop::Size)>& origin,
                             std::function<void()> onClick) = 0;
        virtual void orderOut() = 0;
        // The panel's frame while it is on screen.
        virtual std::optional<desktop::Rect> shownFrame() const = 0;
    };

    struct Services {
        std::function<std::optional<SocialFriend>(std::string_view id)> findFriend;
        // The speech-bubble service, as source system; true when it accepted the line.
        std::function<bool(std::string text, SpeechOptions options)> say;
        std::function<void(const std::string& id)> openChat;
        std::function<bool()> quiet;
    };

    FriendVisit(platform::MainQueue& queue, std::unique_ptr<Stage> stage, Services services);
    FriendVisit(const FriendVisit&) = delete;
    FriendVisit& operator=(const FriendVisit&) = delete;

    // The program's visit: the X11 panel, the hub's friends, the speech bubbles, the quiet rule.
    static FriendVisit& shared();

    // The do-not-disturb test: quiet mode is on, a meeting or screen-sharing application is in
    // front, or a screen-recording application runs at all. Of AppDefaults::store() and this
    // desktop.
    static bool quiet();
    static bool quiet(const platform::SettingsStore& defaults, const Desk& desk);

    // Shows the friend with the line (named: prefixed with the nickname and ": "), the photo in
    // the bubble and tap run by a click on the bubble. False when nothing is shown: an unknown
    // friend, the quiet rule, or a line the speech-bubble service refused.
    bool show(const std::string& friendID, const std::string& line, bool named,
              std::shared_ptr<const tessel::RGBAImage> photo = nullptr, std::function<void()> tap = {});

private:
    void present(const SocialFriend& visitor);

    platform::MainQueue& queue_;
    // Shared so that a bubble's anchor can hold the panel weakly.
    std::shared_ptr<Stage> stage_;
    Services services_;
    platform::Cancellable hide_;
    std::optional<SocialFriend> shown_;  // the visitor while its eight seconds run
};

}  // namespace kettlemoor
