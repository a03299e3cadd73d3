/*
 * Checks the plain-text answers PersonalReads gives for calendar, reminders, contacts, inbox and
 * mail. Each source is a replaceable function on the reads object, so a test puts in its own data
 * and compares the finished lines. The mail tests add a second fixture whose connect function
 * hands out scripted IMAP servers by account and records the traffic, so order of accounts,
 * commands and closing can be checked too. Expected times are Seoul times, which the base fixture
 * sets up for each test.
 */
#include <gtest/gtest.h>

#include <map>

#include "Kettlemoor/Agent/Mail/ScriptedTransport.hpp"
#include "Kettlemoor/Agent/Reads/PersonalReads.hpp"
#include "Kettlemoor/Mail/IMAP/IMAPError.hpp"
#include "Support/ScopedZone.hpp"

namespace kettlemoor {
namespace {

using mailtest::ScriptedTransport;

// 2025-03-01 00:00 in Seoul.
constexpr double march1 = 1'740'754'800;
// Times are in seconds, so march1 + 10.5 * hour is 10:30 that morning.
constexpr double hour = 3600;

// GoogleTest builds a new fixture for each test, so functions put into reads do not carry over to
// the next one.
class PersonalReadsTest : public ::testing::Test {
protected:
    // Declared before reads, so the zone is set first and released last. The expected dates would
    // shift on a machine in another zone without it.
    testsupport::ScopedZone seoul{"Asia/Seoul"};
    PersonalReads reads;
};

// Splits at each \n and keeps empty pieces, so a text with n breaks gives n + 1 lines. An empty
// text gives one empty line, not none, which is why the empty cases compare the text itself.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find('\n', start);
        result.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return result;
        start = end + 1;
    }
}

TEST_F(PersonalReadsTest, LineJoinsEveryKindOfBreakAndCutsByCharacter) {
    struct Case { std::string text; std::size_t limit; std::string line; };
    // A run of breaks becomes one space, and breaks at either end vanish, while tabs and spaces
    // stay as they are. The limit counts characters as a reader sees them: the thumb with its skin
    // tone is two code points and 8 bytes, yet limit 1 keeps it whole.
    const Case cases[] = {
        {"회의\n\n준비", 80, "회의 준비"},
        {"a\r\nb\rc\vd\fe\u0085f\u2028g\u2029h", 80, "a b c d e f g h"},
        {"\n\t tab \n", 80, "\t tab "},
        {std::string(100, 'x'), 80, std::string(80, 'x')},
        {"가나다라", 2, "가나"},
        {"👍🏽👍🏽", 1, "👍🏽"},
    };
    for (const auto& c : cases) EXPECT_EQ(PersonalReads::line(c.text, c.limit), c.line) << c.text;
}

TEST_F(PersonalReadsTest, CapKeepsFortyLinesAndCountsTheRest) {
    // Forty lines pass unchanged. With 41 the first forty stay and a closing line counts the one
    // left out, so the result still has 41 lines.
    std::vector<std::string> forty(40, "x"), fortyOne(41, "x");
    EXPECT_EQ(lines(PersonalReads::cap(forty)).size(), 40u);
    const auto capped = lines(PersonalReads::cap(fortyOne));
    ASSERT_EQ(capped.size(), 41u);
    EXPECT_EQ(capped.back(), "…외 1개");
    EXPECT_EQ(PersonalReads::cap({}), "");
}

