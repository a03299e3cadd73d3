#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Services/Bubbles/PoseCard.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/CardKit.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/ClonesCard.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/CursorCard.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/DecorCard.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/FocusCard.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/FolderCard.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/HangingCard.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/MeadowCard.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/MacCard.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/PlayCard.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/QuickAskCard.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/RugCard.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/SponsorFriendCard.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/StickyCard.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/ToyBoxCard.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/WeatherCard.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"
#include "ViewKit/View.hpp"

namespace viewkit {
class ViewHost;
}

namespace kettlemoor {

class AppSettings;
class BreathCenter;
class CloneStore;
class DogSpriteCache;
class FocusCenter;
class FolderIcons;
class FolderStore;
class HangingStore;
class MeadowStore;
class MotionStore;
class RugStore;
class SponsorCenter;
class SponsorGifts;
class StickyStore;
class ToyStore;
class WeatherService;
class WeatherWindow;
struct SpriteLook;

// The page of every desktop feature's settings: a greeting header with the walking character,
// then one card per feature in a fixed order, or one card alone. Every control writes straight
// into its feature's store; the page saves nothing. Main thread.
class DesktopSettingsView {
public:
    // A card another feature draws itself, and what the page watches to redraw it.
    struct Section {
        std::function<viewkit::View()> body;
        std::vector<platform::Signal<>*> watch;
        std::shared_ptr<void> owner;  // keeps the section alive as long as the page
    };
    // Makes a section the first time the full card list is built; none leaves its slot out.
    using SectionMaker = std::function<Section()>;

    // What the page reads and reaches: the program's shared instances, or a test's own.
    struct Stores {
        AppSettings& settings;
        // Where the page's own keys ("play.*", "friends.dance") live.
        std::shared_ptr<platform::SettingsStore> defaults;
        platform::MainQueue& queue;
        MotionStore& motion;
        RugStore& rug;
        StickyStore& stickies;
        ClickGames& games;
        P2Character& p2;
        PlayMode& play;
        StarGame& stars;
        const SponsorGifts& gifts;
        WeatherWindow& weather;
        WeatherService& forecast;
        FocusCenter& focus;
        BreathCenter& breath;
        SponsorCenter& sponsor;
        HangingStore& hanging;
        MeadowStore& meadow;
        CloneStore& clones;
        ToyStore& toys;
        FolderStore& folders;
        FolderIcons& folderIcons;
        std::function<bool()> reduceMotion;
        std::function<void(PoseCard)> celebrate;
        std::function<void()> addNote;
        std::function<void()> showLunch;
        std::function<void()> sampleCry;
        std::function<void()> sampleChime;
        std::function<bool()> hasRugPhoto;
        std::function<void(RugCard::Done)> pickRugPhoto;
        std::function<void()> smoothRug;
        // Asks for the weather's city by name; a city found becomes the forecast's city.
        std::function<void()> askCity;
        // Today's day text, as the sponsor friend keeps the day it was stopped on.
        std::function<std::string()> today;
        // The embedded sections, in page order.
        SectionMaker plugins, hotkeys, chairs, drift, day;
    };

    DesktopSettingsView();
    explicit DesktopSettingsView(Stores stores);
    DesktopSettingsView(const DesktopSettingsView&) = delete;
    DesktopSettingsView& operator=(const DesktopSettingsView&) = delete;

    // The page over the shared stores and the program's own sections.
    static Stores sharedStores();
    // The hanging friends' chime volume as stored under "hangingFriends": 0 to 1, 0.5 when the
    // record or its volume is missing or unreadable.
    static double hangingVolume(const platform::SettingsStore& store);

    // One card alone; the first flag set wins, in this order.
    bool stickyOnly = false;
    bool sponsorOnly = false;
    bool playOnly = false;

    viewkit::View body();

    // Redraws the host whenever a store the page reads changes, and animates the page's own
    // changes through it. The host must outlive the page's use of it.
    void attach(viewkit::ViewHost& host);

    // Sends a random pose card to every desktop character; the portrait hops unless motion is
    // reduced.
    void callFriends();
    bool heroHop() const { return heroHop_; }

    CardKit& kit() { return kit_; }

    // The header's greeting for a date's month, day of month and hour (missing ones as none).
    static std::string greeting(std::optional<int> month, std::optional<int> day, std::optional<int> hour);
    // The greeting for a wall-clock time in the local calendar.
    static std::string greeting(double date);
    // "친구 n명이 나와 있어요", or the resting line for none.
    static std::string friendsLine(int count);
    // The header portrait's sprites: one cache kept for the process, rebuilt only for a new look.
    static std::shared_ptr<const DogSpriteCache> heroCache(const SpriteLook& look);

    // After a change of the page's own keys or view state; the host rebuilds on it.
    platform::Signal<> changed;

private:
    viewkit::View cards();
    viewkit::View hero();
    viewkit::View portrait(const viewkit::Color& color);
    void makeSections();
    void watch(viewkit::ViewHost& host, const Section& section);
    int friendCount() const;

    Stores stores_;
    CardKit kit_;
    DecorCard decor_;
    CursorCard cursor_;
    ClonesCard clones_;
    HangingCard hanging_;
    MeadowCard meadow_;
    FolderCard folder_;
    PlayCard play_;
    ToyBoxCard toys_;
    StickyCard sticky_;
    MacCard mac_;
    RugCard rug_;
    WeatherCard weather_;
    FocusCard focus_;
    QuickAskCard quickAsk_;
    SponsorFriendCard sponsor_;
    std::optional<std::vector<Section>> sections_;  // in the order of the makers; made once
    viewkit::ViewHost* host_ = nullptr;
    bool heroHop_ = false;
    platform::Cancellable heroLanding_;
    std::vector<platform::Subscription> keyWatch_;
    std::vector<platform::Subscription> hostWatch_;
};

}  // namespace kettlemoor
