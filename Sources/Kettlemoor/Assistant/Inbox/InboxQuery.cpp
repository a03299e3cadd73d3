/*
 * Turns an inbox question into a query by keyword and pattern, then applies that query to items.
 * parse starts from the earlier question's query, if there is one, and overwrites only what the
 * new question mentions, so kinds, names and day carry over into a follow-up. Its steps run in a
 * fixed order, since a later one may override an earlier one. pick then filters by kind, day and
 * sender, sorts newest first and cuts out one page from skip and limit.
 */
#include "Kettlemoor/Assistant/Inbox/InboxQuery.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"
#include "Kettlemoor/Models/DriftCalendar.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace tm = textmatch;

namespace {

using Kind = InboxItem::Kind;

// Words naming a chat program count as notifications, since such messages arrive as that program's
// notifications. The space in " dm" keeps it from matching inside a longer word.
const std::vector<std::pair<Kind, tm::Words>> kindWords{
    {Kind::message, {"문자", "메시지", "메세지", "sms", "imessage", "text"}},
    {Kind::mail, {"메일", "mail"}},
    {Kind::notification, {"알림", "카톡", "카카오톡", "슬랙", "텔레그램", "디엠", "notification", "slack", " dm"}},
};

// words are looked for in the question, names in the items. The names must be lower case, because
// pick compares them with lowered text.
struct App {
    tm::Words words;
    std::vector<std::string> names;
};
const std::vector<App> apps{
    {{"카톡", "카카오톡"}, {"카카오톡", "kakaotalk"}},
    {{"슬랙", "slack"}, {"slack", "슬랙"}},
    {{"텔레그램", "telegram"}, {"telegram", "텔레그램"}},
};

// Words that can stand where the sender patterns expect a name: "오늘 문자" would otherwise ask for a
// sender "오늘". The array size is written out, so adding a word means raising it too.
constexpr std::array<std::string_view, 53> notNames{
    "최근", "최근에", "마지막", "마지막에", "받은", "새로", "새로온", "방금", "아까", "오늘", "어제",
    "가장", "제일", "그럼", "그러면", "그러니깐", "그러니까", "그니까", "무슨", "어떤", "누구", "누가",
    "누", "안읽은", "읽은", "모든", "전체", "다른", "단체", "광고", "나", "내", "저", "제",
    "우리", "혹시", "지금", "최신", "이번", "새", "온", "그", "이", "문자", "메일", "알림",
    "카톡", "메시지", "메세지", "the", "new", "my", "any"};

const tm::Words pagingWords{"더 보여", "더 알려", "더 읽어", "더 있", "더 줘", "더 없", "나머지", "그 전", "그전", "이전 거", "more"};
const tm::Words allWords{"다 보여", "다 알려", "다 읽어", "전부", "모두", "all "};
const tm::Words latestWords{"마지막", "가장 최근", "제일 최근", "젤 최근", "방금 온", "latest", "last "};
const tm::Words whoWords{"누구", "누가", "who"};
const tm::Words unreadWords{"안 읽은", "안읽은", "unread"};
const tm::Words todayWords{"오늘", "today"};
const tm::Words yesterdayWords{"어제", "yesterday"};

// The question in the two forms every keyword is looked for in.
struct Forms {
    // Must stay declared before compact, which is initialised from it.
    std::string lowered;
    std::string compact;
    explicit Forms(std::string_view text) : lowered(tm::lower(text)), compact(tm::compact(lowered)) {}

    // A word that begins with a space is looked for as it is only; any other also without spaces.
    bool matches(const tm::Words& words) const {
        // The compact form lets "더보여줘" match the keyword "더 보여" although the user left the space
        // out.
        return std::any_of(words.begin(), words.end(), [this](std::string_view word) {
            return tm::contains(lowered, word) ||
                   (!word.empty() && word.front() != ' ' && tm::contains(compact, tm::compact(word)));
        });
    }
};

bool notName(std::string_view name) { return std::find(notNames.begin(), notNames.end(), name) != notNames.end(); }

// Compares whole words. It stops a follow-up such as "슬랙은?" from being read as a question about a
// person.
bool isKindWord(std::string_view name) {
    return std::any_of(kindWords.begin(), kindWords.end(), [name](const auto& entry) {
        return std::find(entry.second.begin(), entry.second.end(), name) != entry.second.end();
    });
}

}  // namespace

