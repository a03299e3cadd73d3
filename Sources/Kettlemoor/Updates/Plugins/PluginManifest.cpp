/*
 * Turns the text of plugins.json into a PluginManifest and holds the copy built into the program.
 * A fetched document goes from fetch to verify, which checks the sizes, then the signature, and
 * only then hands the text to parse. A fault in the document's frame, such as the serial or the
 * handle, refuses the whole with a Failure, while a faulty plugin entry only drops out. The
 * built-in text goes straight to parse.
 */
#include "Kettlemoor/Updates/Plugins/PluginManifest.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>

#include <nlohmann/json.hpp>

#include "TesselCore/JsonDepth.hpp"

namespace kettlemoor {
namespace {

using nlohmann::json;

constexpr std::string_view makerHandle = "bramblewick";

// Its serial is the floor for signed copies, since PluginCenter::kept turns down a lower one. Only
// ids named in drip belong here; parse drops others.
constexpr std::string_view bundledDocument = R"({
  "serial": 1,
  "instagram": {"handle": "bramblewick", "url": "https://www.instagram.com/bramblewick/"},
  "plugins": [
    {"id": "playMoves", "release": "2026-10-30", "post": null},
    {"id": "wardrobe", "release": "2026-11-06", "post": null},
    {"id": "nearby", "release": "2026-11-13", "post": null},
    {"id": "netPlay", "release": "2026-11-20", "post": null},
    {"id": "walkieTalkie", "release": "2026-11-27", "post": null},
    {"id": "office", "release": "2026-12-04", "post": null},
    {"id": "remoteHelp", "release": "2026-12-11", "post": null}
  ]
})";

bool isHandle(std::string_view handle) {
    // The handle becomes part of the profile link, where a slash or a question mark would change
    // the address. The character is taken as unsigned because isalnum is undefined for negative
    // values.
    return !handle.empty() && handle.size() <= 30 && std::all_of(handle.begin(), handle.end(), [](unsigned char c) {
               return std::isalnum(c) || c == '.' || c == '_';
           });
}

// Checks the form, not the calendar. The fixed width matters because release days are compared as
// text: a month written with one digit would sort wrongly.
bool isDay(std::string_view day) {
    if (day.size() != 10) return false;
    for (std::size_t i = 0; i < day.size(); ++i) {
        const bool dash = i == 4 || i == 7;
        if (dash ? day[i] != '-' : !std::isdigit(static_cast<unsigned char>(day[i]))) return false;
    }
    return true;
}

std::string profileLink(std::string_view handle) {
    return "https://" + std::string(PluginCheck::socialWWWHost) + "/" + std::string(handle) + "/";
}

// A string, or nothing for absent and null; any other type fails the element or document.
std::optional<std::string> optionalText(const json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return std::nullopt;
    if (!found->is_string()) throw PluginCheck::Failure(PluginCheck::Failure::badManifest);
    return found->get<std::string>();
}

std::string requiredText(const json& object, const char* key) {
    auto value = optionalText(object, key);
    if (!value) throw PluginCheck::Failure(PluginCheck::Failure::badManifest);
    return std::move(*value);
}

struct Entry {
    std::string id;
    std::string release;
    std::optional<std::string> post;
};

// One element of "plugins", decoded on its own so that a bad one drops out.
std::optional<Entry> entry(const json& element) {
    if (!element.is_object()) return std::nullopt;
    try {
        return Entry{requiredText(element, "id"), requiredText(element, "release"), optionalText(element, "post")};
    } catch (const PluginCheck::Failure&) {
        return std::nullopt;
    }
}

std::int64_t serialOf(const json& document) {
    const auto found = document.find("serial");
    // An unsigned number above the largest signed 64-bit value is refused before the conversion. A
    // negative one can pass here and is refused in parse.
    if (found == document.end() || !found->is_number() ||
        (found->is_number_unsigned() && found->get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max())) {
        throw PluginCheck::Failure(PluginCheck::Failure::badManifest);
    }
    // Turns the JSON library's exception into a Failure, the type that the callers of parse catch.
    try {
        return tessel::exactInteger(*found);
    } catch (const json::exception&) {
        throw PluginCheck::Failure(PluginCheck::Failure::badManifest);
    }
}

}  // namespace

