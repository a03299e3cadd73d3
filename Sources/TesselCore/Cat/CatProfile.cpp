/*
 * Holds the table of built-in cats and converts profiles to and from JSON. The first request for
 * the presets turns the table rows into profiles with localised names and parsed colours, and that
 * list is kept for the rest of the run; the default cat is copied from it. Reading JSON checks
 * types strictly and replaces the target profile only once everything has been read. Writing
 * leaves out an absent trait list, so it stays distinct from an empty one.
 */
#include "TesselCore/Cat/CatProfile.hpp"

#include <algorithm>

#include "TesselCore/Text/Localization.hpp"

namespace tessel {

// The switches in these overloads have no default, so a compiler can warn when a new enumerator
// lacks its text. The views point at string literals and stay valid for the whole run.
std::string_view rawValue(CatEars ears) {
    switch (ears) {
        case CatEars::pointy: return "pointy";
        case CatEars::folded: return "folded";
    }
    // Reached only by a value outside the enumeration, for instance from a cast; the result is an
    // empty view.
    return {};
}

std::string_view rawValue(CatTail tail) {
    switch (tail) {
        case CatTail::long_: return "long";
        case CatTail::short_: return "short";
        case CatTail::fluffy: return "fluffy";
    }
    return {};
}

std::string_view rawValue(CatCoat coat) {
    switch (coat) {
        case CatCoat::solid: return "solid";
        case CatCoat::tabby: return "tabby";
        case CatCoat::calico: return "calico";
        case CatCoat::tuxedo: return "tuxedo";
        case CatCoat::pointed: return "pointed";
        case CatCoat::bicolor: return "bicolor";
    }
    return {};
}

std::string_view rawValue(CatBuild build) {
    switch (build) {
        case CatBuild::small: return "small";
        case CatBuild::medium: return "medium";
        case CatBuild::large: return "large";
    }
    return {};
}

std::string_view rawValue(CatTrait trait) {
    switch (trait) {
        case CatTrait::flatFace: return "flatFace";
        case CatTrait::chubby: return "chubby";
        case CatTrait::silverBack: return "silverBack";
        case CatTrait::lynxTufts: return "lynxTufts";
    }
    return {};
}

// An absent list and an empty one both give false. The test of traits comes first because the
// optional may be dereferenced only when it holds a list.
bool CatProfile::has(CatTrait trait) const {
    return traits && std::find(traits->begin(), traits->end(), trait) != traits->end();
}

namespace {

// Rows fill these fields by position, so the order here must match the table: swapping two bools
// or two colour texts would still compile. A row carries at most one trait, and {} means none.
struct PresetRow {
    std::string_view id;
    std::string_view name;
    CatEars ears;
    CatTail tail;
    CatCoat coat;
    CatBuild build;
    bool fluffy;
    bool shortLegs;
    std::string_view base, secondary, accent, eye, nose;
    std::optional<CatTrait> trait;
};

using enum CatEars;
using enum CatCoat;
using enum CatBuild;

// clang-format off
const PresetRow presetRows[] = {
    {"korean-shorthair", "코리안 숏헤어(고등어)", pointy, CatTail::long_, tabby, medium, false, false, "#9C968C", "#4E4A45", "#E9E4DA", "#B9C94A", "#E88A9A", {}},
    {"cheese-tabby", "치즈 태비", pointy, CatTail::long_, tabby, medium, false, false, "#EBA75C", "#C2672A", "#FBE8CC", "#E0A52E", "#E88A9A", {}},
    {"calico", "삼색이", pointy, CatTail::long_, calico, medium, false, false, "#F8F4EC", "#E39140", "#2E2A2A", "#D9B23A", "#E88A9A", {}},
    {"tuxedo", "턱시도", pointy, CatTail::long_, tuxedo, medium, false, false, "#26252B", "#F6F5F1", "#F6F5F1", "#A8D255", "#E88A9A", {}},
    {"russian-blue", "러시안 블루", pointy, CatTail::long_, solid, small, false, false, "#8C9BAD", "#8C9BAD", "#B4C0CE", "#5FCB6C", "#5C6675", CatTrait::silverBack},
    {"persian", "페르시안", pointy, CatTail::fluffy, solid, large, true, false, "#F4ECE2", "#F4ECE2", "#FFFFFF", "#E38B35", "#E88A9A", CatTrait::flatFace},
    {"siamese", "샴", pointy, CatTail::long_, pointed, small, false, false, "#F2E6D0", "#5B4335", "#F2E6D0", "#4F9BEA", "#4A362B", {}},
    {"munchkin", "먼치킨", pointy, CatTail::long_, bicolor, small, false, true, "#DDB083", "#FAF6EF", "#FAF6EF", "#C9A238", "#E88A9A", {}},
    {"scottish-fold", "스코티시 폴드", folded, CatTail::long_, bicolor, medium, false, false, "#8E939B", "#F4F3F0", "#F4F3F0", "#E39A3B", "#E88A9A", {}},
    {"norwegian-forest", "노르웨이 숲", pointy, CatTail::fluffy, tabby, large, true, false, "#8C6D4F", "#4A3828", "#F1E6D6", "#C8B23C", "#E88A9A", CatTrait::lynxTufts},
    {"british-shorthair", "브리티시 숏헤어", pointy, CatTail::short_, solid, large, false, false, "#7C8696", "#7C8696", "#A0A9B8", "#E8973A", "#5A606A", CatTrait::chubby},
    {"black-cat", "검은 고양이", pointy, CatTail::long_, solid, medium, false, false, "#232227", "#232227", "#3A3940", "#F2CF45", "#3A3940", {}},
};
// clang-format on

std::vector<CatPreset> makePresets() {
    // A row without a trait gives an absent list, not an empty one: "calico" ends up with no
    // traits at all, "persian" with a list holding just flatFace.
    std::vector<CatPreset> presets;
    for (const PresetRow& row : presetRows) {
        // The profile below copies this name before the preset takes it by move, so preset and
        // profile carry the same text.
        std::string name = L(row.name);
        CatProfile profile{
            .name = name,
            .ears = row.ears,
            .tail = row.tail,
            .coat = row.coat,
            .build = row.build,
            .fluffy = row.fluffy,
            .shortLegs = row.shortLegs,
            .baseColor = RGBColor::fromHex(row.base),
            .secondaryColor = RGBColor::fromHex(row.secondary),
            .accentColor = RGBColor::fromHex(row.accent),
            .eyeColor = RGBColor::fromHex(row.eye),
            .noseColor = RGBColor::fromHex(row.nose),
            .traits = row.trait ? std::optional(std::vector{*row.trait}) : std::nullopt,
        };
        presets.push_back({std::string(row.id), std::move(name), std::move(profile)});
    }
    return presets;
}

// Hands its argument back so the check can wrap an expression. Without it, find() on an array
// would simply report no "traits", and the error would come only from the first at().
template <class BasicJson>
const BasicJson& object(const BasicJson& json) {
    if (!json.is_object()) throw BasicJson::type_error::create(302, "expected an object", &json);
    return json;
}

// Nothing is converted: a 1 or the text "true" is refused, not read as a flag.
template <class BasicJson>
bool readBoolean(const BasicJson& json) {
    if (!json.is_boolean()) throw BasicJson::type_error::create(302, "expected a boolean", &json);
    return json.template get<bool>();
}

template <class BasicJson>
std::string readString(const BasicJson& json) {
    if (!json.is_string()) throw BasicJson::type_error::create(302, "expected a string", &json);
    return json.template get<std::string>();
}

}  // namespace

// Initialising a local static is thread-safe and happens once, so references into the list stay
// valid and the names are not localised again later.
const std::vector<CatPreset>& CatProfile::presets() {
    static const std::vector<CatPreset> list = makePresets();
    return list;
}

// The first call also builds the whole preset list if that has not happened yet. front() needs a
// non-empty table, and moving another row to the top changes the default cat.
const CatProfile& CatProfile::defaultCat() {
    static const CatProfile cat = presets().front().profile;
    return cat;
}

template <class BasicJson>
void to_json(BasicJson& json, const CatProfile& profile) {
    // Starts from a fresh object, so nothing json held before survives.
    json = BasicJson::object();
    json["name"] = profile.name;
    json["ears"] = profile.ears;
    json["tail"] = profile.tail;
    json["coat"] = profile.coat;
    json["build"] = profile.build;
    json["fluffy"] = profile.fluffy;
    json["shortLegs"] = profile.shortLegs;
    json["baseColor"] = profile.baseColor;
    json["secondaryColor"] = profile.secondaryColor;
    json["accentColor"] = profile.accentColor;
    json["eyeColor"] = profile.eyeColor;
    json["noseColor"] = profile.noseColor;
    // An empty list is still written, as [], and reads back as an empty list. Equality treats that
    // as different from an absent one.
    if (profile.traits) json["traits"] = *profile.traits;
}

template <class BasicJson>
void from_json(const BasicJson& json, CatProfile& profile) {
    const BasicJson& o = object(json);
    std::optional<std::vector<CatTrait>> traits;
    // Uses find() because this key may be missing, where at() would throw. Missing and null both
    // leave traits without a value.
    if (const auto found = o.find("traits"); found != o.end() && !found->is_null()) {
        if (!found->is_array()) throw BasicJson::type_error::create(302, "traits: expected an array", &*found);
        traits = found->template get<std::vector<CatTrait>>();
    }
    // The new profile is complete before it is assigned, so an exception from one of the keys
    // leaves the caller's profile as it was. The initialisers run in the order written: with
    // "name" and "eyeColor" both missing, the exception concerns "name".
    profile = CatProfile{
        .name = readString(o.at("name")),
        .ears = o.at("ears").template get<CatEars>(),
        .tail = o.at("tail").template get<CatTail>(),
        .coat = o.at("coat").template get<CatCoat>(),
        .build = o.at("build").template get<CatBuild>(),
        .fluffy = readBoolean(o.at("fluffy")),
        .shortLegs = readBoolean(o.at("shortLegs")),
        .baseColor = o.at("baseColor").template get<RGBColor>(),
        .secondaryColor = o.at("secondaryColor").template get<RGBColor>(),
        .accentColor = o.at("accentColor").template get<RGBColor>(),
        .eyeColor = o.at("eyeColor").template get<RGBColor>(),
        .noseColor = o.at("noseColor").template get<RGBColor>(),
        .traits = std::move(traits),
    };
}

// The template bodies are defined here and not in the header, so each JSON type needs its own
// instantiation, paired with an extern declaration there. Another JSON type would compile but fail
// to link.
template void to_json(nlohmann::json&, const CatProfile&);
template void to_json(nlohmann::ordered_json&, const CatProfile&);
template void from_json(const nlohmann::json&, CatProfile&);
template void from_json(const nlohmann::ordered_json&, CatProfile&);

}  // namespace tessel
