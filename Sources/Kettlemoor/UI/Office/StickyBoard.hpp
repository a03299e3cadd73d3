#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Kettlemoor/App/Office/StickyStore.hpp"
#include "Kettlemoor/UI/Office/StickyWindow.hpp"
#include "Platform/Debouncer.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// The sticky notes on the desktop: one note window for each note of the store, kept in line with
// it from start() on. What the store could not keep is told from then on too: what reading the
// file found, and each run of failed saves until a save works again. Main thread only.
class StickyBoard {
public:
    using Tell = std::function<void(const StickyStore::Trouble&)>;

    // over: takes back what tell said of failed saves once a save works again.
    StickyBoard(StickyStore& store, platform::MainQueue& queue, StickyWindow::Desk desk, Tell tell = {}, Tell over = {});
    StickyBoard(const StickyBoard&) = delete;
    StickyBoard& operator=(const StickyBoard&) = delete;

    // Over the shared store and the desktop; typing in a note brings the cursor buddy along, and
    // the store's troubles are said in the character's bubble.
    static StickyBoard& shared();

    // Shows the stored notes and follows the store from then on.
    void start();
    // Sticks a new note on the first screen's visible frame and brings it up for typing; nothing
    // without a screen or at the store's limit.
    void addNote();

    const std::map<std::string, std::unique_ptr<StickyWindow>>& windows() const { return windows_; }

private:
    void sync();

    StickyStore& store_;
    platform::MainQueue& queue_;
    StickyWindow::Desk desk_;
    Tell tell_;
    Tell over_;
    platform::Subscription troubles_;
    platform::Subscription recovered_;
    std::map<std::string, std::unique_ptr<StickyWindow>> windows_;
    // The store announces before it changes: the windows follow on the next turn.
    platform::Debouncer changed_;
    bool started_ = false;
};

}  // namespace kettlemoor