TEST_F(PersonalReadsTest, CalendarLinesShowTheirTimes) {
    using Event = PersonalReads::Event;
    // The events come out of order on purpose of the sort, and the arguments are ignored, so the 0
    // and 1 passed below have no effect. The two 09:00 events must keep their given order,
    // although the second ends earlier.
    reads.events = [](double, double) {
        return std::optional<std::vector<Event>>({
            {march1 + 23 * hour, march1 + 25 * hour, "야간 작업", std::nullopt, false},
            {march1 + 9 * hour, march1 + 10.5 * hour, "회의\n\n준비", std::string("3층 회의실"), false},
            {march1, march1 + 48 * hour, "휴가", std::string(""), true},
            {march1 + 9 * hour, march1 + 9.5 * hour, "같은 시작", std::nullopt, false},
        });
    };
    // An end on the same day shows only its time; the night shift ends 25 hours after midnight and
    // so needs the next date as well. The all-day event shows its first day without times, and its
    // empty place adds no "@".
    EXPECT_EQ(lines(reads.calendarList(0, 1)), (std::vector<std::string>{
                                                   "2025-03-01 종일 휴가",
                                                   "2025-03-01 09:00~10:30 회의 준비 @ 3층 회의실",
                                                   "2025-03-01 09:00~09:30 같은 시작",
                                                   "2025-03-01 23:00~2025-03-02 01:00 야간 작업",
                                               }));
}

TEST_F(PersonalReadsTest, CalendarCutsLongTitlesAndPlacesAndCapsTheList) {
    using Event = PersonalReads::Event;
    reads.events = [](double, double) {
        // All 41 events are equal, which tests the cuts and the cap in one go: titles stop at 80
        // characters, places at 60, and the 41st event becomes the count line.
        std::vector<Event> many(41, Event{march1, march1 + hour, std::string(100, 't'), std::string(70, 'p'), false});
        return std::optional(many);
    };
    const auto shown = lines(reads.calendarList(0, 1));
    ASSERT_EQ(shown.size(), 41u);
    EXPECT_EQ(shown[0], "2025-03-01 00:00~01:00 " + std::string(80, 't') + " @ " + std::string(60, 'p'));
    EXPECT_EQ(shown[40], "…외 1개");
}

TEST_F(PersonalReadsTest, ReadsSayWhenThereIsNothingOrNoAccess) {
    // An empty optional means access is off, while an empty list, set further down, means there
    // was nothing to show. The two need different answers. The inbox has no such state and returns
    // a plain list.
    reads.events = [](double, double) { return std::optional<std::vector<PersonalReads::Event>>(); };
    reads.reminders = [] { return std::optional<std::vector<PersonalReads::Reminder>>(); };
    reads.contacts = [](const std::string&) { return std::optional<std::vector<ContactCard>>(); };
    reads.inbox = [] { return std::vector<InboxItem>{}; };
    EXPECT_EQ(reads.calendarList(0, 1), "캘린더 접근이 꺼져 있어요. 설정에서 캘린더를 허용하면 읽을 수 있어요.");
    EXPECT_EQ(reads.remindersList(), "미리알림 접근이 꺼져 있어요. 설정에서 미리알림을 허용하면 읽을 수 있어요.");
    EXPECT_EQ(reads.contactsFind("김"), "연락처 접근이 꺼져 있어요. 설정에서 연락처를 허용하면 찾을 수 있어요.");
    EXPECT_EQ(reads.inboxRecent(), "앱이 켜진 뒤로 받은 문자·메일·알림이 없어요.");

    reads.events = [](double, double) { return std::optional(std::vector<PersonalReads::Event>{}); };
    reads.reminders = [] { return std::optional(std::vector<PersonalReads::Reminder>{}); };
    reads.contacts = [](const std::string&) { return std::optional(std::vector<ContactCard>{}); };
    EXPECT_EQ(reads.calendarList(0, 1), "이 기간에는 일정이 없어요.");
    EXPECT_EQ(reads.remindersList(), "끝나지 않은 미리알림이 없어요.");
    // The name is quoted just as it was asked for, spaces included.
    EXPECT_EQ(reads.contactsFind(" 김 "), "연락처에서 ' 김 '을 찾지 못했어요.");
}

TEST_F(PersonalReadsTest, RemindersWithDueDatesComeFirst) {
    // Dated and undated reminders are mixed. Those with a due date are sorted by it, and the rest
    // follow in the order they were given, r1 before r3.
    reads.reminders = [] {
        return std::optional<std::vector<PersonalReads::Reminder>>({
            {"r1", "우유 사기", std::nullopt},
            {"r2", "보고서", march1 + 18 * hour},
            {"r3", "세탁", std::nullopt},
            {"r4", "병원", march1 + 9 * hour},
        });
    };
    EXPECT_EQ(lines(reads.remindersList()), (std::vector<std::string>{
                                                "[r4] 병원 (마감 2025-03-01 09:00)",
                                                "[r2] 보고서 (마감 2025-03-01 18:00)",
                                                "[r1] 우유 사기",
                                                "[r3] 세탁",
                                            }));
}

