// Assistant/Inbox holds inbox questions and reports.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unicode/calendar.h>

#include "Kettlemoor/Assistant/Inbox/InboxReport.hpp"
#include "Kettlemoor/Assistant/Prompt/SpeechLevel.hpp"
#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"
#include "Kettlemoor/Models/DriftCalendar.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace tm = textmatch;
using tessel::L;

namespace {

using Kind = InboxItem::Kind;
using State = InboxReport::State;
using Kinds = std::vector<Kind>;

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : std::string(separator)) + part;
    return text;
}

std::string list(const Kinds& kinds) {
    std::vector<std::string> nouns;
    for (const Kind kind : kinds) nouns.push_back(InboxReport::noun(kind));
    return joined(nouns, "·");
}

std::string topic(std::string_view word) { return std::string(word) + particle(word, "은", "는"); }
std::string object(std::string_view word) { return std::string(word) + particle(word, "을", "를"); }
std::string copula(std::string_view word, bool polite) {
    return std::string(word) + (polite ? particle(word, "이에요", "예요") : particle(word, "이야", "야"));
}

std::string switchName(Kind kind) {
    switch (kind) {
    case Kind::message: return L("'문자 메시지 알려주기'");
    case Kind::mail: return L("'메일 계정'");
    case Kind::notification: return L("'다른 앱 알림 알려주기'");
    }
    return {};
}

std::string previewSwitchName(Kind kind) {
    switch (kind) {
    case Kind::message: return L("'내용 미리보기'");
    case Kind::mail: return L("'메일 제목도 말하기'");
    case Kind::notification: return L("'제목과 내용 미리보기'");
    }
    return {};
}

std::string names(const Kinds& kinds, std::string (*name)(Kind)) {
    std::vector<std::string> parts;
    for (const Kind kind : kinds) parts.push_back(name(kind));
    return joined(parts, ", ");
}

std::string settingsPath() { return L("기록 파일의 읽기 권한"); }

std::string senderPhrase(const InboxItem& item) {
    return item.kind == Kind::notification ? L("%@에서", item.who) : L("%@한테서", item.who);
}

class Answer {
public:
    Answer(const InboxReport& report, bool polite, double now) : r_(report), polite_(polite), now_(now) {
        for (const Kind kind : InboxItem::kinds) {
            if (!r_.query.kinds.contains(kind)) continue;
            asked_.push_back(kind);
            if (state(kind) == State::ok) ready_.push_back(kind);
            if (state(kind) == State::off) off_.push_back(kind);
        }
    }

    std::string text() const {
        const auto notices = this->notices();
        if (!r_.items.empty()) {
            auto lines = itemLines();
            lines.insert(lines.end(), notices.begin(), notices.end());
            return joined(lines, "\n");
        }
        auto lines = notices;
        const auto empty = emptyLines();
        lines.insert(lines.end(), empty.begin(), empty.end());
        if (lines.empty()) {
            lines.push_back(polite_ ? L("받은 메일이나 문자는 지금 제가 볼 수 없어요. 비서 설정의 연동에서 켜 주세요.")
                                    : L("받은 메일이나 문자는 지금 내가 볼 수 없어. 비서 설정의 연동에서 켜 줘."));
        }
        return joined(lines, " ");
    }

private:
    State state(Kind kind) const {
        const auto found = r_.states.find(kind);
        return found == r_.states.end() ? State::off : found->second;
    }
    bool asked(Kind kind) const { return r_.query.kinds.contains(kind); }
    Kinds askedIn(State wanted) const {
        Kinds kinds;
        for (const Kind kind : asked_) {
            if (state(kind) == wanted) kinds.push_back(kind);
        }
        return kinds;
    }