std::optional<InboxQuery::Sender> InboxQuery::sender(std::string_view question, bool follow) {
    // The name is matched lazily so that an optional 님 stays outside it: "민수님한테" gives "민수". This
    // wording states the sender outright, so its result is strict.
    static const tm::Pattern from(
        R"((?:^|\s)([가-힣a-z0-9]{1,12}?)\s*(?:님)?\s*(?:한테서|한테|에게서|에게|으로부터|로부터|이 보낸|가 보낸))");
    // A name merely standing before the kind, as in "엄마 문자", is a weaker hint and not strict. The
    // minimum of two letters keeps the 온 of "민수한테 온 문자" from counting as a name.
    static const tm::Pattern before(R"((?:^|\s)([가-힣a-z]{2,12}?)\s*(?:님\s*)?(?:문자|메시지|메세지|메일|카톡|이메일))");
    static const tm::Pattern bare(R"(^\s*([가-힣a-z]{2,12}?)\s*(?:은|는)\s*\??\s*$)");

    const std::string lowered = tm::lower(question);
    const std::pair<const tm::Pattern*, bool> named[]{{&from, true}, {&before, false}};
    for (const auto& [pattern, strict] : named) {
        const auto match = pattern->first(lowered);
        // A match on an excluded word does not end the search; the next pattern still gets its
        // turn. Group 1 is mandatory in these patterns, so a match has it.
        if (match && !notName(*match->groups[1])) return Sender{*match->groups[1], strict};
    }
    if (!follow) return std::nullopt;
    const auto match = bare.first(lowered);
    if (!match) return std::nullopt;
    const std::string& name = *match->groups[1];
    if (notName(name) || isKindWord(name)) return std::nullopt;
    return Sender{name, false};
}

std::optional<int> InboxQuery::count(std::string_view lowered) {
    static const tm::Pattern amount(R"((\d{1,2}|한|두|세|네|다섯|여섯|일곱|여덟|아홉|열)\s*(?:개|건|통|줄))");
    static const std::pair<std::string_view, int> words[]{{"한", 1},   {"두", 2},   {"세", 3},   {"네", 4},
                                                          {"다섯", 5}, {"여섯", 6}, {"일곱", 7}, {"여덟", 8},
                                                          {"아홉", 9}, {"열", 10}};
    const auto match = amount.first(lowered);
    if (!match || !match->groups[1]) return std::nullopt;
    const std::string& said = *match->groups[1];
    int number = 0;
    // Digits must make up the whole text; otherwise the number word is looked up. "세 개" fails here
    // and becomes 3 through the table.
    const auto [end, error] = std::from_chars(said.data(), said.data() + said.size(), number);
    if (error != std::errc{} || end != said.data() + said.size()) {
        const auto* word = std::find_if(std::begin(words), std::end(words), [&](const auto& w) { return w.first == said; });
        if (word == std::end(words)) return std::nullopt;
        number = word->second;
    }
    // Zero counts as no amount, so parse goes on to its other size keywords.
    if (number <= 0) return std::nullopt;
    // "12개" gives 5, the largest page a question can ask for.
    return std::min(number, 5);
}

// The comparison is exact, so the name must come in lower case: "kakaotalk" is known, "KakaoTalk"
// is not.
bool InboxQuery::isAppName(std::string_view name) {
    return std::any_of(apps.begin(), apps.end(), [name](const App& app) {
        return std::find(app.names.begin(), app.names.end(), name) != app.names.end();
    });
}