const PluginManifest& PluginManifest::bundled() {
    static const PluginManifest manifest = [] {
        try {
            return PluginCheck::parse(bundledDocument);
        } catch (const PluginCheck::Failure&) {
            // Stands in when the built-in text does not parse. With serial 0 no signed copy counts
            // as older, and with no releases no weekly plugin opens on its own account.
            return PluginManifest{0, std::string(makerHandle), profileLink(makerHandle), {}};
        }
    }();
    return manifest;
}

namespace PluginCheck {

const char* Failure::what() const noexcept {
    switch (code_) {
        case tooBig: return "tooBig";
        case badSignature: return "badSignature";
        case badManifest: return "badManifest";
    }
    return "badManifest";
}

std::optional<std::string> instagram(const std::optional<std::string>& url) {
    static constexpr std::array<std::string_view, 2> socialHosts{socialHost, socialWWWHost};
    // A missing link and one on another host give the same result, so callers need only one
    // fallback.
    if (!url || !UpdateCheck::isHttpsOn(*url, socialHosts)) return std::nullopt;
    return url;
}

PluginManifest parse(std::string_view text) {
    const auto document = tessel::jsondepth::parse(text).value;
    if (!document.is_object()) throw Failure(Failure::badManifest);
    const auto serial = serialOf(document);
    const auto social = document.find("instagram");
    if (social == document.end() || !social->is_object()) throw Failure(Failure::badManifest);
    const auto handle = requiredText(*social, "handle");
    const auto profileURL = optionalText(*social, "url");
    const auto list = document.find("plugins");
    // An absent or null list means no releases and is accepted; any other type that is not an
    // array refuses the document.
    const bool hasList = list != document.end() && !list->is_null();
    if (hasList && !list->is_array()) throw Failure(Failure::badManifest);
    if (serial < 0 || !isHandle(handle)) throw Failure(Failure::badManifest);

    // A profile link that instagram() turns down is replaced by one made from the handle, so the
    // manifest has a link either way.
    PluginManifest manifest{serial, handle, instagram(profileURL).value_or(profileLink(handle)), {}};
    if (!hasList) return manifest;
    for (const auto& element : *list) {
        const auto found = entry(element);
        if (!found) continue;
        const auto plugin = tessel::fromRawValue<plugins::PluginID>(found->id);
        // The first usable entry for a plugin wins. One with a malformed day is skipped before it
        // is stored, so a later entry for the same plugin can still count.
        if (!plugin || plugins::isInstalled(*plugin) || manifest.releases.contains(*plugin) || !isDay(found->release)) continue;
        // A post link on another host becomes none, and the release itself stays.
        manifest.releases.emplace(*plugin, PluginRelease{found->release, instagram(found->post)});
    }
    return manifest;
}

UpdateCheck::ManifestBytes fetch(const std::optional<std::filesystem::path>& folder) {
    try {
        return UpdateCheck::manifestBytes(UpdateCheck::pluginsFile, folder);
    } catch (const UpdateError&) {
        // With a folder, files that cannot be read count as a bad manifest; without one the
        // UpdateError goes on unchanged and keeps its reason.
        if (folder) throw Failure(Failure::badManifest);
        throw;
    }
}

PluginManifest verify(std::string_view manifest, std::string_view signature, std::string_view publicKey) {
    // A size equal to its limit still passes. Testing this first spares the signature check work
    // on oversized input.
    if (manifest.size() > UpdateCheck::pluginsFile.manifestLimit ||
        signature.size() > UpdateCheck::pluginsFile.signatureLimit) {
        throw Failure(Failure::tooBig);
    }
    if (!UpdateCheck::signatureValid(manifest, signature, publicKey)) throw Failure(Failure::badSignature);
    return parse(manifest);
}

}  // namespace PluginCheck
}  // namespace kettlemoor
