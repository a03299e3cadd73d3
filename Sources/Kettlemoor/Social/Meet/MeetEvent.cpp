/*
 * Converts a room event to compact JSON text and back. Writing starts from the two required keys
 * and adds the optional fields that are set; reading parses the text and fills a fresh event key
 * by key, giving up on the whole event at the first value of the wrong form. Both directions turn
 * the JSON library's exceptions into an empty result, so the small helpers can simply let them
 * pass.
 */
#include "Kettlemoor/Social/Meet/MeetEvent.hpp"

#include <nlohmann/json.hpp>

#include "Kettlemoor/Social/Meet/MeetLook.hpp"
#include "TesselCore/JsonDepth.hpp"

namespace kettlemoor {
namespace {

using nlohmann::json;

// A present, non-null member.
const json* member(const json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

template <class T>
void read(const json& object, const char* key, std::optional<T>& field) {
    if (const json* value = member(object, key)) field = value->get<T>();
}

// Integers take their own path because get<std::int64_t> would turn 2.7 into 2 without an error.
void readInteger(const json& object, const char* key, std::optional<std::int64_t>& field) {
    if (const json* value = member(object, key)) field = tessel::exactInteger(*value);
}

}  // namespace

std::string_view rawValue(MeetEvent::Kind kind) {
    // Indexed by the enum's numeric value, so the order must match Kind exactly: ko is 10 and
    // picks the eleventh text.
    static constexpr std::string_view names[] = {"hello", "status", "emote", "fortune", "line",   "bye",     "note",
                                                 "doodle", "draw",  "hit",   "ko",      "typing", "presence"};
    return names[static_cast<std::size_t>(kind)];
}

std::optional<std::string> MeetEvent::encoded() const {
    try {
        json object = {{"kind", kind}, {"name", name}};
        if (status) object["status"] = *status;
        if (text) object["text"] = *text;
        if (note) object["note"] = *note;
        if (doodle) object["doodle"] = *doodle;
        if (draw) {
            const auto share = draw->encoded();
            if (!share) return std::nullopt;
            // The share arrives as text; parsing it nests it as an object instead of an escaped
            // string.
            object["draw"] = json::parse(*share);
        }
        if (item) object["item"] = *item;
        if (target) object["target"] = *target;
        if (seconds) object["seconds"] = *seconds;
        if (look) object["look"] = *look;
        if (id) object["id"] = *id;
        return object.dump();
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

std::optional<MeetEvent> MeetEvent::decode(std::string_view text) {
    try {
        const json object = tessel::jsondepth::parseOrThrow(text);
        if (!object.is_object()) return std::nullopt;
        MeetEvent event;
        event.kind = object.at("kind").get<Kind>();
        event.name = object.at("name").get<std::string>();
        read(object, "status", event.status);
        read(object, "text", event.text);
        read(object, "note", event.note);
        read(object, "doodle", event.doodle);
        if (const json* share = member(object, "draw")) {
            event.draw = DrawShare::decode(share->dump());
            // A share that is present but unreadable fails the event, so it can't be mistaken for
            // an absent one.
            if (!event.draw) return std::nullopt;
        }
        readInteger(object, "item", event.item);
        read(object, "target", event.target);
        readInteger(object, "seconds", event.seconds);
        read(object, "look", event.look);
        read(object, "id", event.id);
        return event;
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

}  // namespace kettlemoor
