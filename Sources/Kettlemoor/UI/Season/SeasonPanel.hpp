#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QAction>
#include <QWidget>

#include "Kettlemoor/Updates/Seasons/SeasonCenter.hpp"
#include "Kettlemoor/UI/Season/SeasonBoardView.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"

namespace viewkit {
class HostWidget;
}

namespace kettlemoor {

// The floating window that holds the season board. Made on the first show and kept (closing it
// only hides it); every show deals a board when one is needed and puts in a fresh board view.
// Its frame is kept under "season.board". The shared panel outlives the application, so its window
// goes with the event loop and nothing shows it after that. Main thread only.
class SeasonPanel {
public:
    struct Services {
        SeasonCenter& center;
        platform::MainQueue& queue;
        std::shared_ptr<platform::SettingsStore> defaults;
        std::function<std::int64_t()> coins;  // the pet's
        platform::Signal<>* coinsChanged = nullptr;
        std::function<void(SeasonSound::Kind)> sound;
        std::function<viewkit::Color()> accent;
        std::function<bool()> reduceMotion;  // the system's setting
    };
    static constexpr int width = 380;
    static constexpr int height = 640;

    explicit SeasonPanel(Services services);
    ~SeasonPanel();
    SeasonPanel(const SeasonPanel&) = delete;
    SeasonPanel& operator=(const SeasonPanel&) = delete;

    static SeasonPanel& shared();
    // The play menu's item "시즌 뽑기판" while seasons are on, else nothing.
    static std::vector<QAction*> menuItems();
    static void show();

    // Asks for a board, makes the window on the first call, puts in a fresh board view and
    // brings the window to the front without activating the program.
    void present();
    QWidget* window() const;
    SeasonBoardView* board() const { return board_.get(); }

private:
    class Window;
    // Takes the window down with its board.
    void close();

    Services services_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<SeasonBoardView> board_;
    viewkit::HostWidget* host_ = nullptr;  // the window's child
    bool ended_ = false;
    QMetaObject::Connection quitting_;
};

}  // namespace kettlemoor
