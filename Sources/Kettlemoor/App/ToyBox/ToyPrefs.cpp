/*
 * Edits the toy box's preferences and converts them to and from JSON. Reading fills a fresh
 * ToyPrefs, passing list elements through decodedToy(), which gives a complete toy or none. Both
 * decoding and add() build toys through the Toy constructor, which forces the place into 0...1.
 */
#include "Kettlemoor/App/ToyBox/ToyPrefs.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "Platform/Uuid.hpp"

namespace kettlemoor {

namespace {

using nlohmann::json;

double unit(double value) {
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.5;
}

// A key that is missing or null counts as absent.
const json* present(const json& object, std::string_view key) {
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

double numberOr(const json& object, std::string_view key, double fallback) {
    const json* value = present(object, key);
    return value && value->is_number() ? value->get<double>() : fallback;
}

// None when the element is no toy: no object, an id that is no UUID, a missing or unknown kind.
std::optional<Toy> decodedToy(const json& element) {
    if (!element.is_object()) return std::nullopt;
    std::string id;
    // An id that is there but unusable drops the toy, whereas a missing or null one gets a new
    // UUID.
    if (const json* value = present(element, "id")) {
        auto canonical = value->is_string() ? platform::canonicalUUID(value->get<std::string>()) : std::nullopt;
        if (!canonical) return std::nullopt;
        id = std::move(*canonical);
    } else {
        id = platform::newUUID();
    }
    const json* kindText = present(element, "kind");
    if (!kindText || !kindText->is_string()) return std::nullopt;
    const auto kind = tessel::fromRawValue<ToyKind>(kindText->get<std::string>());
    if (!kind) return std::nullopt;
    return Toy(std::move(id), *kind, numberOr(element, "x", 0.5), numberOr(element, "y", 0));
}

}  // namespace

Toy::Toy(std::string toyID, ToyKind toyKind, double toyX, double toyY)
    : id(std::move(toyID)), kind(toyKind), x(unit(toyX)), y(unit(toyY)) {}

bool ToyPrefs::has(ToyKind kind) const {
    return std::any_of(toys.begin(), toys.end(), [kind](const Toy& toy) { return toy.kind == kind; });
}

bool ToyPrefs::add(ToyKind kind) {
    if (toys.size() >= maxToys) return false;
    // The count before the insertion sets the place: the first toy lands at 0.12, the second at
    // 0.27 and the sixth at 0.87.
    toys.emplace_back(platform::newUUID(), kind, 0.12 + 0.15 * static_cast<double>(toys.size()), 0);
    return true;
}

void ToyPrefs::remove(ToyKind kind) {
    std::erase_if(toys, [kind](const Toy& toy) { return toy.kind == kind; });
}

void to_json(json& out, const Toy& toy) {
    out = json{{"id", toy.id}, {"kind", rawValue(toy.kind)}, {"x", toy.x}, {"y", toy.y}};
}

void to_json(json& out, const ToyPrefs& prefs) {
    out = json{{"on", prefs.on}, {"toys", prefs.toys}};
}

void from_json(const json& in, ToyPrefs& prefs) {
    if (!in.is_object()) throw json::type_error::create(302, "desktopToys is not an object", &in);
    ToyPrefs read;
    if (const json* on = present(in, "on"); on && on->is_boolean()) read.on = on->get<bool>();
    if (const json* toys = present(in, "toys"); toys && toys->is_array()) {
        for (const json& element : *toys) {
            // Counts accepted toys, not elements read: eight elements of which two are bad still
            // give six toys.
            if (read.toys.size() == ToyPrefs::maxToys) break;
            if (auto toy = decodedToy(element)) read.toys.push_back(std::move(*toy));
        }
    }
    // Assigned last, so an exception thrown while reading leaves the caller's value untouched.
    prefs = std::move(read);
}

}  // namespace kettlemoor
