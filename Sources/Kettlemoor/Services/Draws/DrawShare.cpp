/*
 * Builds, checks and serialises shares. Own draws are cleaned first and then go through the same
 * check as shares from elsewhere. Reading JSON settles only its shape and types; the limits on id,
 * texts, entry count and size are left to received(), which has to follow decode() before a share
 * is used.
 */
#include "Kettlemoor/Services/Draws/DrawShare.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Services/Text/SocialText.hpp"
#include "Platform/Uuid.hpp"
#include "TesselCore/JsonDepth.hpp"

namespace kettlemoor {
namespace {

// Compares explicit ASCII ranges, so the answer does not change with the locale and bytes of
// multi-byte characters are refused.
bool validId(std::string_view id) {
    if (id.size() < 8 || id.size() > 40) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

// Accepts only text that cleaning would leave unchanged. A received text is refused rather than
// repaired, because a repaired copy would differ from the sender's.
bool validText(const std::string& text) { return !text.empty() && DrawShare::cleaned(text) == text; }

}  // namespace

std::string DrawShare::cleaned(std::string_view text) {
    // The second pass drops a space that the first cut may have left at the end.
    return SocialText::clean(SocialText::clean(text, maxText), maxText);
}

std::optional<DrawShare> DrawShare::make(DrawGame game, std::string_view title, const std::vector<std::string>& items,
                                         std::uint64_t seed) {
    return make(platform::newUUID(), game, title, items, seed);
}

std::optional<DrawShare> DrawShare::make(std::string id, DrawGame game, std::string_view title,
                                         const std::vector<std::string>& items, std::uint64_t seed) {
    DrawShare share{.id = std::move(id), .game = game, .title = std::nullopt, .items = {}, .seed = seed};
    for (const auto& item : items) {
        // An entry that cleans to nothing is dropped and the later ones move up, so a winner's
        // index refers to share.items, not to the list passed in.
        if (auto text = cleaned(item); !text.empty()) share.items.push_back(std::move(text));
    }
    // An empty title has to become none, as received() refuses a title that is present but empty.
    if (auto text = cleaned(title); !text.empty()) share.title = std::move(text);
    return received(share);
}

std::optional<DrawShare> DrawShare::received(const DrawShare& share) {
    if (!validId(share.id)) return std::nullopt;
    if (share.items.size() < minItems || share.items.size() > maxItems) return std::nullopt;
    if (!std::all_of(share.items.begin(), share.items.end(), validText)) return std::nullopt;
    if (share.title && !validText(*share.title)) return std::nullopt;
    // Character limits do not bound the bytes, since one character may take several and JSON
    // escapes add more, so the real encoding is measured. A share that cannot be encoded is
    // refused as well.
    const auto json = share.encoded();
    if (!json || json->size() > maxEncodedBytes) return std::nullopt;
    return share;
}

std::optional<std::string> DrawShare::encoded() const {
    nlohmann::json object = {{"id", id}, {"game", std::string(rawText(game))}, {"items", items}, {"seed", seed}};
    // The key is left out when there is no title; decode() treats a missing key and a null alike.
    if (title) object["title"] = *title;
    try {
        return object.dump();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;  // a text that is not UTF-8
    }
}

std::optional<DrawShare> DrawShare::decode(std::string_view json) {
    if (json.size() > maxDecodedBytes) return std::nullopt;
    const auto object = tessel::jsondepth::parse(json).value;
    if (!object.is_object()) return std::nullopt;
    // The pointers lead into `object`, so what the share keeps is copied out before the function
    // returns.
    const auto field = [&](const char* key) -> const nlohmann::json* {
        const auto found = object.find(key);
        return found == object.end() ? nullptr : &*found;
    };
    const auto* id = field("id");
    const auto* game = field("game");
    const auto* title = field("title");
    const auto* items = field("items");
    const auto* seed = field("seed");
    // The parser stores whole numbers from 0 to 2^64 - 1 as unsigned, so -1, 1.0 and anything
    // larger fail here instead of being converted to another seed.
    if (!id || !id->is_string() || !game || !game->is_string() || !items || !items->is_array() || !seed ||
        !seed->is_number_unsigned())
        return std::nullopt;
    if (title && !title->is_null() && !title->is_string()) return std::nullopt;
    const auto kind = drawGame(game->get_ref<const std::string&>());
    if (!kind) return std::nullopt;

    DrawShare share{.id = id->get<std::string>(), .game = *kind, .title = std::nullopt, .items = {},
                    .seed = seed->get<std::uint64_t>()};
    if (title && title->is_string()) share.title = title->get<std::string>();
    for (const auto& item : *items) {
        // One entry of the wrong type refuses the whole share: skipping it would change the entry
        // count and with it the outcome.
        if (!item.is_string()) return std::nullopt;
        share.items.push_back(item.get<std::string>());
    }
    return share;
}

}  // namespace kettlemoor