TEST_F(PersonalReadsTest, ContactLinesNameTheBestFiveMatches) {
    // Captured by reference to see what the lookup receives: the name goes through unchanged, with
    // its ending 님.
    std::string asked;
    reads.contacts = [&](const std::string& name) {
        asked = name;
        // The cards cover the fallbacks for a line. The first joins its two name parts with the
        // second field in front; the next has neither, so its third field serves as the name; the
        // last has nothing and still gets a line that says there is no address.
        std::vector<ContactCard> cards{
            {"민수", "김", "", "", "팀장", {}, {"010-1234-5678"}},
            {"", "", "코코", "브램블", "", {"coco@example.com"}, {"010-0000-0000"}},
            {"", "", "", "", "", {}, {}},
        };
        // Makes seven cards in all. Only five are shown, and unlike the capped lists no line
        // counts the other two.
        for (int i = 0; i < 4; ++i) cards.push_back({"영희", "이", "", "회사", "대리", {"y@x.kr"}, {}});
        return std::optional(cards);
    };
    const auto shown = lines(reads.contactsFind("김민수님"));
    EXPECT_EQ(asked, "김민수님");
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0], "김민수 (팀장): 010-1234-5678");
    // E-mail addresses come before phone numbers.
    EXPECT_EQ(shown[1], "코코 (브램블): coco@example.com, 010-0000-0000");
    EXPECT_EQ(shown[2], ": 주소 없음");
    EXPECT_EQ(shown[3], "이영희 (회사, 대리): y@x.kr");
}

TEST_F(PersonalReadsTest, InboxLinesNewestFirst) {
    reads.inbox = [] {
        std::vector<InboxItem> items;
        // The items are not in time order, so the 02:00 message has to move ahead of the 01:00
        // mail.
        items.push_back({InboxItem::Kind::mail, "김민수", std::string("회의 자료\n보냅니다"), march1 + hour, std::nullopt, "a@x"});
        items.push_back({InboxItem::Kind::message, "엄마", std::string(""), march1 + 2 * hour, std::string("카카오톡"), std::nullopt});
        items.push_back({InboxItem::Kind::notification, "캘린더", std::nullopt, march1, std::nullopt, std::nullopt});
        // These are older than the first three and bring the total to 45: forty lines are shown,
        // and the last one counts five.
        for (int i = 0; i < 42; ++i)
            items.push_back({InboxItem::Kind::message, "옛날", std::string("x"), march1 - 1000 - i, std::nullopt, std::nullopt});
        return items;
    };
    const auto shown = lines(reads.inboxRecent());
    ASSERT_EQ(shown.size(), 41u);
    // An empty text still gets its colon, while the notification, which has no text at all, gets
    // none. The app name follows the kind in brackets when it is known.
    EXPECT_EQ(shown[0], "2025-03-01 02:00 문자 (카카오톡) 엄마: ");
    EXPECT_EQ(shown[1], "2025-03-01 01:00 메일 김민수: 회의 자료 보냅니다");
    EXPECT_EQ(shown[2], "2025-03-01 00:00 알림 캘린더");
    EXPECT_EQ(shown[40], "…외 5개");
}

// ---- mail

MailAccount account(const std::string& user, const std::string& host) {
    MailAccount a;
    a.user = user;
    a.host = host;
    return a;
}

// The length is in bytes, so Korean text counts three per syllable.
std::string literal(const std::string& bytes) { return "{" + std::to_string(bytes.size()) + "}\r\n" + bytes; }

