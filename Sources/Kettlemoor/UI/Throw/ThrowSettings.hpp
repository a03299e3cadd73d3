#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Settings/SettingsStore.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The throwing game's settings block: its switch, what a click on a friend's character throws
// (one of the usable throwables, or a walking move instead) and the guard against being knocked
// out. Every choice is written to the "social.throw" keys at once.
class ThrowSettings {
public:
    // Over the program's settings and the season items the user owns.
    ThrowSettings();
    ThrowSettings(std::shared_ptr<platform::SettingsStore> store, std::set<std::string> owned);

    viewkit::View body() const;

    // The choice menu's entries, (label, value): "item:" and a wire number, or "move:" and a move.
    std::vector<std::pair<std::string, std::string>> choices() const;
    std::string choice() const;
    void choose(const std::string& value) const;
    // The chosen choice as a menu title: a throwable's name after "🎯 ", or the walking move.
    std::string menuTitle() const;

private:
    std::shared_ptr<platform::SettingsStore> store_;
    std::set<std::string> owned_;
};

}  // namespace kettlemoor
