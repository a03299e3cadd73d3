/*
 * Translates the rug's choices between memory, menu text and the JSON kept in the settings. Going
 * out, encoded() runs the encode template, which writes the rawValue strings. Coming in, stored()
 * calls fromData(), which calls decoded(), which parses the text and ends in from_json. An
 * unreadable field usually costs just that field, while a JSON exception that leaves from_json
 * rejects the whole value, and fromData turns it into none.
 */
#include "Kettlemoor/App/Rug/RugPrefs.hpp"

#include <nlohmann/json.hpp>

#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

// encode writes these strings into the settings, so renaming one changes the stored format. The
// return after the switch serves a number outside the enum and gives the default face.
std::string_view rawValue(RugFace face) {
    switch (face) {
        case RugFace::character: return "character";
        case RugFace::pattern: return "pattern";
        case RugFace::stripes: return "stripes";
        case RugFace::check: return "check";
        case RugFace::dots: return "dots";
        case RugFace::hearts: return "hearts";
        case RugFace::stars: return "stars";
        case RugFace::rainbow: return "rainbow";
        case RugFace::photo: return "photo";
    }
    return "character";
}

std::string label(RugFace face) {
    switch (face) {
        case RugFace::character: return tessel::L("캐릭터");
        case RugFace::pattern: return tessel::L("마름모");
        case RugFace::stripes: return tessel::L("줄무늬");
        case RugFace::check: return tessel::L("체크");
        case RugFace::dots: return tessel::L("물방울");
        case RugFace::hearts: return tessel::L("하트");
        case RugFace::stars: return tessel::L("별빛");
        case RugFace::rainbow: return tessel::L("무지개");
        case RugFace::photo: return tessel::L("내 이미지");
    }
    return {};
}

// A new sponsor face needs its own case here, because default reports it as having no gift.
std::optional<SponsorGift> gift(RugFace face) {
    switch (face) {
        case RugFace::hearts: return SponsorGift::rugHearts;
        case RugFace::stars: return SponsorGift::rugStars;
        case RugFace::rainbow: return SponsorGift::rugRainbow;
        default: return std::nullopt;
    }
}

std::vector<RugFace> offeredFaces(std::optional<RugFace> current, bool hasPhoto, const SponsorGifts& gifts) {
    auto faces = offered(current, gifts);
    // An empty current compares unequal to photo, so photo is dropped then too.
    if (!hasPhoto && current != RugFace::photo) std::erase(faces, RugFace::photo);
    return faces;
}

std::string_view rawValue(RugSize size) {
    switch (size) {
        case RugSize::small: return "small";
        case RugSize::normal: return "normal";
        case RugSize::large: return "large";
        case RugSize::huge: return "huge";
    }
    return "normal";
}

std::string label(RugSize size) {
    switch (size) {
        case RugSize::small: return tessel::L("작게");
        case RugSize::normal: return tessel::L("보통");
        case RugSize::large: return tessel::L("크게");
        case RugSize::huge: return tessel::L("아주 크게");
    }
    return {};
}

// This sets the flat rug's size: normal gives 15 × 17 = 255 by 10 × 17 = 170 points, huge 510 by
// 340.
double spacing(RugSize size) {
    switch (size) {
        case RugSize::small: return 12;
        case RugSize::normal: return 17;
        case RugSize::large: return 25;
        case RugSize::huge: return 34;
    }
    return 17;
}

std::string_view rawValue(RugSoftness softness) {
    switch (softness) {
        case RugSoftness::stiff: return "stiff";
        case RugSoftness::normal: return "normal";
        case RugSoftness::floppy: return "floppy";
    }
    return "normal";
}

std::string label(RugSoftness softness) {
    switch (softness) {
        case RugSoftness::stiff: return tessel::L("빳빳");
        case RugSoftness::normal: return tessel::L("보통");
        case RugSoftness::floppy: return tessel::L("흐물");
    }
    return {};
}

double bendStiffness(RugSoftness softness) {
    switch (softness) {
        case RugSoftness::stiff: return 0.9;
        case RugSoftness::normal: return 0.4;
        case RugSoftness::floppy: return 0.08;
    }
    return 0.4;
}

std::string_view rawValue(RugShape shape) {
    return shape == RugShape::character ? "character" : "rect";
}

