/*
 * Builds an inbox report from text lines and words new items as a single line. made reads each
 * line as an item or, when it does not start like one, as a status; it gathers states, notes and
 * hidden previews on the way and hands the found items to answering. answering removes the hidden
 * previews, lets the query pick, and returns a changed copy of the report. The InboxLine functions
 * are independent of this path and work on the items they are given.
 */
#include "Kettlemoor/Assistant/Inbox/InboxReport.hpp"

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>

#include <unicode/calendar.h>

#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"
#include "Kettlemoor/Models/DriftCalendar.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {

namespace tm = textmatch;

namespace {

using Kind = InboxItem::Kind;
using State = InboxReport::State;

// Only these exact nouns count, not the English raw texts of InboxItem::raw.
std::optional<Kind> kindOfWord(std::string_view word) {
    if (word == "문자") return Kind::message;
    if (word == "메일") return Kind::mail;
    if (word == "알림") return Kind::notification;
    return std::nullopt;
}

std::vector<std::string> tokens(std::string_view line) {
    std::vector<std::string> result;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        // Runs of spaces give no empty tokens, so callers can rely on fixed word positions.
        if (end > at) result.emplace_back(line.substr(at, end - at));
        at = end + 1;
    }
    return result;
}

// The parts of a token between the separators that read as whole decimal numbers.
std::vector<int> numbers(std::string_view token, char separator) {
    std::vector<int> result;
    std::size_t at = 0;
    // With <=, the empty part after a closing separator is visited too; substr accepts a start
    // equal to the size.
    while (at <= token.size()) {
        const std::size_t end = std::min(token.find(separator, at), token.size());
        const std::string_view part = token.substr(at, end - at);
        int value = 0;
        const auto [stop, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // Parts that are not entirely digits are dropped, so callers test the count: "12:30" gives
        // two numbers, "문자:30" only one and is no clock time.
        if (!part.empty() && error == std::errc{} && stop == part.data() + part.size()) result.push_back(value);
        at = end + 1;
    }
    return result;
}

// The start of month/day in now's year, a year earlier when that lies after now; today when the
// calendar cannot make the date.
double dayOf(int month, int day, double now, const icu::Calendar& calendar) {
    const double today = driftcalendar::startOfDay(now, calendar);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> at(calendar.clone());
    if (!at) return today;
    // Makes an impossible date such as 2/30 fail, so that it ends as today instead of rolling over
    // into March.
    at->setLenient(false);
    // ICU counts milliseconds, this code seconds.
    at->setTime(now * 1000.0, status);
    const int year = at->get(UCAL_YEAR, status);
    // Drops the time of day taken from now, so the date set next begins at midnight.
    at->clear();
    // ICU months start at 0.
    at->set(year, month - 1, day);
    double date = at->getTime(status) / 1000.0;
    // ICU calls do nothing once status holds an error, so this one check covers the calls above.
    if (U_FAILURE(status)) return today;
    // On 2 January, "12/31" would lie almost a year ahead, so it is taken as last year's.
    if (date > now) {
        at->add(UCAL_YEAR, -1, status);
        const double earlier = at->getTime(status) / 1000.0;
        if (U_SUCCESS(status)) date = earlier;
    }
    return date;
}

// Notes and preview settings mark a kind ok only when it has no state yet, while a stated problem
// overwrites whatever is there. "메일: 권한 없음" and "메일: 미리보기 꺼짐" therefore leave mail denied in
// either order.
void readStatus(InboxReport& report, const std::string& line) {
    const auto stateUnlessSet = [&report](Kind kind) { report.states.try_emplace(kind, State::ok); };
    const std::size_t colon = line.find(": ");
    const auto kind = colon == std::string::npos ? std::nullopt : kindOfWord(std::string_view(line).substr(0, colon));
    // Without a leading "kind: ", the whole line becomes a note of the first kind, in the order of
    // InboxItem::kinds, whose noun it contains. A line containing none is dropped.
    if (!kind) {
        for (const Kind named : InboxItem::kinds) {
            if (tm::contains(line, InboxReport::noun(named))) {
                report.notes[named] = line;
                stateUnlessSet(named);
                return;
            }
        }
        return;
    }
    const std::string value = line.substr(colon + 2);
    if (tm::startsWith(value, "미리보기 꺼짐")) {
        report.previewOff.insert(*kind);
        stateUnlessSet(*kind);
    } else if (tm::startsWith(value, "권한 풀림")) {
        report.states[*kind] = State::deniedAfterUpdate;
    } else if (tm::startsWith(value, "권한 없음") || tm::startsWith(value, "읽을 수 없음")) {
        report.states[*kind] = State::denied;
    } else if (tm::startsWith(value, "꺼짐")) {
        report.states[*kind] = State::off;
    } else if (tm::startsWith(value, "기록 없음")) {
        // The texts above are compared by their beginning, so an explanation may follow them. The
        // next one must match whole: it says the kind was read and held nothing, and anything
        // longer is kept as a note.
        report.states[*kind] = State::missing;
    } else if (value == "없음") {
        stateUnlessSet(*kind);
    } else {
        report.notes[*kind] = value;
        stateUnlessSet(*kind);
    }
}

}  // namespace