// Without a date the Date line is left out entirely, which is how a test makes a mail that cannot
// be placed in time.
std::string header(int uid, const std::string& subject, const std::optional<std::string>& date) {
    std::string block = "From: \"김 민수\" <minsu@x.kr>\r\nSubject: " + subject + "\r\n";
    if (date) block += "Date: " + *date + "\r\n";
    return "* " + std::to_string(uid) + " FETCH (UID " + std::to_string(uid) + " BODY[HEADER.FIELDS (FROM SUBJECT DATE)] " +
           literal(block + "\r\n") + ")\r\n";
}

// A server that greets, takes the login and the EXAMINE, answers the one command with answer
// and says goodbye.
std::vector<std::string> script(std::vector<std::string> answers) {
    // The login takes tag a1 and EXAMINE a2, so the answers a caller passes in have to start at
    // a3.
    std::vector<std::string> chunks{"* OK ready\r\n", "a1 OK logged in\r\n", "* OK [UIDVALIDITY 7]\r\n* OK [UIDNEXT 90]\r\na2 OK\r\n"};
    for (auto& answer : answers) chunks.push_back(std::move(answer));
    return chunks;
}

// A scripted server that also notes what the client sent and whether it closed the connection.
class Recorder final : public IMAPTransport {
public:
    // Keeps references to the caller's list and flag, because the transport belongs to the client
    // and may be gone when the test looks at them. Both must outlive it; here they are members of
    // the fixture.
    Recorder(std::vector<std::string> chunks, std::vector<std::string>& sent, bool& closed)
        : server_(std::move(chunks)), sent_(sent), closed_(closed) {}
    // The view is copied into a string, since its bytes need not last beyond the call.
    void send(std::string_view bytes) override {
        sent_.emplace_back(bytes);
        server_.send(bytes);
    }
    std::string receive() override { return server_.receive(); }
    void close() override {
        closed_ = true;
        server_.close();
    }

private:
    ScriptedTransport server_;
    std::vector<std::string>& sent_;
    bool& closed_;
};

// Links the reads object to the members below: a test fills accounts and servers, and afterwards
// looks at connections, sent and closed.
class MailReadsTest : public PersonalReadsTest {
protected:
    void SetUp() override {
        PersonalReadsTest::SetUp();
        reads.mailAccounts = [this] { return accounts; };
        reads.password = [](const MailAccount& a) -> std::optional<std::string> {
            // This one user has no stored password, which lets a test show that such an account is
            // reported without being connected.
            if (a.user == "nopass@x.kr") return std::nullopt;
            return "app-password";
        };
        reads.connect = [this](const MailAccount& a) -> std::unique_ptr<IMAPTransport> {
            // Noted before the lookup, so an attempt that is then refused is recorded too.
            connections.push_back(a.user);
            const auto found = servers.find(a.user);
            // An account without a script acts as a server that cannot be reached.
            if (found == servers.end()) throw IMAPError::network("refused");
            // The script is copied into the transport, so a second connection to the same account
            // would start again from the greeting.
            return std::make_unique<Recorder>(found->second, sent, closed);
        };
    }

    std::vector<MailAccount> accounts;
    std::map<std::string, std::vector<std::string>> servers;
    std::vector<std::string> connections;
    std::vector<std::string> sent;  // by every connection, in order
    bool closed = false;
};

