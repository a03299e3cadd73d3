/*
 * Flips a group of switches between hidden and restored, with the stored name list as the only
 * record of which comes next. Each call fills one of two lists, hide or bring back, and the loops
 * then apply both.
 */
#include "Kettlemoor/Services/Kit/DesktopHide.hpp"

#include <algorithm>

namespace kettlemoor::DesktopHide {
namespace {
constexpr std::string_view kHiddenKey = "hotkeys.hidden";

std::optional<std::vector<std::string>> storedNames(const platform::SettingsStore& store) {
    const auto value = store.value(kHiddenKey);
    // A value that isn't an array counts as no list, so the next toggle hides.
    const auto* array = value ? value->get<platform::SettingsValue::Array>() : nullptr;
    if (!array) return std::nullopt;
    std::vector<std::string> names;
    for (const auto& entry : *array) {
        if (const auto* text = entry.get<std::string>()) names.push_back(*text);
    }
    return names;
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}
}  // namespace

bool toggle(platform::SettingsStore& defaults, const std::vector<Switch>& switches) {
    std::vector<std::string> showing;
    // Every state is read before any setter runs, so one switch's side effects can't alter the
    // list.
    for (const auto& entry : switches) {
        if (entry.isOn()) showing.push_back(entry.name);
    }
    std::vector<std::string> toHide;
    std::vector<std::string> toBringBack;
    if (auto stored = storedNames(defaults)) {
        toBringBack = std::move(*stored);
    } else {
        toHide = std::move(showing);
    }
    for (const auto& entry : switches) {
        if (contains(toHide, entry.name)) entry.set(false);
    }
    for (const auto& entry : switches) {
        if (contains(toBringBack, entry.name)) entry.set(true);
    }
    // Also reached when nothing was on: storing an empty list then would make the next call a
    // bring-back that restores nothing.
    if (toHide.empty()) {
        defaults.remove(kHiddenKey);
        return false;
    }
    platform::SettingsValue::Array names(toHide.begin(), toHide.end());
    defaults.set(kHiddenKey, std::move(names));
    return true;
}

}  // namespace kettlemoor::DesktopHide
