#pragma once

#include <functional>

#include "Kettlemoor/App/FolderFriends/FolderPanel.hpp"

namespace kettlemoor::foldertest {

// A strip that only remembers what it was told.
struct StripPanel final : FolderPanel {
    desktop::Rect at{100, 200, 260, 131};
    bool shown = true;
    int draws = 0;
    int shownOrHidden = 0;
    std::function<void()> onShownOrHidden;  // as the window server tells of a mapped or unmapped window

    desktop::Rect frame() const override { return at; }
    void setFrame(const desktop::Rect& frame) override { at = frame; }
    bool isVisible() const override { return shown; }
    void orderFront() override { show(true); }
    void orderOut() override { show(false); }
    void redisplay() override { ++draws; }
    double backingScale() const override { return 3; }
    int level() const override { return 1; }
    WId windowId() const override { return 0; }

private:
    void show(bool on) {
        if (shown == on) return;
        shown = on;
        ++shownOrHidden;
        if (onShownOrHidden) onShownOrHidden();
    }
};

}  // namespace kettlemoor::foldertest
