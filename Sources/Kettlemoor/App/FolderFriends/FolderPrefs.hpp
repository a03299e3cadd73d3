#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "Kettlemoor/App/FolderFriends/FolderIconStyle.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "Platform/Settings/SettingsStore.hpp"

namespace kettlemoor {

// What the user chooses for the folder friends, stored as JSON data under "folderFriends".
struct FolderPrefs {
    static constexpr std::string_view settingsKey = "folderFriends";

    bool on = false;
    BuddySize size = BuddySize::medium;
    bool everyWindow = false;
    FolderIconStyle iconStyle = FolderIconStyle::stand;

    friend bool operator==(const FolderPrefs&, const FolderPrefs&) = default;

    // The stored form: {"on", "size", "everyWindow", "iconStyle"} in that order.
    std::optional<std::string> encoded() const;
    // None when the text is no JSON object.
    static std::optional<FolderPrefs> decoded(std::string_view json);
    // The prefs a stored value holds, else the defaults.
    static FolderPrefs stored(const std::optional<platform::SettingsValue::Data>& data);
};

// Lenient, key by key: a key that is missing, null, of the wrong type or names no case keeps its
// default. Throws only for a value that is no object.
void from_json(const nlohmann::json& json, FolderPrefs& prefs);

}  // namespace kettlemoor
