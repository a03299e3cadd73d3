// The season document's format: decoded field by field, then validated.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Updates/Release/ManifestFields.hpp"
#include "Kettlemoor/Updates/Seasons/SeasonCheck.hpp"

namespace kettlemoor::SeasonCheck {

namespace {

namespace fields = manifestfields;

// The document as written, before any rule but the kinds of its fields.
struct Raw {
    // Numbers stay 64 bits wide until they have been checked. Narrowed earlier, a cell count of
    // 4294967312 would wrap to 16 and pass.
    std::int64_t serial;
    std::string id;
    SeasonText title;
    std::string starts, ends;
    std::int64_t cells;
    std::vector<std::string> items;
    std::int64_t coins, refund, freePerDay, ticketPrice, buyPerDay;
    // Kept optional because a missing field and a written 0 end differently: 1 ticket against
    // none.
    std::optional<std::int64_t> sponsorTickets;
};

// One element that is not a string refuses the whole document, whereas a string that is merely an
// unknown id is dropped later by parse.
std::vector<std::string> strings(const nlohmann::json& object, std::string_view key) {
    const auto& list = fields::member(object, key);
    if (!list.is_array()) throw fields::FieldError("items");
    std::vector<std::string> values;
    for (const auto& element : list) {
        if (!element.is_string()) throw fields::FieldError("items");
        values.push_back(element.get<std::string>());
    }
    return values;
}

// The serial sits at the top level beside "season"; everything else is read from inside it. A
// missing or mistyped field leaves by FieldError, which parse turns into badManifest.
Raw decode(std::string_view bytes) {
    const auto document = fields::object(bytes);
    const auto& season = fields::member(document, "season");
    if (!season.is_object()) throw fields::FieldError("season");
    const auto& title = fields::member(season, "title");
    if (!title.is_object()) throw fields::FieldError("title");
    return Raw{
        .serial = fields::integer(document, "serial"),
        .id = fields::string(season, "id"),
        .title = {fields::string(title, "ko"), fields::string(title, "en")},
        .starts = fields::string(season, "starts"),
        .ends = fields::string(season, "ends"),
        .cells = fields::integer(season, "cells"),
        .items = strings(season, "items"),
        .coins = fields::integer(season, "coins"),
        .refund = fields::integer(season, "refund"),
        .freePerDay = fields::integer(season, "freePerDay"),
        .ticketPrice = fields::integer(season, "ticketPrice"),
        .buyPerDay = fields::integer(season, "buyPerDay"),
        .sponsorTickets = fields::optionalInteger(season, "sponsorTickets"),
    };
}

// Checks the shape only, so "2026-02-31" passes while "2026-9-01" fails on its length. The fixed
// width is what lets days be ordered by comparing them as text.
bool isDay(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9')) return false;
    }
    return true;
}

// Clamped before the cast, so a huge value lands on the upper bound instead of wrapping:
// 5000000000 coins become 50.
int clamped(std::int64_t value, int low, int high) { return static_cast<int>(std::clamp<std::int64_t>(value, low, high)); }

constexpr std::size_t maxItems = 16;
constexpr std::size_t titleLimit = 24;

}  // namespace

SeasonManifest parse(std::string_view bytes, const KnownIDs& known) {
    Raw raw;
    try {
        raw = decode(bytes);
    } catch (const fields::FieldError&) {
        throw Error(Failure::badManifest);
    }
    // Equal days are allowed and make a season of one day.
    const bool datesValid = isDay(raw.starts) && isDay(raw.ends) && raw.ends >= raw.starts;
    const bool titlesFit = fields::fits(raw.title.ko, titleLimit) && fields::fits(raw.title.en, titleLimit);
    // Identity, dates, titles and board size are refused when wrong, not repaired. The amounts
    // further down are clamped instead.
    if (raw.serial < 0 || !fields::isSlug(raw.id) || !datesValid || !titlesFit || raw.cells < 4 || raw.cells > 24) {
        throw Error(Failure::badManifest);
    }
    const auto cells = static_cast<int>(raw.cells);
    std::vector<std::string> items;
    for (auto& id : raw.items) {
        // Keeps the document's order and the first of any repeated id. An id this program doesn't
        // know is dropped, so a document naming newer items still works with the rest.
        if (known.contains(id) && std::find(items.begin(), items.end(), id) == items.end()) items.push_back(std::move(id));
    }
    // Cut after filtering, so dropped ids take no places. Twenty usable ids on 24 cells become 16,
    // on 8 cells 8. The size itself is part of the minimum, so the list never grows with blank
    // ids.
    items.resize(std::min(items.size(), std::min(static_cast<std::size_t>(cells), maxItems)));
    // With at least 4 cells the cut can't empty the list, so this means that no id was known.
    if (items.empty()) throw Error(Failure::badManifest);
    // Out-of-range amounts are pulled to the nearest bound: a refund of 250 becomes 100, and a
    // price of 0 becomes 1, so a bought ticket always costs something.
    return SeasonManifest{
        .serial = raw.serial,
        .id = std::move(raw.id),
        .title = std::move(raw.title),
        .starts = std::move(raw.starts),
        .ends = std::move(raw.ends),
        .cells = cells,
        .items = std::move(items),
        .coins = clamped(raw.coins, 0, 50),
        .refund = clamped(raw.refund, 0, 100),
        .freePerDay = clamped(raw.freePerDay, 0, 5),
        .ticketPrice = clamped(raw.ticketPrice, 1, 500),
        .buyPerDay = clamped(raw.buyPerDay, 0, 10),
        .sponsorTickets = raw.sponsorTickets ? clamped(*raw.sponsorTickets, 0, 2) : 1,
    };
}

}  // namespace kettlemoor::SeasonCheck
