/*
 * Turns the folder friends' preferences into JSON text and back. encoded writes the four keys;
 * decoded and stored hand over to the slotjson helpers, while from_json does the field-by-field
 * reading. rawValue and fromRawValue have to agree on each case's text, or a saved choice reads
 * back as the default.
 */
#include "Kettlemoor/App/FolderFriends/FolderPrefs.hpp"

#include <nlohmann/json.hpp>

#include "Kettlemoor/App/Meadow/SlotPrefsJson.hpp"

namespace kettlemoor {

namespace {

using nlohmann::json;

// The case the text under the key names, else none.
template <class E>
std::optional<E> namedCase(const json& object, std::string_view key) {
    const json* value = slotjson::present(object, key);
    if (!value || !value->is_string()) return std::nullopt;
    return tessel::fromRawValue<E>(value->get<std::string>());
}

// Takes real JSON booleans only: a number such as 1 or the text "true" gives the fallback.
bool switchOr(const json& object, std::string_view key, bool fallback) {
    const json* value = slotjson::present(object, key);
    return value && value->is_boolean() ? value->get<bool>() : fallback;
}

}  // namespace

std::optional<std::string> FolderPrefs::encoded() const {
    // ordered_json keeps the order of insertion; a plain json object would sort the keys by name.
    nlohmann::ordered_json out;
    out["on"] = on;
    out["size"] = rawValue(size);
    out["everyWindow"] = everyWindow;
    out["iconStyle"] = rawValue(iconStyle);
    return out.dump();
}

std::optional<FolderPrefs> FolderPrefs::decoded(std::string_view text) {
    return slotjson::decoded<FolderPrefs>(text);
}

FolderPrefs FolderPrefs::stored(const std::optional<platform::SettingsValue::Data>& data) {
    return slotjson::stored<FolderPrefs>(data);
}

void from_json(const json& in, FolderPrefs& prefs) {
    if (!in.is_object()) slotjson::reject(in, "folderFriends is not an object");
    const FolderPrefs fallback;
    // Reading goes into a fresh value that is assigned at the end, so prefs stays untouched if
    // anything throws on the way. Nothing of its earlier content survives either: {"on": true,
    // "size": 7} gives on with the medium size, whatever prefs held before.
    FolderPrefs read;
    read.on = switchOr(in, "on", fallback.on);
    read.size = namedCase<BuddySize>(in, "size").value_or(fallback.size);
    read.everyWindow = switchOr(in, "everyWindow", fallback.everyWindow);
    read.iconStyle = namedCase<FolderIconStyle>(in, "iconStyle").value_or(fallback.iconStyle);
    prefs = read;
}

}  // namespace kettlemoor