    std::vector<std::string> notices() const {
        std::vector<std::string> said;
        if (!off_.empty() && (r_.query.named || off_.size() == asked_.size())) {
            const std::string switches = names(off_, switchName);
            const std::string particle = InboxReport::objectParticle(switches);
            said.push_back(polite_ ? L("%@ 연동이 꺼져 있어서 지금은 볼 수 없어요. 비서 설정에서 %@%@ 켜 주세요.", list(off_), switches, particle)
                                   : L("%@ 연동이 꺼져 있어서 지금은 볼 수 없어. 비서 설정에서 %@%@ 켜 줘.", list(off_), switches, particle));
        }
        if (const Kinds lost = askedIn(State::deniedAfterUpdate); !lost.empty()) {
            said.push_back(polite_ ? L("업데이트하면서 기록 파일을 읽을 권한이 풀려서 지금은 %@ 읽을 수 없어요. %@을 다시 확인해 주세요.", object(list(lost)), settingsPath())
                                   : L("업데이트하면서 기록 파일을 읽을 권한이 풀려서 지금은 %@ 읽을 수 없어. %@을 다시 확인해 줘.", object(list(lost)), settingsPath()));
        }
        if (const Kinds denied = askedIn(State::denied); !denied.empty()) {
            said.push_back(polite_ ? L("기록 파일을 읽을 권한이 없어서 지금은 %@ 읽을 수 없어요. %@을 확인해 주세요.", object(list(denied)), settingsPath())
                                   : L("기록 파일을 읽을 권한이 없어서 지금은 %@ 읽을 수 없어. %@을 확인해 줘.", object(list(denied)), settingsPath()));
        }
        if (asked(Kind::message) && state(Kind::message) == State::missing) {
            said.push_back(polite_ ? L("KDE Connect로 연결된 휴대폰이 없어서 지금은 문자를 받아 올 수 없어요. 비서 설정의 '문자 메시지 알려주기' 아래 안내대로 휴대폰을 연결해 주세요.")
                                   : L("KDE Connect로 연결된 휴대폰이 없어서 지금은 문자를 받아 올 수 없어. 비서 설정의 '문자 메시지 알려주기' 아래 안내대로 휴대폰을 연결해 줘."));
        }
        if (asked(Kind::notification) && state(Kind::notification) == State::missing) {
            said.push_back(polite_ ? L("이 데스크톱에서는 알림 기록을 찾지 못해서 아직 알림을 읽을 수 없어요.")
                                   : L("이 데스크톱에서는 알림 기록을 찾지 못해서 아직 알림을 읽을 수 없어."));
        }
        if (const Kinds closed = askedIn(State::unavailable); !closed.empty() && (r_.query.named || ready_.empty())) {
            said.push_back(polite_ ? L("이 설치본은 %@ 읽을 수 없어요. 메일은 비서 설정의 메일 계정에서 연결할 수 있어요.", object(list(closed)))
                                   : L("이 설치본은 %@ 읽을 수 없어. 메일은 비서 설정의 메일 계정에서 연결할 수 있어.", object(list(closed))));
        }
        return said;
    }

    std::optional<std::string> askedSender() const {
        if (!r_.byWho || r_.query.who.empty()) return std::nullopt;
        const std::string& name = r_.query.who.front();
        return InboxQuery::isAppName(name) ? L("%@에서", InboxReport::appShown(name)) : L("%@한테서", name);
    }

    // "오늘 받은 " with a named day, else the given head.
    std::string dayHead(std::string_view otherwise) const {
        return r_.query.periodName ? L("%@ 받은 ", *r_.query.periodName) : L(otherwise);
    }

