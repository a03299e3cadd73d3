#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/App/GroupDraw/DrawBook.hpp"
#include "Kettlemoor/App/GroupDraw/DrawPeers.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// The group draw: the settings of the next draw, the day's book, the draw on the stage with its
// animation clock and the notice line. Main thread only.
class GroupDraw {
public:
    // What the model asks of the desktop, so tests run it without one.
    struct Hooks {
        std::function<std::uint64_t()> seed;        // the secure random source
        std::function<bool()> reduceMotion;         // draws land at once
        std::function<bool()> quiet;                // quiet mode, a meeting or a recording
        std::function<void(std::string)> announce;  // a line for the character to say
        std::function<bool()> panelVisible;
        std::function<void()> openPanel;            // makes the panel once, fresh content, to the front
    };

    struct Audience {
        std::vector<std::string> nearby;
        bool meet = false;
    };

    static constexpr double distantPast = -62'135'769'600.0;  // the year 1, in seconds since 1970

    GroupDraw(std::shared_ptr<platform::SettingsStore> defaults, platform::MainQueue& queue, DrawPeers& peers,
              Hooks hooks);
    GroupDraw(const GroupDraw&) = delete;
    GroupDraw& operator=(const GroupDraw&) = delete;

    static GroupDraw& shared();

    // Announced after every change of a member below.
    platform::Signal<> changed;

    DrawGame game() const { return game_; }
    void setGame(DrawGame game);
    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::vector<std::string>& items() const { return items_; }
    // Stored under "draw.items" at once.
    void setItems(std::vector<std::string> items);
    void removeItem(std::size_t position);
    bool share() const { return share_; }
    void setShare(bool share);
    const DrawBook& book() const { return book_; }
    const std::optional<DrawRecord>& stage() const { return stage_; }
    double started() const { return started_; }
    bool landed() const { return landed_; }
    const std::optional<std::string>& notice() const { return notice_; }

    bool start(double now);
    void received(const DrawShare& share, std::string_view name, const std::string& sender, bool bubble, double now);
    void play(const DrawRecord& record);
    void show();
    bool add(std::string_view item);
    void addPeople();
    void remove(const std::string& id);
    void end(const std::string& id);
    Audience audience() const;
    void qaSet(std::optional<DrawRecord> stage, DrawBook book);

    platform::SettingsStore& defaults() { return *defaults_; }
    platform::MainQueue& queue() { return queue_; }

private:
    void storeItems();
    void publish();

    std::shared_ptr<platform::SettingsStore> defaults_;
    platform::MainQueue& queue_;
    DrawPeers& peers_;
    Hooks hooks_;

    DrawGame game_;
    std::string title_;
    std::vector<std::string> items_;
    bool share_ = true;
    DrawBook book_;
    std::optional<DrawRecord> stage_;
    double started_ = distantPast;
    bool landed_ = true;
    std::optional<std::string> notice_;
    platform::Cancellable land_;
};

}  // namespace kettlemoor
