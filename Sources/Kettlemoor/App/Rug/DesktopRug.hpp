#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/App/RugCloth/ClothSheet.hpp"
#include "Kettlemoor/App/Rug/RugGestures.hpp"
#include "Kettlemoor/App/Rug/RugMenu.hpp"
#include "Kettlemoor/App/Rug/RugPrefs.hpp"
#include "Kettlemoor/App/RugCloth/RugRasterizer.hpp"
#include "Kettlemoor/App/RugCloth/RugScene.hpp"
#include "Kettlemoor/App/Rug/RugTextures.hpp"
#include "Kettlemoor/App/Rug/RugWindow.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/Debouncer.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

class RugStore;

// The one cloth rug on the desktop: its window over the first screen's visible area, the
// simulated cloth, the scene it is drawn with, its textures, the frame timer that runs only
// while the cloth moves, and the click panel over its outline. Main thread only.
class DesktopRug {
public:
    // What the rug reads of the program and the desktop; shared() fills it with the real ones.
    struct Environment {
        platform::MainQueue& queue;
        RugStore& store;
        std::function<std::unique_ptr<RugWindow>()> makeWindow;
        // The first screen's visible frame in global points; none without a screen.
        std::function<std::optional<desktop::Rect>()> firstVisibleFrame;
        std::function<desktop::Point()> pointer;
        std::function<bool()> reduceMotion;
        // The shown character speaks politely.
        std::function<bool()> politeVoice;
        // Says a line as the system, repeats allowed.
        std::function<void(const std::string&)> say;
        RugTextures::Painter painter;
        RugTextures::Background background;
        // The menu's choices as the menu opens.
        std::function<RugMenu::Choices(const RugPrefs&)> menuChoices;
        // Lets the user pick a picture; the callback gets a problem's message or none.
        std::function<void(std::function<void(std::optional<std::string>)>)> pickPhoto;

        // Each may be missing.
        platform::Signal<>* screensChanged = nullptr;
        std::vector<platform::Signal<>*> lookChanged;  // the character or its look
        platform::Signal<>* screensDidSleep = nullptr;
        platform::Signal<>* screensDidWake = nullptr;
        platform::Signal<>* sessionDidResignActive = nullptr;
        platform::Signal<>* sessionDidBecomeActive = nullptr;
        platform::Signal<>* displayOptionsChanged = nullptr;
    };

    static constexpr int columns = 16;
    static constexpr int rowCount = 11;
    static constexpr double frameInterval = 1.0 / 60;
    static constexpr double frameTolerance = 0.004;
    static constexpr double longestFrame = 0.1;
    static constexpr double longestSubstep = 1.0 / 120;
    static constexpr double flattenSeconds = 0.9;
    static constexpr int restingQuiet = 30;
    static constexpr int hotEvery = 8;
    static constexpr double storeDelay = 0.15;
    static constexpr double lookDelay = 0.3;

    explicit DesktopRug(Environment environment);
    ~DesktopRug();
    DesktopRug(const DesktopRug&) = delete;
    DesktopRug& operator=(const DesktopRug&) = delete;

    // The program's rug, made on first use (needs the QApplication).
    static DesktopRug& shared();

    // Wires the observers and shows the rug when the settings say so; once.
    void start();
    // Flattens the rug with an animation and says so; nothing before a cloth was built.
    void smooth();
    // Where the rug lies, in global points; none while it is off, hidden or never built.
    std::optional<desktop::Rect> footprint() const;

    // What the rug is doing, for its owner's checks.
    const ClothSheet* cloth() const { return cloth_ ? &*cloth_ : nullptr; }
    bool timerRunning() const { return timer_.pending(); }
    bool asleep() const { return asleep_; }
    bool still() const { return still_; }
    bool smoothing() const { return smoothing_.has_value(); }
    const RugTextures& textures() const { return textures_; }

private:
    struct Built {
        desktop::Rect frame;
        RugSize size;
        friend bool operator==(const Built&, const Built&) = default;
    };
    struct Smoothing {
        std::vector<Vec3> from;
        desktop::Point to;
        double start;
    };

    void refresh();
    void rebuildCloth(const RugPrefs& prefs);
    void setUpScene(desktop::Size size);
    void wake();
    void teardown();
    void tick();
    void stopTimer();
    void render(bool hot);
    // A pulled rug that came to rest stays there: its middle becomes the home a later start lays it at.
    void keepRestingPlace();
    void place(const ClothGrid& grid);
    bool retexture();
    void lieFlat();
    desktop::Point home() const;
    desktop::Size restExtent() const;

    void mouse(const HotspotPanel::MouseEvent& event);
    void handle(const RugGestures::Gesture& gesture);
    void showMenu();

    Environment env_;
    std::unique_ptr<RugWindow> window_;
    RugMaterials materials_;
    std::optional<RugScene> scene_;
    std::optional<ClothSheet> cloth_;
    std::optional<RugMesh> mesh_;
    std::optional<RugMesh> shadowMesh_;
    ClothGrid dense_;
    RugGeometry geometry_;
    RugRasterizer rasterizer_;
    platform::Cancellable timer_;
    std::optional<Smoothing> smoothing_;
    RugGestures gestures_;
    double lastTick_;
    std::unique_ptr<platform::Debouncer> storeWatch_;
    std::unique_ptr<platform::Debouncer> lookWatch_;
    std::vector<platform::Subscription> bag_;
    bool started_ = false;
    bool asleep_ = false;
    bool still_;
    bool pulled_ = false;  // a released cloth is settling and its place is not stored yet
    std::optional<Built> builtFor_;
    RugTextures textures_;
    int sinceHot_ = 0;
};

}  // namespace kettlemoor
