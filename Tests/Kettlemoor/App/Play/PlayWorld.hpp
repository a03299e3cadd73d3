/*
 * Sets up a PlayMode whose desktop, clock and settings all belong to the test, so a round needs no
 * real windows and no real waiting. The constructor fills a PlayDesk with lambdas over the
 * struct's own fields and hands it to PlayMode: a test changes windows, stood or movesOpen and the
 * next call through the desk sees it, while lending, giving back and activating leave their traces
 * in log, givenBackAt and activated. Time moves when wait advances the manual queue, and key types
 * into the visible key strip.
 */
#pragma once

#include <QApplication>
#include <QKeyEvent>

#include "Kettlemoor/App/BuddyFrames/BuddyCut.hpp"
#include "Kettlemoor/App/Kit/DesktopFriendSprites.hpp"
#include "Kettlemoor/App/Play/PlayKeyPanel.hpp"
#include "Kettlemoor/App/Play/PlayMode.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/QtTestApp.hpp"

namespace kettlemoor::playtest {

// Play mode over a desktop of the test's own: one 1280 x 800 screen, one window of another
// program whose top lies at y 400 between x 300 and 700, and the character lent from above it;
// drawn, the players wear the user's own character, else a look without pictures.
struct PlayWorld {
    platform::ManualQueue queue;
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    CustomCharacterStore customs{std::vector<CustomCharacter>{}};
    // Must stay below store and customs: members are initialised in declaration order and this one
    // uses both.
    AppSettings settings{store, customs, std::nullopt};
    // With y growing upwards, the rectangle {300, 100, 400, 300} spans x 300 to 700 and has its
    // top at 100 + 300 = 400.
    std::vector<desktop::ListedWindow> windows = {{7, 200, 0, {300, 100, 400, 300}, 1}};
    int windowReads = 0;
    // Centred over the window: 466 + 68 / 2 = 500, midway between 300 and 700. An empty value
    // lends the character without a place.
    std::optional<desktop::Rect> stood = desktop::Rect{466, 600, 68, 40};
    std::vector<std::string> log;
    std::optional<desktop::Point> givenBackAt;
    std::vector<std::uint32_t> activated;
    bool movesOpen = false;  // the playMoves plugin may run
    platform::Signal<> screensChanged;
    std::unique_ptr<PlayMode> play;

    explicit PlayWorld(bool drawn = false) {
        qtTestApp();
        PlayDesk desk;
        desk.queue = &queue;
        // This lambda and those below hold the address of this PlayWorld, so it has to stay where
        // it was built.
        desk.windows = [this] {
            ++windowReads;
            return windows;
        };
        desk.me = 100;
        desk.screens = [] { return desktop::ScreenSpace({{{0, 0, 1280, 800}, {0, 0, 1280, 800}, 1}}); };
        desk.lend = [this](const std::optional<std::string>&) {
            log.push_back("lent");
            return PlayDesk::Lent{stood, std::nullopt};
        };
        desk.giveBack = [this](const std::optional<std::string>&, desktop::Point feet) {
            log.push_back("back");
            givenBackAt = feet;
        };
        desk.pixelSize = [] { return 2.0; };
        desk.look = [this, drawn](const std::optional<std::string>& character, double pixelSize) {
            if (drawn) return Look(BuddyCut::from(DesktopFriendSprites::cache(character, pixelSize, settings)));
            Look look;
            look.size = {68, 40};
            return look;
        };
        desk.movesOpen = [this] { return movesOpen; };
        desk.stopClickGames = [this] { log.push_back("click games stopped"); };
        desk.frontWindow = [] { return std::optional<std::uint32_t>(77); };
        desk.activate = [this](std::uint32_t window) { activated.push_back(window); };
        desk.endSignals = {&screensChanged};
        play = std::make_unique<PlayMode>(store, settings, customs, std::move(desk));
    }
    // Play goes first, while the log, the signal and the other fields its lambdas reach still
    // exist.
    ~PlayWorld() { play.reset(); }

    void wait(double seconds) { queue.advance(std::chrono::duration<double>(seconds)); }

    // The key strip as the user types into it.
    static PlayKeyPanel* panel() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // A hidden strip is passed over, so a null result means there is none to type into,
            // and key then sends nothing.
            if (auto* strip = dynamic_cast<PlayKeyPanel*>(w); strip && strip->isVisible()) return strip;
        }
        return nullptr;
    }
    static void key(int code, bool down = true) {
        QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, code, Qt::NoModifier);
        if (auto* strip = panel()) QCoreApplication::sendEvent(strip, &event);
    }
};

}  // namespace kettlemoor::playtest
