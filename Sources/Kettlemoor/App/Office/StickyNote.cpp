/*
 * Converts sticky notes and their colours to and from the stored JSON.
 */
#include "Kettlemoor/App/Office/StickyNote.hpp"

namespace kettlemoor {

std::string_view rawValue(StickyColor color) {
    switch (color) {
        case StickyColor::lemon: return "lemon";
        case StickyColor::peach: return "peach";
        case StickyColor::mint: return "mint";
        case StickyColor::sky: return "sky";
        case StickyColor::lilac: return "lilac";
    }
    // Reached only by a value outside the named cases.
    return "lemon";
}

void to_json(nlohmann::json& json, const StickyNote& note) {
    json = {{"id", note.id},         {"text", note.text}, {"color", note.color},
            {"folded", note.folded}, {"x", note.x},       {"y", note.y}};
}

void from_json(const nlohmann::json& json, StickyNote& note) {
    // at() throws on a missing key, so one incomplete note fails the reading of the whole list it
    // belongs to.
    json.at("id").get_to(note.id);
    json.at("text").get_to(note.text);
    json.at("color").get_to(note.color);
    json.at("folded").get_to(note.folded);
    note.x = json.at("x").get<double>();
    note.y = json.at("y").get<double>();
}

}  // namespace kettlemoor