    std::vector<std::string> itemLines() const {
        Kinds found;
        for (const Kind kind : InboxItem::kinds) {
            if (std::any_of(r_.items.begin(), r_.items.end(), [kind](const InboxItem& i) { return i.kind == kind; })) {
                found.push_back(kind);
            }
        }
        const bool caveat = r_.query.unread && std::any_of(found.begin(), found.end(), [](Kind k) {
            return k == Kind::message || k == Kind::notification;
        });
        std::vector<std::string> lines;
        if (r_.items.size() == 1 && (!r_.more || r_.query.limit == 1)) {
            if (caveat) {
                lines.push_back(polite_ ? L("읽었는지는 제가 알 수 없어서 최근 받은 걸 알려 드릴게요.")
                                        : L("읽었는지는 내가 알 수 없어서 최근 받은 걸 알려 줄게."));
            }
            lines.push_back(single(r_.items.front()));
        } else {
            lines.push_back(title(found, caveat));
            for (const InboxItem& item : r_.items) {
                std::string entry = InboxReport::time(item.date, now_) + " ";
                if (found.size() >= 2) entry += InboxReport::noun(item.kind) + " ";
                entry += item.who;
                if (item.preview) entry += ": " + InboxLine::shortened(*item.preview, 60);
                lines.push_back(std::move(entry));
            }
        }
        Kinds quiet;
        for (const Kind kind : found) {
            if (r_.previewOff.contains(kind)) quiet.push_back(kind);
        }
        if (!quiet.empty()) {
            const std::string switches = names(quiet, previewSwitchName);
            const std::string particle = InboxReport::objectParticle(switches);
            lines.push_back(polite_ ? L("%@ 내용 보기가 꺼져 있어서 보낸 사람과 시각만 알려 드렸어요. 내용까지 들으시려면 비서 설정에서 %@%@ 켜 주세요.", list(quiet), switches, particle)
                                    : L("%@ 내용 보기가 꺼져 있어서 보낸 사람과 시각만 알려 줬어. 내용까지 들으려면 비서 설정에서 %@%@ 켜 줘.", list(quiet), switches, particle));
        }
        if (r_.more && r_.query.limit >= 2) {
            lines.push_back(polite_ ? L("더 있어요. '더 보여줘'라고 하시면 이어서 알려 드릴게요.")
                                    : L("더 있어. '더 보여줘'라고 하면 이어서 알려 줄게."));
        }
        return lines;
    }

    std::string single(const InboxItem& item) const {
        const std::string when = InboxReport::time(item.date, now_);
        const std::string noun = InboxReport::noun(item.kind);
        const std::string from = senderPhrase(item);
        std::string sentence;
        if (r_.byWho) {
            sentence = L("%@ %@에 온 %@", from, when, copula(noun, polite_));
        } else if (r_.query.skip > 0) {
            sentence = polite_ ? L("그 전 %@ %@ %@에 온 거예요", topic(noun), from, when)
                               : L("그 전 %@ %@ %@에 온 거야", topic(noun), from, when);
        } else if (r_.query.limit == 1) {
            const std::string latest = (r_.query.periodName ? *r_.query.periodName + " " : "") + L("가장 최근 %@", topic(noun));
            sentence = polite_ ? L("%@ %@ %@에 온 거예요", latest, from, when) : L("%@ %@ %@에 온 거야", latest, from, when);
        } else {
            const std::string head = dayHead("최근 받은 ") + topic(list({item.kind}));
            sentence = polite_ ? L("%@ 이거 하나예요. %@ %@에 왔어요", head, from, when)
                               : L("%@ 이거 하나야. %@ %@에 왔어", head, from, when);
        }
        return sentence + (item.preview ? ": " + InboxLine::shortened(*item.preview, 100) : ".");
    }

    std::string title(const Kinds& found, bool caveat) const {
        const std::string kinds = list(found);
        const auto n = static_cast<long long>(r_.items.size());
        const std::string count = r_.more ? L("중 최근 %lld개", n) : L("%lld개", n);
        std::string title;
        if (r_.query.skip > 0) {
            title = L("그 전 %@ %lld개", kinds, n);
        } else if (const auto from = askedSender()) {
            title = L("%@ 온 %@ %@", *from, kinds, count);
        } else if (r_.query.periodName) {
            title = L("%@ 받은 %@ %@", *r_.query.periodName, kinds, count);
        } else {
            title = r_.more ? L("받은 %@ %@", kinds, count) : L("최근 받은 %@ %@", kinds, count);
        }
        if (caveat) {
            return polite_ ? L("읽었는지는 제가 알 수 없어서 %@ 알려 드릴게요.", object(title))
                           : L("읽었는지는 내가 알 수 없어서 %@ 알려 줄게.", object(title));
        }
        return polite_ ? L("%@예요.", title) : L("%@야.", title);
    }