TEST_F(MailReadsTest, SearchMergesAccountsNewestFirstAndListsFailuresLast) {
    accounts = {account("Me@X.kr", "IMAP.x.kr"), account("nopass@x.kr", "imap.x.kr"), account("two@y.kr", "imap.y.kr"),
                account("down@z.kr", "imap.z.kr")};
    // Tags continue after the login: a3 is the search, a4 the fetch and a5 the logout.
    servers["Me@X.kr"] = script({"* SEARCH 3 5 8\r\na3 OK\r\n",
                                 header(3, "옛 메일", "Fri, 28 Feb 2025 09:00:00 +0900") + header(5, "날짜 없음", std::nullopt) +
                                     header(8, "같은 시각", "Sat, 1 Mar 2025 10:00:00 +0900") + "a4 OK\r\n",
                                 "* BYE\r\na5 OK\r\n"});
    servers["two@y.kr"] = script({"* SEARCH 4 12\r\na3 OK\r\n",
                                  header(12, "같은 시각 큰 UID", "Sat, 1 Mar 2025 10:00:00 +0900") +
                                      header(4, "새 메일", "Sat, 1 Mar 2025 11:00:00 +0900") + "a4 OK\r\n",
                                  "a5 OK\r\n"});
    // Hits from both servers are merged by date. At the same time the higher UID goes first, so 12
    // stands before 8 although its account comes second. The mail without a date goes last among
    // the hits with its time left empty, and the failed accounts follow in account order. One
    // failing account does not cost the others their results.
    EXPECT_EQ(lines(reads.mailSearch(" \t영수증\x01 ")), (std::vector<std::string>{
                                                          "[two@y.kr@imap.y.kr:4] 2025-03-01 11:00 김 민수: 새 메일",
                                                          "[two@y.kr@imap.y.kr:12] 2025-03-01 10:00 김 민수: 같은 시각 큰 UID",
                                                          "[me@x.kr@imap.x.kr:8] 2025-03-01 10:00 김 민수: 같은 시각",
                                                          "[me@x.kr@imap.x.kr:3] 2025-02-28 09:00 김 민수: 옛 메일",
                                                          "[me@x.kr@imap.x.kr:5]  김 민수: 날짜 없음",
                                                          "nopass@x.kr: 메일함을 읽지 못했어요",
                                                          "down@z.kr: 메일함을 읽지 못했어요",
                                                      }));
    EXPECT_EQ(connections, (std::vector<std::string>{"Me@X.kr", "two@y.kr", "down@z.kr"}))
        << "no connection without a password";
}

TEST_F(MailReadsTest, SearchSessionLogsInReadOnlyAndLogsOut) {
    accounts = {account("me@x.kr", "imap.x.kr")};
    // A login name set on the account is sent in place of its address, as the LOGIN line below
    // shows.
    accounts[0].login = "me";
    servers["me@x.kr"] = script({"* SEARCH\r\na3 OK\r\n", "a4 OK\r\n"});
    EXPECT_EQ(reads.mailSearch("invoice"), "'invoice'에 맞는 메일이 없어요.");
    // EXAMINE opens the inbox read-only, where SELECT would allow changes. With no matches there
    // is no fetch, so the logout already has tag a4.
    EXPECT_EQ(sent, (std::vector<std::string>{"a1 LOGIN \"me\" \"app-password\"\r\n", "a2 EXAMINE INBOX\r\n",
                                              "a3 UID SEARCH OR SUBJECT \"invoice\" FROM \"invoice\"\r\n", "a4 LOGOUT\r\n"}));
    EXPECT_TRUE(closed);

    // The recorder adds to the list and never resets the flag, so both are cleared before the
    // second run.
    sent.clear();
    closed = false;
    // Written out without script, which would accept the login. The refusal must lead to a closed
    // connection and a line for the account, not to an exception.
    servers["me@x.kr"] = {"* OK ready\r\n", "a1 NO [AUTHENTICATIONFAILED] wrong\r\n"};
    EXPECT_EQ(reads.mailSearch("invoice"), "me@x.kr: 메일함을 읽지 못했어요");
    EXPECT_EQ(sent.size(), 1u) << "no LOGOUT after a failure";
    EXPECT_TRUE(closed);
}

TEST_F(MailReadsTest, SearchNeedsAWordAndAnAccount) {
    // No account is set up either, yet the answer asks for a search word, so the query is checked
    // before the accounts. Spaces, tabs and control characters alone do not count as a word.
    EXPECT_EQ(reads.mailSearch(" \t "), "찾을 말을 넣어 주세요.");
    EXPECT_EQ(reads.mailSearch("\x01\x02\x7f"), "찾을 말을 넣어 주세요.");
    EXPECT_EQ(reads.mailSearch("영수증"), "연결된 메일 계정이 없어요. 비서 설정 > 메일 계정에서 추가할 수 있어요.");
    EXPECT_TRUE(connections.empty());
}