InboxReport InboxReport::made(const std::vector<std::string>& lines, const InboxQuery& query, double now) {
    const auto calendar = driftcalendar::current();
    InboxReport report;
    std::vector<InboxItem> found;
    for (const std::string& raw : lines) {
        const std::string line = tm::trimmedBlanks(raw);
        std::vector<std::string> words = tokens(line);
        // A line without a date belongs to today.
        double day = driftcalendar::startOfDay(now, *calendar);
        if (!words.empty() && tm::contains(words.front(), "/")) {
            const auto date = numbers(words.front(), '/');
            // A first word with a slash that is not two numbers drops the whole line; it is not
            // tried as a status either.
            if (date.size() != 2) continue;
            day = dayOf(date[0], date[1], now, *calendar);
            // With the date gone, the clock is word 0 and the kind word 1 in both line forms.
            words.erase(words.begin());
        }
        const auto clock = words.empty() ? std::vector<int>{} : numbers(words.front(), ':');
        // An item needs at least a clock, a kind and a sender; anything shorter is tried as a
        // status line.
        if (clock.size() != 2 || words.size() <= 2) {
            readStatus(report, line);
            continue;
        }
        InboxItem item;
        std::size_t from = 2;
        if (const auto kind = kindOfWord(words[1])) {
            // "09:10 문자 엄마: 텍스트" has its kind in word 1, so the sender starts at word 2. "09:10 회사
            // 메일 팀장: 제목" has it in word 2: via becomes "회사 메일" and the sender starts at word 3.
            item.kind = *kind;
        } else if (words.size() > 3 && words[2] == "메일") {
            item.kind = Kind::mail;
            item.via = words[1] + " 메일";
            from = 3;
        } else {
            continue;
        }
        std::string sender;
        for (std::size_t i = from; i < words.size(); ++i) sender += (i > from ? " " : "") + words[i];
        // The first ": " ends the sender, so later ones stay in the preview. Without one, substr
        // takes everything as the sender and the preview stays unset.
        const std::size_t colon = sender.find(": ");
        item.who = sender.substr(0, colon);
        if (colon != std::string::npos) item.preview = sender.substr(colon + 2);
        // 09:10 adds 32400 + 600 = 33000 seconds to the start of the day.
        item.date = day + clock[0] * 3600.0 + clock[1] * 60.0;
        // An item shows that its kind could be read, but does not replace a state given by an
        // earlier line.
        report.states.try_emplace(item.kind, State::ok);
        found.push_back(std::move(item));
    }
    // Must follow the loop: set earlier, off would block every later try_emplace with ok.
    for (const Kind kind : InboxItem::kinds) report.states.try_emplace(kind, State::off);
    return report.answering(query, found);
}