    std::vector<std::string> emptyLines() const {
        std::vector<std::string> lines;
        std::vector<std::string> told;
        Kinds empty;
        for (const Kind kind : ready_) {
            const auto note = r_.notes.find(kind);
            if (note == r_.notes.end()) {
                if (kind != Kind::mail) empty.push_back(kind);
                continue;
            }
            if (std::find(told.begin(), told.end(), note->second) != told.end()) continue;
            told.push_back(note->second);
            lines.push_back(InboxReport::said(note->second, polite_));
        }
        const auto from = askedSender();
        if (from && !empty.empty()) {
            lines.push_back(polite_ ? L("%@%@ 중엔 %@ 온 게 없어요.", dayHead("최근 받은 "), list(empty), *from)
                                    : L("%@%@ 중엔 %@ 온 게 없어.", dayHead("최근 받은 "), list(empty), *from));
        } else if (!empty.empty()) {
            const std::string head = r_.query.skip > 0 ? L("그 전에 받은 ") : dayHead("최근에 받은 ");
            lines.push_back(polite_ ? L("%@%@ 없어요.", head, topic(list(empty))) : L("%@%@ 없어.", head, topic(list(empty))));
        }
        const bool mailReady = std::find(ready_.begin(), ready_.end(), Kind::mail) != ready_.end();
        if (mailReady && !r_.notes.contains(Kind::mail)) {
            lines.push_back(polite_ ? L("앱이 켜진 뒤로 새로 온 메일은 아직 없어요.") : L("앱이 켜진 뒤로 새로 온 메일은 아직 없어."));
        }
        return lines;
    }

    const InboxReport& r_;
    bool polite_;
    double now_;
    Kinds asked_, ready_, off_;
};

}  // namespace

std::string InboxReport::answer(bool polite, double now) const { return Answer(*this, polite, now).text(); }

std::string InboxReport::noun(Kind kind) {
    switch (kind) {
    case Kind::message: return L("문자");
    case Kind::mail: return L("메일");
    case Kind::notification: return L("알림");
    }
    return {};
}

std::string InboxReport::time(double date, double now) {
    const auto calendar = driftcalendar::current();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> at(calendar->clone());
    if (!at) return {};
    at->setTime(date * 1000.0, status);
    const int month = at->get(UCAL_MONTH, status) + 1;
    const int day = at->get(UCAL_DATE, status);
    const int hour = at->get(UCAL_HOUR_OF_DAY, status);
    const int minute = at->get(UCAL_MINUTE, status);
    if (U_FAILURE(status)) return {};
    char clock[8];
    std::snprintf(clock, sizeof clock, "%02d:%02d", hour, minute);
    if (driftcalendar::sameDay(date, now, *calendar)) return clock;
    return std::to_string(month) + "/" + std::to_string(day) + " " + clock;
}

std::string InboxReport::appShown(std::string_view name) {
    if (name == "kakaotalk") return L("카카오톡");
    if (name == "slack") return "Slack";
    if (name == "telegram") return "Telegram";
    return std::string(name);
}

std::string InboxReport::objectParticle(std::string_view names) {
    return particle(tm::replacingAll(std::string(names), "'", ""), "을", "를");
}

std::string InboxReport::said(std::string_view note, bool polite) {
    const std::size_t open = note.find(" (");
    if (open != std::string_view::npos && tm::endsWith(note, ")")) {
        const std::string_view before = note.substr(0, open);
        const std::string_view inside = note.substr(open + 2, note.size() - open - 3);
        return copula(before, polite) + ": " + std::string(inside) + ".";
    }
    std::string text = AssistantPrompt::natural(note, polite);
    if (!text.empty() && !tm::endsWithAny(text, {".", "!", "?"})) text += ".";
    return text;
}

}  // namespace kettlemoor
