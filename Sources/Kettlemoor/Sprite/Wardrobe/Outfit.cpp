/*
 * Converts an outfit to and from JSON. The four places are handled by one loop over two parallel
 * tables, names and member pointers, while nudges are read and written separately. Reading fills a
 * local outfit and moves it into the target last, so a throw leaves the caller's outfit as it was.
 */
#include "Kettlemoor/Sprite/Wardrobe/Outfit.hpp"

#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {
namespace {

constexpr const char* kPlaces[] = {"head", "eyes", "neck", "shirt"};

// The order must match kPlaces, or an item would be stored under another place's name. The index
// is not checked.
std::optional<std::string> Outfit::*placeField(std::size_t index) {
    static constexpr std::optional<std::string> Outfit::*fields[] = {&Outfit::head, &Outfit::eyes, &Outfit::neck,
                                                                     &Outfit::shirt};
    return fields[index];
}

}  // namespace

void to_json(nlohmann::json& json, const Outfit& outfit) {
    json = nlohmann::json::object();
    for (std::size_t i = 0; i < std::size(kPlaces); ++i) {
        if (const auto& item = outfit.*placeField(i)) json[kPlaces[i]] = *item;
    }
    // A present but empty map is written as an empty object, so it reads back as present and the
    // outfits still compare equal.
    if (outfit.nudges) {
        auto& nudges = json["nudges"] = nlohmann::json::object();
        for (const auto& [key, nudge] : *outfit.nudges) nudges[key] = {{"dx", nudge.dx}, {"dy", nudge.dy}};
    }
}

void from_json(const nlohmann::json& json, Outfit& outfit) {
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "an outfit is an object", &json);
    Outfit read;
    for (std::size_t i = 0; i < std::size(kPlaces); ++i) {
        const auto found = json.find(kPlaces[i]);
        // A null counts as absent; any other value that is not a string throws.
        if (found != json.end() && !found->is_null()) read.*placeField(i) = found->get<std::string>();
    }
    if (const auto found = json.find("nudges"); found != json.end() && !found->is_null()) {
        if (!found->is_object()) throw nlohmann::json::type_error::create(302, "nudges is an object", &*found);
        std::map<std::string, Outfit::Nudge> nudges;
        for (const auto& [key, value] : found->items()) {
            // at throws when dx or dy is missing. The range is not limited here; drawItem clamps
            // when it draws.
            nudges[key] = {tessel::exactInteger(value.at("dx")), tessel::exactInteger(value.at("dy"))};
        }
        read.nudges = std::move(nudges);
    }
    outfit = std::move(read);
}

}  // namespace kettlemoor
