#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Assistant/Inbox/InboxItem.hpp"
#include "Kettlemoor/Assistant/Inbox/InboxQuery.hpp"

namespace kettlemoor {

// What an answer needs to tell an inbox question without reading any inbox itself: the question,
// the items that answer it, how far each kind could be read, which kinds keep their texts to
// themselves, and a remark per kind.
struct InboxReport {
    enum class State { off, denied, deniedAfterUpdate, missing, unavailable, ok };
    using Kind = InboxItem::Kind;

    InboxQuery query;
    std::vector<InboxItem> items;  // newest first, as the query picked them
    std::map<Kind, State> states;  // a kind not named here is off
    std::set<Kind> previewOff;
    bool byWho = false;
    bool more = false;
    std::map<Kind, std::string> notes;

    friend bool operator==(const InboxReport&, const InboxReport&) = default;

    // A report from text lines: item lines ("[M/d] HH:mm 문자 엄마: 텍스트", "HH:mm 회사 메일 팀장: 제목")
    // and status lines ("메일: 권한 없음", "알림: 미리보기 꺼짐", a remark). Unreadable lines are skipped.
    static InboxReport made(const std::vector<std::string>& lines, const InboxQuery& query, double now);
    // This report answering another query over the found items.
    InboxReport answering(const InboxQuery& query, const std::vector<InboxItem>& found) const;

    // The spoken reply in the casual or the polite speech level.
    std::string answer(bool polite, double now) const;

    static std::string noun(Kind kind);
    // "HH:mm" on now's day, "M/d HH:mm" on another.
    static std::string time(double date, double now);
    static std::string appShown(std::string_view name);
    static std::string objectParticle(std::string_view names);
    static std::string said(std::string_view note, bool polite);
};

namespace InboxLine {
// A preview on one line: attachment marks and empty lines dropped, cut to max characters and "…".
std::string shortened(std::string_view text, std::size_t max);
// New items of one kind said as one line ("엄마한테서 문자 왔어: 지금 어디야?", "문자 3개 왔어: 엄마, 아빠");
// none for no items.
std::optional<std::string> line(const std::vector<InboxItem>& items, bool polite);
}  // namespace InboxLine

}  // namespace kettlemoor
