#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

#include "Kettlemoor/Agent/Center/AgentTexts.hpp"
#include "Kettlemoor/Agent/Reads/PersonalReads.hpp"
#include "Kettlemoor/Mail/IMAP/IMAPError.hpp"
#include "Kettlemoor/Agent/Reads/MailRead.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {

namespace {

constexpr std::size_t maxQueryCharacters = 100;

struct Hit {
    const MailAccount* account;
    IMAPMail mail;
};

std::string_view kindWord(InboxItem::Kind kind) {
    switch (kind) {
    case InboxItem::Kind::message: return "문자";
    case InboxItem::Kind::mail: return "메일";
    case InboxItem::Kind::notification: return "알림";
    }
    return "알림";
}

// Control characters dropped, horizontal white space trimmed, at most maxQueryCharacters.
std::string cleanedQuery(std::string_view query) {
    std::u32string kept;
    for (const char32_t c : tessel::text::codePoints(query))
        if (c >= 32 && c != 127) kept += c;
    const auto blank = [](char32_t c) { return u_isblank(static_cast<UChar32>(c)) != 0; };
    const auto first = std::find_if_not(kept.begin(), kept.end(), blank);
    const auto last = std::find_if_not(kept.rbegin(), kept.rend(), blank).base();
    const std::u32string trimmed = first < last ? std::u32string(first, last) : std::u32string();
    return tessel::text::prefix(tessel::text::encodeUTF8(trimmed), maxQueryCharacters);
}

std::string notFound() { return tessel::L("그 id의 메일을 찾지 못했어요. mail_search로 다시 찾아 주세요."); }

}  // namespace

template <class Body>
auto PersonalReads::session(const MailAccount& account, Body body) const -> decltype(body(std::declval<IMAPSession&>())) {
    const auto secret = password(account);
    if (!secret) throw IMAPError::login("no password");
    const auto transport = connect(account);
    if (!transport) throw IMAPError::network("no connection");
    struct Closer {
        IMAPTransport& transport;
        ~Closer() { transport.close(); }
    } closer{*transport};
    IMAPSession imap(*transport);
    imap.greeting();
    imap.login(account.loginName(), *secret);
    imap.examine();
    auto result = body(imap);
    try {
        imap.command("LOGOUT");
    } catch (const std::exception&) {
    }
    return result;
}

std::string PersonalReads::inboxRecent() const {
    auto items = inbox();
    if (items.empty()) return tessel::L("앱이 켜진 뒤로 받은 문자·메일·알림이 없어요.");
    std::stable_sort(items.begin(), items.end(), [](const InboxItem& a, const InboxItem& b) { return a.date > b.date; });
    std::vector<std::string> lines;
    for (const auto& item : items) {
        std::string text = stamp(item.date) + " " + tessel::L(kindWord(item.kind));
        if (item.via) text += " (" + *item.via + ")";
        text += " " + line(item.who, 40);
        if (item.preview) text += ": " + line(*item.preview, 120);
        lines.push_back(std::move(text));
    }
    return cap(lines);
}

std::string PersonalReads::mailSearch(const std::string& query) const {
    const auto cleaned = cleanedQuery(query);
    if (cleaned.empty()) return tessel::L("찾을 말을 넣어 주세요.");
    const auto accounts = mailAccounts();
    if (accounts.empty()) return tessel::L("연결된 메일 계정이 없어요. 비서 설정 > 메일 계정에서 추가할 수 있어요.");

    std::vector<Hit> hits;
    std::vector<std::string> errors;
    for (const auto& account : accounts) {
        try {
            for (auto& mail : session(account, [&](IMAPSession& imap) { return MailRead::search(imap, cleaned); }))
                hits.push_back({&account, std::move(mail)});
        } catch (const std::exception&) {
            errors.push_back(tessel::L("%@: 메일함을 읽지 못했어요", account.user));
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        const auto dateA = a.mail.date.value_or(-HUGE_VAL), dateB = b.mail.date.value_or(-HUGE_VAL);
        if (dateA != dateB) return dateA > dateB;
        return a.mail.uid > b.mail.uid;
    });

    std::vector<std::string> lines;
    for (std::size_t i = 0; i < std::min(hits.size(), MailRead::maxHits); ++i) {
        const auto& [account, mail] = hits[i];
        lines.push_back("[" + account->id() + ":" + std::to_string(mail.uid) + "] " + (mail.date ? stamp(*mail.date) : "") +
                        " " + line(mail.sender, 40) + ": " + line(mail.subject, 120));
    }
    lines.insert(lines.end(), errors.begin(), errors.end());
    if (lines.empty()) return tessel::L("'%@'에 맞는 메일이 없어요.", cleaned);
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    return text;
}

std::string PersonalReads::mailRead(const std::string& id) const {
    const auto colon = id.rfind(':');
    if (colon == std::string::npos) return notFound();
    const auto uid = AgentTexts::wholeNumber(std::string_view(id).substr(colon + 1));
    if (!uid || *uid < 1) return notFound();
    const auto accounts = mailAccounts();
    const std::string key = id.substr(0, colon);
    const auto account = std::find_if(accounts.begin(), accounts.end(), [&](const MailAccount& a) { return a.id() == key; });
    if (account == accounts.end()) return notFound();

    std::optional<MailRead::Mail> mail;
    try {
        mail = session(*account, [&](IMAPSession& imap) { return MailRead::read(imap, *uid); });
    } catch (const std::exception&) {
        return tessel::L("%@: 메일을 읽지 못했어요", account->user);
    }
    if (!mail) return notFound();
    return tessel::L("보낸 사람") + ": " + mail->sender + "\n" + tessel::L("제목") + ": " + mail->subject + "\n" +
           tessel::L("날짜") + ": " + (mail->date ? stamp(*mail->date) : "") + "\n\n" + mail->text;
}

}  // namespace kettlemoor
