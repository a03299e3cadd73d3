#pragma once

#include <set>
#include <string>
#include <string_view>

namespace kettlemoor {

// The one id an application has in the program's tables and stored lists, from the names this
// desktop gives it: desktop entry ids, Flatpak ids and WM_CLASS values. An application the tables
// also know from the other platform keeps that platform's id, so lists and records kept under it
// still match; one that only runs here is known by its desktop entry id.
struct AppNames {
    // This program: its desktop entry is kettlemoor.desktop and its windows' class "Kettlemoor".
    static constexpr std::string_view own = "kettlemoor";

    // The table id of the application a name stands for, case ignored; the name unchanged when
    // no application of the tables has it.
    static std::string tableId(std::string_view name);

    // The session and its shell, the panels and docks, the file managers and what draws the
    // desktop, keyrings and authentication agents, settings, package managers and the other
    // system tools: neither the cleaner nor the paw ever quits them. Table ids.
    static const std::set<std::string>& systemTools();
};

}  // namespace kettlemoor
