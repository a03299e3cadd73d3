/*
 * Matches a written name against contact cards and collects the addresses of the best matches.
 * Both sides go through folded() first, so case, spacing and a final honorific don't matter.
 * score() grades one card from 0 to 3, and rank() and addresses() build on that grade: the first
 * keeps every card that matches, the second only those with the top grade among cards that can be
 * reached. The matching works on the cards it is given; only requestIfNeeded() and cards() touch
 * the store.
 */
#include "Kettlemoor/Agent/Mail/ContactsFinder.hpp"

#include <algorithm>

#include <unicode/uchar.h>

#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::ContactsFinder {

namespace {

// Names are compared as code points, so "shorter" and "first character" count characters.
std::u32string folded(std::string_view name) {
    std::u32string kept;
    for (const char32_t c : tessel::text::codePoints(name))
        if (!u_isUWhiteSpace(static_cast<UChar32>(c))) kept += static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
    // The length check keeps at least two characters, so "민수님" becomes "민수" while "김씨" stays
    // whole. 님 is tried before 씨, so a name ending in "씨님" loses both.
    for (const char32_t honorific : {U'님', U'씨'})
        if (kept.size() > 2 && kept.back() == honorific) kept.pop_back();
    return kept;
}

bool endsWith(const std::u32string& text, const std::u32string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Family then given, given then family, nickname; the empty ones left out.
std::vector<std::u32string> wholeNames(const Card& card) {
    // Both orders are built because a name may be written either way round. A card with only one
    // of the two parts yields that part twice, which does no harm to a search.
    const auto family = folded(card.family), given = folded(card.given), nickname = folded(card.nickname);
    std::vector<std::u32string> names;
    for (auto name : {family + given, given + family, nickname})
        if (!name.empty()) names.push_back(std::move(name));
    return names;
}

// 2 when q is a surname followed by a title the card's job title holds; only the longest title q
// ends with is tried, so "김본부장" is a 본부장 and not a 부장 named 김본.
bool surnameAndTitle(const std::u32string& q, const Card& card) {
    std::u32string t;
    for (const auto title : titles) {
        auto candidate = tessel::text::codePoints(title);
        // The title must be shorter than q, so at least one character is left for the surname. For
        // "김본부장" both 부장 and 본부장 fit; the longer wins and leaves "김".
        if (endsWith(q, candidate) && candidate.size() < q.size() && candidate.size() > t.size()) t = std::move(candidate);
    }
    if (t.empty()) return false;
    const auto job = folded(card.jobTitle);
    if (job.empty() || job.find(t) == std::u32string::npos) return false;
    auto surname = folded(card.family);
    // A card without a family name may hold the full name as its given name, so its first
    // character stands in for the surname.
    if (surname.empty()) surname = folded(card.given).substr(0, 1);
    return q.substr(0, q.size() - t.size()) == surname;
}

}  // namespace

// In the two settled cases done runs before this returns; otherwise it runs when the store has its
// answer. Callers must cope with both.
void requestIfNeeded(const Store& store, std::function<void(bool)> done) {
    if (store.authorized()) return done(true);
    if (!store.undecided()) return done(false);
    store.ask(std::move(done));
}

std::vector<Card> cards(const Store& store) {
    if (!store.authorized()) return {};
    return store.all();
}

std::string normalize(std::string_view name) { return tessel::text::encodeUTF8(folded(name)); }

int score(std::string_view name, const Card& card) {
    const auto q = folded(name);
    // Without this an empty name would equal the empty given name of a card that has none, and
    // score 2.
    if (q.empty()) return 0;
    const auto names = wholeNames(card);
    if (std::find(names.begin(), names.end(), q) != names.end()) return 3;
    if (q == folded(card.given)) return 2;
    if (surnameAndTitle(q, card)) return 2;
    // A single character occurs inside too many names to count as a part, though it can still
    // match a whole name or a given name above.
    if (q.size() > 1) {
        const auto holds = [&q](const std::u32string& text) { return text.find(q) != std::u32string::npos; };
        if (std::any_of(names.begin(), names.end(), holds) || holds(folded(card.organization))) return 1;
    }
    return 0;
}

std::vector<Card> rank(std::string_view name, const std::vector<Card>& cards) {
    std::vector<std::pair<int, Card>> scored;
    for (const auto& card : cards)
        if (const int s = score(name, card); s > 0) scored.emplace_back(s, card);
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Card> ranked;
    for (auto& [s, card] : scored) ranked.push_back(std::move(card));
    return ranked;
}

std::vector<std::string> addresses(std::string_view name, bool phones, const std::vector<Card>& cards) {
    std::vector<std::pair<int, const Card*>> candidates;
    int best = 0;
    for (const auto& card : cards) {
        // Cards with no usable address are dropped before the best score is set. A full match (3)
        // without an address therefore doesn't hide a partial match (1) that has one.
        if (card.emails.empty() && !(phones && !card.phones.empty())) continue;
        candidates.emplace_back(score(name, card), &card);
        best = std::max(best, candidates.back().first);
    }
    if (best == 0) return {};
    std::vector<std::string> found;
    const auto add = [&found](const std::string& address) {
        // Cards can share an address; the first occurrence keeps its place and exact repeats are
        // skipped.
        if (std::find(found.begin(), found.end(), address) == found.end()) found.push_back(address);
    };
    for (const auto& [s, card] : candidates) {
        if (s != best) continue;
        std::for_each(card->emails.begin(), card->emails.end(), add);
        if (phones) std::for_each(card->phones.begin(), card->phones.end(), add);
    }
    return found;
}

}  // namespace kettlemoor::ContactsFinder