TEST_F(MailReadsTest, SearchUsesTheFirstHundredCharactersAndKeepsTenHits) {
    accounts = {account("me@x.kr", "imap.x.kr"), account("two@y.kr", "imap.y.kr")};
    for (const std::string user : {"me@x.kr", "two@y.kr"}) {
        std::string fetched, uids;
        for (int uid = 1; uid <= 10; ++uid) {
            uids += " " + std::to_string(uid);
            // The remainder keeps the hour to one digit after the fixed 0: UIDs 1 to 9 arrive at
            // 01:00 to 09:00 and UID 10 at 00:00.
            fetched += header(uid, user, "Sat, 1 Mar 2025 0" + std::to_string(uid % 10) + ":00:00 +0900");
        }
        servers[user] = script({"* SEARCH" + uids + "\r\na3 OK\r\n", fetched + "a4 OK\r\n", "a5 OK\r\n"});
    }
    const auto shown = lines(reads.mailSearch(std::string(150, 'q')));
    // Ten hits from each account make twenty, and the limit of ten applies to the merged list,
    // without a line for the rest.
    EXPECT_EQ(shown.size(), 10u);
    const std::string quoted = "\"" + std::string(100, 'q') + "\"";
    // Index 2 is the first account's search, after its LOGIN and EXAMINE. The 150 letters are cut
    // to 100 before they are sent.
    EXPECT_EQ(sent[2], "a3 UID SEARCH OR SUBJECT " + quoted + " FROM " + quoted + "\r\n");
}

TEST_F(MailReadsTest, ReadShowsTheMail) {
    accounts = {account("me@x.kr", "imap.x.kr")};
    // The subject is plain UTF-8 without an encoded word and must come through unchanged. There is
    // no Date header, so the answer keeps its date line but leaves it empty.
    const std::string headers = "From: Kim <kim@x.kr>\r\nSubject: 안녕\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n";
    servers["me@x.kr"] = script({"* 1 FETCH (UID 42 BODY[HEADER.FIELDS (FROM SUBJECT DATE CONTENT-TYPE CONTENT-TRANSFER-ENCODING)] " +
                                     literal(headers) + " BODY[TEXT]<0> " + literal("본문\r\n") + ")\r\na3 OK\r\n",
                                 "a4 OK\r\n"});
    // The id is the one a search prints: user, host and UID. The last colon parts the UID from the
    // account.
    EXPECT_EQ(reads.mailRead("me@x.kr@imap.x.kr:42"), "보낸 사람: Kim\n제목: 안녕\n날짜: \n\n본문");
}

TEST_F(MailReadsTest, ReadRefusesIdsItCannotPlace) {
    accounts = {account("me@x.kr", "imap.x.kr")};
    const char* ids[] = {"me@x.kr@imap.x.kr:0", "me@x.kr@imap.x.kr", "me@x.kr@imap.x.kr:", "me@x.kr@imap.x.kr:abc",
                         "Me@x.kr@imap.x.kr:4", "other@x.kr@imap.x.kr:4", "me@x.kr@imap.x.kr:-3"};
    for (const auto* id : ids)
        EXPECT_EQ(reads.mailRead(id), "그 id의 메일을 찾지 못했어요. mail_search로 다시 찾아 주세요.") << id;
    EXPECT_TRUE(connections.empty());

    // The fetch completes with OK but returns no mail, and the answer is the same advice to search
    // again.
    servers["me@x.kr"] = script({"a3 OK\r\n", "a4 OK\r\n"});
    EXPECT_EQ(reads.mailRead("me@x.kr@imap.x.kr:+77"), "그 id의 메일을 찾지 못했어요. mail_search로 다시 찾아 주세요.")
        << "a UID that is gone";
    // With no script left the connection is refused, which gives the account's own failure line
    // instead of the advice about the id.
    servers.clear();
    EXPECT_EQ(reads.mailRead("me@x.kr@imap.x.kr:77"), "me@x.kr: 메일을 읽지 못했어요");
}

}  // namespace
}  // namespace kettlemoor
