// The sponsor document's format: the top level decoded strictly, each card on its own.
#include <algorithm>
#include <cctype>
#include <cmath>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Updates/Release/ManifestFields.hpp"
#include "Kettlemoor/Updates/Sponsors/SponsorCheck.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::SponsorCheck {

namespace {

namespace fields = manifestfields;

// One element of "cards": the card, or nothing when the element does not decode as one.
struct Lossy {
    std::optional<SponsorCard> card;
};

// The top level as written, with the defaults of its optional keys.
struct Raw {
    std::int64_t serial = 0;
    bool enabled = false;
    std::int64_t maxPerDay = 2;
    double minHoursBetween = 3;
    std::vector<std::string> hosts;
    std::vector<Lossy> cards;
};

// Both languages are asked for, so a card with only one of them raises FieldError, which lossy
// turns into a dropped card.
SponsorText text(const nlohmann::json& object, std::string_view key) {
    const auto& value = fields::member(object, key);
    if (!value.is_object()) throw fields::FieldError(std::string(key));
    return {fields::string(value, "ko"), fields::string(value, "en")};
}

// A FieldError from any field, nested texts included, ends here, so the error costs this one
// element and decode goes on. The empty result still takes a place in Raw's cards, which lets
// parse count it as rejected.
Lossy lossy(const nlohmann::json& element) {
    if (!element.is_object()) return {};
    try {
        return {SponsorCard{
            .id = fields::string(element, "id"),
            .emoji = fields::string(element, "emoji"),
            .color = fields::string(element, "color"),
            .url = fields::string(element, "url"),
            .title = text(element, "title"),
            .pitch = text(element, "pitch"),
            .cta = text(element, "cta"),
            .paid = fields::optionalBoolean(element, "paid"),
        }};
    } catch (const fields::FieldError&) {
        return {};
    }
}

// An optional array: missing or null is empty, anything else but an array is refused.
const nlohmann::json* optionalArray(const nlohmann::json& object, std::string_view key) {
    // A null pointer means there is nothing to read. Otherwise the pointer leads into object, so
    // the caller must keep the document alive while using it.
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return nullptr;
    if (!found->is_array()) throw fields::FieldError(std::string(key));
    return &*found;
}

// A FieldError raised for a top-level key leaves this function and makes parse refuse the whole
// document; only the elements of "cards" are forgiven one by one.
Raw decode(std::string_view bytes) {
    const auto document = fields::object(bytes);
    Raw raw;
    raw.serial = fields::integer(document, "serial");
    raw.enabled = fields::boolean(document, "enabled");
    // Raw's initial value is the default for a missing key: without "maxPerDay" the result stays
    // 2, and without "minHoursBetween" it stays 3.
    raw.maxPerDay = fields::optionalInteger(document, "maxPerDay").value_or(raw.maxPerDay);
    raw.minHoursBetween = fields::optionalNumber(document, "minHoursBetween").value_or(raw.minHoursBetween);
    if (const auto* hosts = optionalArray(document, "hosts")) {
        for (const auto& host : *hosts) {
            // One host that is not a string refuses the document, unlike a bad card.
            if (!host.is_string()) throw fields::FieldError("hosts");
            raw.hosts.push_back(host.get<std::string>());
        }
    }
    if (const auto* cards = optionalArray(document, "cards")) {
        for (const auto& element : *cards) raw.cards.push_back(lossy(element));
    }
    return raw;
}

// The length is tested first, so the index and the range after it are in bounds. "#5AAEF5" passes;
// the short form "#FFF" does not.
bool isColor(std::string_view text) {
    return text.size() == 7 && text[0] == '#' &&
           std::all_of(text.begin() + 1, text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

bool fits(const SponsorText& text, std::size_t limit) {
    return fields::fits(text.ko, limit) && fields::fits(text.en, limit);
}

// tolower is given an unsigned char because a negative char, as in UTF-8 text, would be undefined
// behaviour.
std::string lowered(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// The characters a URL may hold as written; anything else (spaces, quotes, non-ASCII) means the
// text is no URL.
bool isURLCharacter(char c) {
    if (std::isalnum(static_cast<unsigned char>(c))) return true;
    return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}

bool wellFormedEscapes(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        // Both digits must lie inside the text: "%4" at the end has i + 2 equal to the size and
        // fails, while "%41" passes.
        if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            return false;
        }
    }
    return true;
}

constexpr std::size_t maxHosts = 20;
constexpr std::size_t maxCards = 20;

}  // namespace

// The checks narrow the text step by step: characters, escapes, scheme, then the host. The URL is
// only inspected, never rewritten, so what is returned is exactly what was written. hosts must
// already be in lower case, since only the URL's side is lowered here.
std::optional<std::string> allowed(std::string_view url, const Hosts& hosts) {
    if (url.empty() || !std::all_of(url.begin(), url.end(), isURLCharacter) || !wellFormedEscapes(url)) {
        return std::nullopt;
    }
    // The scheme as written: "HTTPS" is refused.
    constexpr std::string_view prefix = "https://";
    if (!url.starts_with(prefix)) return std::nullopt;
    const auto rest = url.substr(prefix.size());
    // The authority ends at the first slash, question mark or hash, so an "@" or ":" later in the
    // path is no reason to refuse: "a.app/b@c" is cut to "a.app". With none of the three, the
    // whole rest is taken.
    const auto authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return std::nullopt;  // a user name or password
    if (authority.find(':') != std::string_view::npos) return std::nullopt;  // a port, even 443
    // Leaves plain names only: bracketed IPv6 addresses and hosts spelled with escapes are
    // refused, as is an empty host.
    if (authority.empty() || authority.find_first_of("[]%") != std::string_view::npos) return std::nullopt;
    // The whole host is looked up, so with "a.app" in the set "A.app" matches and "b.a.app" does
    // not.
    if (!hosts.contains(lowered(authority))) return std::nullopt;
    return std::string(url);
}

bool valid(const SponsorCard& card, const Hosts& hosts) {
    // Counted with characterCount and not by size(), because a single emoji takes several bytes.
    const auto emoji = tessel::text::characterCount(card.emoji);
    return fields::isSlug(card.id) && isColor(card.color) && emoji >= 1 && emoji <= 4 && fits(card.title, 40) &&
           fits(card.pitch, 120) && fits(card.cta, 16) && allowed(card.url, hosts).has_value();
}

Parsed parse(std::string_view bytes) {
    Raw raw;
    try {
        raw = decode(bytes);
    } catch (const fields::FieldError&) {
        throw Error(Failure::badManifest);
    }
    // Too many hosts refuse the document, whereas too many cards are merely cut. The finite test
    // has to come before the clamp below, because std::clamp gives a NaN back unchanged.
    if (raw.serial < 0 || raw.hosts.size() > maxHosts || !std::isfinite(raw.minHoursBetween)) {
        throw Error(Failure::badManifest);
    }
    SponsorManifest manifest;
    manifest.serial = raw.serial;
    manifest.enabled = raw.enabled;
    // Clamped while still 64 bits wide, so the cast to int cannot lose anything: 5000000000
    // becomes 2, and -1 becomes 0.
    manifest.maxPerDay = static_cast<int>(std::clamp<std::int64_t>(raw.maxPerDay, 0, 2));
    manifest.minHoursBetween = std::clamp(raw.minHoursBetween, 1.0, 168.0);
    // The hosts must be lowered before the set is built, as allowed compares lower-case names.
    for (const auto& host : raw.hosts) manifest.hosts.push_back(lowered(host));
    const Hosts hostSet(manifest.hosts.begin(), manifest.hosts.end());
    for (auto& element : raw.cards) {
        // An invalid card is skipped before its id is looked at, so it does not block a later
        // valid card with the same id. Among valid cards the first one keeps the id.
        if (!element.card || !valid(*element.card, hostSet)) continue;
        const auto& id = element.card->id;
        const bool taken = std::any_of(manifest.cards.begin(), manifest.cards.end(),
                                       [&](const SponsorCard& kept) { return kept.id == id; });
        if (!taken) manifest.cards.push_back(std::move(*element.card));
    }
    if (manifest.cards.size() > maxCards) manifest.cards.resize(maxCards);
    // Covers every reason for dropping a card: undecodable, invalid, repeated or beyond the limit.
    // Of 25 elements with 2 invalid and 1 repeated, 22 are kept, then cut to 20, and 5 count as
    // rejected.
    const auto rejected = static_cast<int>(raw.cards.size() - manifest.cards.size());
    return {std::move(manifest), rejected};
}

}  // namespace kettlemoor::SponsorCheck