std::string_view rawValue(RugFinish finish) {
    return finish == RugFinish::real ? "real" : "plain";
}

// With finish none, switching the shape from rect to character turns the look from plain to real.
// Once setLook has stored a finish, the shape no longer matters.
RugFinish RugPrefs::look() const {
    if (finish) return *finish;
    return shape == RugShape::character ? RugFinish::real : RugFinish::plain;
}

void RugPrefs::setLook(RugFinish value) {
    finish = value;
}

namespace {

// Reads the key into field when it holds a readable value; anything else leaves field as it was.
template <class T>
bool readLeniently(const nlohmann::json& json, std::string_view key, T& field) {
    const auto found = json.find(key);
    if (found == json.end() || found->is_null()) return false;
    try {
        // get builds the whole value before the assignment, so a throw leaves field untouched.
        field = found->get<T>();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

// Overload resolution prefers this more specialised form for optional fields; the inner call
// passes a plain T and so reaches the one above. An unreadable value leaves the optional as it was
// instead of filling it with an empty T.
template <class T>
void readLeniently(const nlohmann::json& json, std::string_view key, std::optional<T>& field) {
    if (T value{}; readLeniently(json, key, value)) field = std::move(value);
}

// ordered_json keeps the order of these assignments, which makes it the key order of encoded();
// nlohmann::json sorts its keys by name.
template <class Json>
Json encode(const RugPrefs& prefs) {
    Json json;
    json["on"] = prefs.on;
    json["softness"] = rawValue(prefs.softness);
    json["face"] = rawValue(prefs.face);
    json["color"] = rawValue(prefs.color);
    json["size"] = rawValue(prefs.size);
    json["shape"] = rawValue(prefs.shape);
    // An absent key stands for none, so a rug that follows its shape still does so after a reload.
    if (prefs.finish) json["finish"] = rawValue(*prefs.finish);
    if (prefs.character) json["character"] = *prefs.character;
    json["home"] = {prefs.home.x, prefs.home.y};
    return json;
}

}  // namespace

void to_json(nlohmann::json& json, const RugPrefs& prefs) {
    json = encode<nlohmann::json>(prefs);
}

std::string RugPrefs::encoded() const {
    return encode<nlohmann::ordered_json>(*this).dump();
}

RugPrefs RugPrefs::decoded(std::string_view text) {
    return tessel::jsondepth::parseOrThrow(text).get<RugPrefs>();
}

std::optional<RugPrefs> RugPrefs::fromData(const platform::SettingsValue::Data& data) {
    try {
        return decoded(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

// Rejected and missing data look alike in this result, so RugStore calls fromData itself to tell
// them apart.
RugPrefs RugPrefs::stored(const std::optional<platform::SettingsValue>& value) {
    const auto* data = value ? value->get<platform::SettingsValue::Data>() : nullptr;
    return (data ? fromData(*data) : std::nullopt).value_or(RugPrefs{});
}

void from_json(const nlohmann::json& json, RugPrefs& prefs) {
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "desktopRug is not an object", &json);
    // Fields are collected in a fresh value, so a throw leaves prefs unchanged, and absent keys
    // give defaults rather than what prefs held before.
    RugPrefs read;
    // This read is strict: "on": 1 makes get<bool> throw and rejects everything, while
    // "character": 5 merely leaves character at none.
    if (const auto on = json.find("on"); on != json.end() && !on->is_null()) read.on = on->get<bool>();
    readLeniently(json, "softness", read.softness);
    // The size is tested before the elements because indexing a const array past its end is
    // undefined. [0.5] or [0.5, null] keeps the default centre, and elements after the second are
    // ignored.
    if (const auto home = json.find("home");
        home != json.end() && home->is_array() && home->size() >= 2 && (*home)[0].is_number() && (*home)[1].is_number()) {
        read.home = {(*home)[0].get<double>(), (*home)[1].get<double>()};
    }
    readLeniently(json, "face", read.face);
    readLeniently(json, "color", read.color);
    readLeniently(json, "size", read.size);
    readLeniently(json, "shape", read.shape);
    readLeniently(json, "finish", read.finish);
    readLeniently(json, "character", read.character);
    prefs = std::move(read);
}

}  // namespace kettlemoor
