#pragma once

#include <filesystem>
#include <span>

#include "Kettlemoor/UI/Shots/DesktopScenesQA.hpp"

namespace kettlemoor::DesktopQA {

// The focus bubble's content in sample sessions, none of them running: six states side by side
// (a task five minutes into a 25-minute goal, past the goal, paused at twelve minutes, past a
// 50-minute goal, no goal, large with a task) and one widget per colour theme. For each look in
// order, "focus-states-<suffix>.png" then "focus-themes-<suffix>.png". Every sample is a timer of
// its own on a clock that stands at the moment this was called; their settings land in the
// settings store of the moment. The first failing snapshot ends it with its error.
void focusWidgets(const std::filesystem::path& folder, std::span<const Look> looks, const Snapshot& snapshot);

}  // namespace kettlemoor::DesktopQA