// States, notes and previewOff are kept from this report; the query, items, byWho and more are
// replaced.
InboxReport InboxReport::answering(const InboxQuery& asked, const std::vector<InboxItem>& found) const {
    InboxReport report = *this;
    report.query = asked;
    std::vector<InboxItem> items = found;
    // Has to happen before pick, which searches notification previews for names; otherwise an item
    // could be chosen by text that must stay hidden.
    for (InboxItem& item : items) {
        if (previewOff.contains(item.kind)) item.preview.reset();
    }
    auto picked = asked.pick(items);
    report.items = std::move(picked.items);
    report.byWho = picked.byWho;
    report.more = picked.more;
    return report;
}

namespace InboxLine {

std::string shortened(std::string_view text, std::size_t max) {
    std::string plain = tm::replacingAll(std::string(text), "\xEF\xBF\xBC", "");
    // Every line ending becomes "\n", so the loop has one character to split at.
    plain = tm::replacingAll(tm::replacingAll(std::move(plain), "\r\n", "\n"), "\r", "\n");
    std::string joined;
    std::size_t at = 0;
    while (at <= plain.size()) {
        const std::size_t end = std::min(plain.find('\n', at), plain.size());
        const std::string line = tm::trimmedBlanks(std::string_view(plain).substr(at, end - at));
        if (!line.empty()) joined += (joined.empty() ? "" : " ") + line;
        at = end + 1;
    }
    // The limit counts characters, not bytes, since Korean letters take several bytes in UTF-8.
    // The "…" comes on top of max.
    if (tm::characters(joined) <= max) return joined;
    return tessel::text::prefix(joined, max) + "…";
}

std::optional<std::string> line(const std::vector<InboxItem>& items, bool polite) {
    if (items.empty()) return std::nullopt;
    const auto& via = items.front().via;
    // A channel shared by all items is said once in front. The copies lose their via, so the inner
    // call cannot come back here: "회사 메일: 팀장한테서 메일 왔어: 제목".
    if (via && std::all_of(items.begin(), items.end(), [&](const InboxItem& item) { return item.via == via; })) {
        std::vector<InboxItem> plain = items;
        for (InboxItem& item : plain) item.via.reset();
        const auto said = line(plain, polite);
        return said ? std::optional(*via + ": " + *said) : std::nullopt;
    }
    const std::string ending = polite ? tessel::L("왔어요") : tessel::L("왔어");
    if (items.size() == 1) {
        const InboxItem& item = items.front();
        std::string said;
        switch (item.kind) {
        case Kind::message: said = tessel::L("%@한테서 문자 %@", item.who, ending); break;
        case Kind::mail: said = tessel::L("%@한테서 메일 %@", item.who, ending); break;
        case Kind::notification: said = tessel::L("%@ 알림 %@", item.who, ending); break;
        }
        if (item.preview) said += ": " + shortened(*item.preview, 30);
        return said;
    }
    std::vector<std::string> names;
    // Each sender is listed once, in order of first appearance, while the count further down
    // covers all items.
    for (const InboxItem& item : items) {
        if (std::find(names.begin(), names.end(), item.who) == names.end()) names.push_back(item.who);
    }
    std::string list = names[0] + (names.size() > 1 ? ", " + names[1] : "");
    // Five messages from 엄마, 아빠, 엄마, 민수 and 팀장 have four names, giving "문자 5개 왔어: 엄마, 아빠 외 2".
    if (names.size() > 2) list = tessel::L("%@ 외 %lld", list, static_cast<long long>(names.size() - 2));
    const auto count = static_cast<long long>(items.size());
    // The first item's kind speaks for all, so callers must not mix kinds.
    switch (items.front().kind) {
    case Kind::message: return tessel::L("문자 %lld개 %@: %@", count, ending, list);
    case Kind::mail: return tessel::L("메일 %lld통 %@: %@", count, ending, list);
    case Kind::notification: return tessel::L("알림 %lld개 %@: %@", count, ending, list);
    }
    return std::nullopt;
}

}  // namespace InboxLine

}  // namespace kettlemoor
