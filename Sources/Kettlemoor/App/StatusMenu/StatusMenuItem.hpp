#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kettlemoor {

// One row of the status-bar menu as plain data, so the menu's structure can be checked without a
// display; StatusMenuIcon turns a list of them into the Qt menu.
struct StatusMenuItem {
    enum class Kind { action, label, separator, submenu, quit };

    Kind kind = Kind::label;
    std::string title;
    bool on = false;                    // shows a check mark
    std::function<void()> run;          // action and quit rows
    std::vector<StatusMenuItem> items;  // submenu rows

    // A row that runs the closure when chosen.
    static StatusMenuItem action(std::string title, bool on, std::function<void()> run) {
        return {Kind::action, std::move(title), on, std::move(run), {}};
    }
    // A disabled row that only shows its title.
    static StatusMenuItem label(std::string title) { return {Kind::label, std::move(title), false, {}, {}}; }
    static StatusMenuItem separator() { return {Kind::separator, {}, false, {}, {}}; }
    static StatusMenuItem submenu(std::string title, std::vector<StatusMenuItem> items) {
        return {Kind::submenu, std::move(title), false, {}, std::move(items)};
    }
    // The one row with a key equivalent (Ctrl+Q).
    static StatusMenuItem quit(std::string title, std::function<void()> run) {
        return {Kind::quit, std::move(title), false, std::move(run), {}};
    }
};

}  // namespace kettlemoor