InboxQuery InboxQuery::parse(std::string_view question, const std::optional<std::string>& previous, double now,
                             const icu::Calendar& calendar) {
    // The inner call gets no previous question, so the recursion is one level deep.
    InboxQuery query = previous ? parse(*previous, std::nullopt, now, calendar) : InboxQuery{};
    const Forms forms(question);

    std::set<Kind> named;
    for (const auto& [kind, words] : kindWords) {
        if (forms.matches(words)) named.insert(kind);
    }
    // Naming the same kinds again keeps the page and the sender, so "문자 더 보여줘" can continue after
    // "문자 3개 보여줘". A different set of kinds starts over from the first item, with no sender.
    if (!named.empty() && !(query.named && query.kinds == named)) {
        query.kinds = std::move(named);
        query.named = true;
        query.skip = 0;
        query.who.clear();
        query.strictWho = false;
    }

    // Only the first listed program that matches is used. skip is left alone, so "카톡 더 보여줘" can
    // still page.
    const auto app = std::find_if(apps.begin(), apps.end(), [&](const App& a) { return forms.matches(a.words); });
    if (app != apps.end()) {
        query.who = app->names;
        query.strictWho = true;
    }

    // Runs after the program lookup so that a person wins over the program: "민수 카톡" ends with who
    // = {"민수"}, not strict.
    if (const auto asked = sender(question, previous.has_value())) {
        query.who = {asked->name};
        query.strictWho = asked->strict;
        query.skip = 0;
    }

    if (previous && forms.matches(pagingWords)) {
        // The old limit is the size of the page already given, so it must be added before it is
        // replaced. After "문자 3개 보여줘", "문자 더 보여줘" gives skip 3 and limit 5.
        query.skip += query.limit;
        query.limit = 5;
    } else if (const auto amount = count(forms.lowered)) {
        query.limit = *amount;
        query.skip = 0;
    } else if (forms.matches(allWords)) {
        query.limit = 5;
        query.skip = 0;
    } else if (forms.matches(latestWords)) {
        query.limit = 1;
        query.skip = 0;
    } else if (!previous && forms.matches(whoWords)) {
        query.limit = 5;
    }

    // Unlike the kinds or the day, this is not inherited from the previous question. pick does not
    // use it, as items carry no unread mark.
    query.unread = forms.matches(unreadWords);

    const double today = driftcalendar::startOfDay(now, calendar);
    if (forms.matches(todayWords)) {
        // The end is now, not midnight, so items dated later today are left out.
        query.period = Period{today, std::max(today, now)};
        query.periodName = tessel::L("오늘");
    } else if (forms.matches(yesterdayWords)) {
        bool ok = false;
        const double yesterday = driftcalendar::startOfDayMoved(today, -1, calendar, &ok);
        // When the calendar cannot give the day before, an inherited period and its name stay as
        // they were.
        if (ok) {
            query.period = Period{yesterday, today};
            query.periodName = tessel::L("어제");
        }
    }
    return query;
}

InboxQuery::Picked InboxQuery::pick(const std::vector<InboxItem>& items) const {
    std::vector<InboxItem> kept;
    for (const InboxItem& item : items) {
        if (!kinds.contains(item.kind)) continue;
        if (period && (item.date < period->start || item.date > period->end)) continue;
        kept.push_back(item);
    }

    Picked picked;
    std::vector<InboxItem> result;
    if (who.empty()) {
        result = std::move(kept);
    } else {
        const auto byName = [this](const InboxItem& item) {
            const std::string sender = tm::lower(item.who);
            // A notification's who is the program, so the person may appear only in its text. That
            // text is searched for notifications alone; a mail subject containing the name does
            // not count.
            const std::string text = item.kind == Kind::notification && item.preview ? tm::lower(*item.preview) : "";
            return std::any_of(who.begin(), who.end(), [&](const std::string& name) {
                // Part of the sender is enough: "민수" also finds "김민수".
                return tm::contains(sender, name) || (!text.empty() && tm::contains(text, name));
            });
        };
        std::copy_if(kept.begin(), kept.end(), std::back_inserter(result), byName);
        picked.byWho = strictWho || !result.empty();
        // A name that was only a weak hint and finds nothing is dropped, and the items of the
        // right kind and day are shown with byWho false. A strict name keeps the empty result.
        if (!strictWho && result.empty()) result = std::move(kept);
    }
    // Items with equal dates keep their incoming order, which keeps pages consistent between
    // calls.
    std::stable_sort(result.begin(), result.end(), [](const InboxItem& a, const InboxItem& b) { return a.date > b.date; });

    int shown = limit;
    const int total = int(result.size());
    // A single leftover item joins the page rather than needing another question: with 4 items,
    // skip 0 and limit 3, all 4 are shown and more is false. A limit of 1 stays at one item.
    if (shown >= 2 && total == skip + shown + 1) ++shown;
    // Both bounds are clamped to the list, so a skip past the end gives an empty page instead of
    // an invalid iterator.
    const int first = std::min(std::max(skip, 0), total);
    const int last = std::min(first + std::max(shown, 0), total);
    picked.items.assign(result.begin() + first, result.begin() + last);
    picked.more = skip + shown < total;
    return picked;
}

}  // namespace kettlemoor
