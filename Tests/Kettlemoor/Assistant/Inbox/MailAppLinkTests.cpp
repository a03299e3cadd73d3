/*
 * Checks how unread mail is read from Evolution's summary databases and how senders and subjects
 * are tidied for display. EvolutionHome has a helper program build real stores in a temporary
 * folder; some tests then damage, lock or close them before over() wraps them for MailLink::read.
 * The answer is a Poll that is unread with its items, denied or unavailable, and much of the file
 * pins down which of the three a given fault leads to.
 */
#include <gtest/gtest.h>

#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Assistant/Inbox/MailAppLink.hpp"
#include "Support/TempFolder.hpp"

// POSIX leaves this declaration to the program; it passes the test's own environment on to the
// helper.
extern char** environ;

namespace kettlemoor {
namespace {

using MailLink::Item;
using MailLink::Poll;
using MailLink::Store;
using namespace std::chrono_literals;

// One message of a made inbox: unread, read, deleted or junk; its From field, subject and the
// moment it came.
struct Mail {
    // The order of the members matters: the tests fill them by position.
    std::string state, from, subject;
    long long received;
};

// Evolution's mail folders in a temporary home: the summaries are made by Evolution's own mail
// library, as Evolution leaves them for an account on a server (in its cache) or for the
// computer's own folders (among its data).
struct EvolutionHome {
    // Must stay the first member, since cache and data are built from its path.
    testsupport::TempFolder home{"bw-evolution"};
    std::filesystem::path cache = home.path() / "cache";
    std::filesystem::path data = home.path() / "data";

    Store server(const std::string& uid, const std::vector<Mail>& mails) { return make("server", cache, uid, mails); }
    Store local(const std::string& uid, const std::vector<Mail>& mails) { return make("local", data, uid, mails); }

    static Store make(const std::string& kind, const std::filesystem::path& folder, const std::string& uid,
                      const std::vector<Mail>& mails) {
        // The macro is the path of the helper program. After the kind, folder and account id come
        // four arguments for each mail, in the order the helper reads them.
        std::vector<std::string> args{BW_EVOLUTION_MAIL_PROBE, kind, folder.string(), uid};
        for (const auto& mail : mails) args.insert(args.end(), {mail.state, mail.from, mail.subject, std::to_string(mail.received)});
        // The pointers refer to the strings in args, so args must be complete by now; adding to it
        // later could move the strings and leave the pointers dangling.
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        // Starts as a failure, so that a helper that never started cannot pass the check below.
        int status = -1;
        EXPECT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        waitpid(pid, &status, 0);
        EXPECT_EQ(status, 0) << "the store was not made";
        return {uid, folder / uid / "folders.db"};
    }
};

// Evolution counts as running, and the lambda holds its own copy of the stores. A read that passes
// the limit ends as unavailable, so the long default keeps a slow machine from failing tests that
// are not about time.
MailLink::Evolution over(std::vector<Store> stores, std::chrono::milliseconds limit = 60s) {
    return {[] { return true; }, [stores] { return std::optional(stores); }, limit};
}

// SQLite creates a missing file on opening, which is how the foreign database below comes about. A
// failed ASSERT leaves this helper but not the calling test. Closing the connection releases its
// locks before the store is read.
void runSQL(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

std::string bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(MailLinkRead, ReadsTheUnreadMailOfEveryInboxNewestFirst) {
    EvolutionHome evolution;
    // The read, junk and deleted mails are newer than the unread one, so they would head the list
    // if they were not filtered out.
    const auto work = evolution.server("1f3a", {
                                                   {"unread", "Kim <kim@x.kr>", "  첫 줄\n둘째\t", 1'700'000'050},
                                                   {"read", "old@x.kr", "읽은 메일", 1'700'000'500},
                                                   {"junk", "spam@x.kr", "광고", 1'700'000'600},
                                                   {"deleted", "gone@x.kr", "지운 메일", 1'700'000'700},
                                               });
    const auto own = evolution.local("local", {
                                                  {"unread", "\"홍길동\" <hong@example.com>", "회의 자료", 1'700'000'000},
                                                  {"unread", "bob@example.com", "", 1'700'000'200},
                                                  {"read", "a@b.c", "지난 메일", 1'700'000'100},
                                              });
    // The order runs across both stores: bob at 200 from the local folders, then Kim at 50 from
    // the server account, then 홍길동 at 0.
    const auto answer = MailLink::read(over({work, own}));
    ASSERT_EQ(answer.kind, Poll::Kind::unread);
    ASSERT_EQ(answer.items.size(), 3U);
    EXPECT_EQ(answer.items[0].sender, "bob");
    EXPECT_EQ(answer.items[0].subject, "") << "a message without a subject is still listed";
    EXPECT_EQ(answer.items[1], (Item{"101", "Kim", "첫 줄 둘째"})) << "the subject comes on one line";
    EXPECT_EQ(answer.items[2].sender, "홍길동");
    EXPECT_EQ(answer.items[2].subject, "회의 자료");
    EXPECT_FALSE(answer.items[2].id.empty());

    // An inbox that was read but holds nothing unread is still an answer, with an empty list; it
    // must not be confused with unavailable.
    const auto nothingNew = evolution.server("empty", {{"read", "a@b.c", "s", 1'700'000'000}});
    EXPECT_EQ(MailLink::read(over({nothingNew})), (Poll{Poll::Kind::unread, {}}));
}

TEST(MailLinkRead, GivesTheTwentyNewestOfMoreUnreadMessages) {
    EvolutionHome evolution;
    std::vector<Mail> mails;
    // Mail number i arrives i seconds after the first, so the newest 20 are numbers 24 down to 5,
    // and 0 to 4 fall away.
    for (int i = 0; i < 25; ++i) mails.push_back({"unread", "a@b.c", "메일 " + std::to_string(i), 1'700'000'000 + i});
    const auto answer = MailLink::read(over({evolution.server("busy", mails)}));
    ASSERT_EQ(answer.items.size(), 20U);
    EXPECT_EQ(answer.items.front().subject, "메일 24");
    EXPECT_EQ(answer.items.back().subject, "메일 5");
}

TEST(MailLinkRead, AStoreItCannotUseGivesNoAnswer) {
    EvolutionHome evolution;
    const auto foreignProgram = evolution.home.path() / "other.db";
    runSQL(foreignProgram, "CREATE TABLE notes (id INTEGER, text TEXT); INSERT INTO notes VALUES (1, 'x');");
    const auto notADatabase = evolution.home.path() / "folders.db";
    std::ofstream(notADatabase) << "Evolution's summary is not here, only this text.\n";
    const auto noSender = evolution.server("cut", {{"unread", "a@b.c", "s", 1'700'000'000}});
    // The file is still a sound database with an INBOX table; just one needed column is gone.
    runSQL(noSender.summary, "ALTER TABLE INBOX DROP COLUMN mail_from;");
    const auto listedOnly = evolution.server("listed", {});
    // The table alone is dropped; what the store records elsewhere about this inbox stays.
    runSQL(listedOnly.summary, "DROP TABLE INBOX;");
    struct Case {
        const char* name;
        std::optional<std::vector<Store>> stores;
    };
    // The first two rows differ: no value means that the accounts could not be asked for, an empty
    // list that there are none. Both end as unavailable, not as an inbox without new mail.
    const Case cases[] = {
        {"Evolution Data Server does not answer", std::nullopt},
        {"no mail account", std::vector<Store>{}},
        {"the summary is missing", std::vector<Store>{{"gone", evolution.cache / "gone" / "folders.db"}}},
        {"a file that is no database", std::vector<Store>{{"text", notADatabase}}},
        {"another program's database", std::vector<Store>{{"other", foreignProgram}}},
        {"an inbox without the sender column", std::vector<Store>{noSender}},
        {"an inbox listed without its table", std::vector<Store>{listedOnly}},
    };
    for (const auto& c : cases) {
        // No limit is given here, so the one built into the type applies.
        const MailLink::Evolution running{[] { return true; }, [&c] { return c.stores; }};
        EXPECT_EQ(MailLink::read(running), (Poll{Poll::Kind::unavailable, {}})) << c.name;
    }
}

// A pipe where the summary should be holds no worker: the answer comes at once. No writer ever
// comes, so a read that waited on the pipe would not come back.
TEST(MailLinkRead, APipeInTheSummarysPlaceGivesNoAnswerAtOnce) {
    EvolutionHome evolution;
    const auto pipe = evolution.home.path() / "folders.db";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(MailLink::read(over({{"pipe", pipe}})), (Poll{Poll::Kind::unavailable, {}}));
}

// Evolution's IMAP summaries hold 0 as every message's arrival: the moment it was sent orders them.
TEST(MailLinkRead, MessagesWithoutAnArrivalComeNewestSentFirst) {
    EvolutionHome evolution;
    const auto imap = evolution.server("imap", {
                                                   {"unread", "a@b.c", "가운데", 1'700'000'200},
                                                   {"unread", "a@b.c", "가장 새", 1'700'000'300},
                                                   {"unread", "a@b.c", "가장 옛", 1'700'000'100},
                                                   {"unread", "a@b.c", "도착 시각 있음", 1'700'000'250},
                                               });
    // The first statement must run before the second, which wipes the arrival times it copies.
    // Three mails are then ordered by sending time and one by its arrival at 250, which puts it
    // between 300 and 200.
    runSQL(imap.summary, "UPDATE INBOX SET dsent = dreceived; UPDATE INBOX SET dreceived = 0 WHERE subject != '도착 시각 있음';");
    const auto answer = MailLink::read(over({imap}));
    ASSERT_EQ(answer.items.size(), 4U);
    std::vector<std::string> subjects;
    for (const auto& item : answer.items) subjects.push_back(item.subject);
    EXPECT_EQ(subjects, (std::vector<std::string>{"가장 새", "도착 시각 있음", "가운데", "가장 옛"}));
}

TEST(MailLinkRead, AStoreLockedPastTheTimeLimitGivesNoAnswerAndIsReadOnceFree) {
    EvolutionHome evolution;
    const auto store = evolution.server("locked", {{"unread", "a@b.c", "잠긴 메일", 1'700'000'000}});
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(store.summary.c_str(), &writer), SQLITE_OK);
    // The exclusive transaction shuts the reader out, and its change to the subjects is never
    // committed.
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE; UPDATE INBOX SET subject = 'x';", nullptr, nullptr, nullptr), SQLITE_OK);
    // The lock is let go only after the read: a read that waited for it would not come back.
    EXPECT_EQ(MailLink::read(over({store}, 300ms)).kind, Poll::Kind::unavailable);
    // The rollback ends the lock and undoes the changed subject, so the second read, with the same
    // limit, finds the original text.
    sqlite3_exec(writer, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    const auto answer = MailLink::read(over({store}, 300ms));
    ASSERT_EQ(answer.items.size(), 1U);
    EXPECT_EQ(answer.items[0].subject, "잠긴 메일");
}

TEST(MailLinkRead, ReadingChangesNothingInTheStoreAndLocksNoWriterOut) {
    EvolutionHome evolution;
    const auto store = evolution.local("local", {{"unread", "a@b.c", "s", 1'700'000'000}});
    const auto before = bytes(store.summary);
    // A folder is listed in no particular order, so the names are sorted before the two lists are
    // compared.
    const auto files = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(store.summary.parent_path())) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto filesBefore = files();
    EXPECT_EQ(MailLink::read(over({store})).items.size(), 1U);
    EXPECT_EQ(bytes(store.summary), before);
    EXPECT_EQ(files(), filesBefore) << "no journal or other file is left beside it";
    // Evolution writes at once after a poll.
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(store.summary.c_str(), &writer), SQLITE_OK);
    // BEGIN IMMEDIATE asks for the write lock at once and no waiting time is set, so a lock left
    // behind by the read would fail here. SQLite ignores case in table names, so Inbox is the same
    // table as INBOX.
    EXPECT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE; UPDATE Inbox SET flags = 16; COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(writer);
}

// As a user other than root, when the tests run as root (root reads every file).
Poll readAsAnotherUser(const MailLink::Evolution& evolution) {
    if (::geteuid() != 0) return MailLink::read(evolution);
    int pipe[2];
    if (::pipe(pipe) != 0) return {};
    // Giving up root cannot be taken back within a process, so a child does it and reads there,
    // while the test process keeps its rights. The child leaves through _exit and so never runs
    // the rest of the tests or the exit handlers.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        char kind = 'x';
        // The group has to change first, because after setuid the process may no longer change it.
        // If either step fails, nothing is read and the kind stays 'x'.
        if (::setgid(65534) == 0 && ::setuid(65534) == 0) kind = static_cast<char>('0' + static_cast<int>(MailLink::read(evolution).kind));
        (void)!::write(pipe[1], &kind, 1);
        ::_exit(0);
    }
    ::close(pipe[1]);
    // The parent has closed its own write end, so if the child dies without writing, the read
    // below ends and 'x' remains instead of the test hanging.
    char kind = 'x';
    (void)!::read(pipe[0], &kind, 1);
    ::close(pipe[0]);
    ::waitpid(child, nullptr, 0);
    // One digit from 0 to 2 carries the kind; anything else means that the child gave no result,
    // and a default Poll is returned.
    if (kind < '0' || kind > '2') return {};
    // The items do not cross the pipe, so callers can rely on the kind alone.
    return {static_cast<Poll::Kind>(kind - '0'), {}};
}

TEST(MailLinkRead, AStoreClosedToTheUserIsDeniedUnlessAnotherInboxWasRead) {
    EvolutionHome evolution;
    const auto closedFile = evolution.server("closed", {{"unread", "a@b.c", "s", 1'700'000'000}});
    ::chmod(closedFile.summary.c_str(), 0);
    const auto closedFolder = evolution.server("folder", {{"unread", "a@b.c", "s", 1'700'000'000}});
    ::chmod(closedFolder.summary.parent_path().c_str(), 0);
    // Opens the way down to the closed file, so that the refusal comes from the file's own mode
    // and not from a folder above it.
    for (const auto& made : {evolution.home.path(), evolution.cache, closedFile.summary.parent_path()}) ::chmod(made.c_str(), 0755);
    EXPECT_EQ(readAsAnotherUser(over({closedFile})).kind, Poll::Kind::denied) << "a summary the user may not read";
    EXPECT_EQ(readAsAnotherUser(over({closedFolder})).kind, Poll::Kind::denied) << "an account folder the user may not enter";

    const auto open = evolution.server("open", {{"unread", "a@b.c", "s", 1'700'000'000}});
    ::chmod(open.summary.c_str(), 0644);
    ::chmod(open.summary.parent_path().c_str(), 0755);
    // One inbox that can be read outweighs the closed one beside it: the answer is unread, not
    // denied.
    EXPECT_EQ(readAsAnotherUser(over({closedFile, open})).kind, Poll::Kind::unread);
    ::chmod(closedFolder.summary.parent_path().c_str(), 0700);
}

TEST(MailLinkPoll, WithoutEvolutionRunningThePollIsUnavailableAtOnceAndReadsNothing) {
    // Set when the stores are asked for; it must stay false, since a poll without Evolution
    // running ends before that step.
    bool asked = false;
    std::optional<Poll> answer;
    MailLink::poll({[] { return false; },
                    [&asked] {
                        asked = true;
                        return std::optional(std::vector<Store>{});
                    }},
                   [&](Poll poll) { answer = poll; });
    // Nothing is waited for here: on this path the callback has to run before poll() returns.
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, (Poll{Poll::Kind::unavailable, {}}));
    EXPECT_FALSE(asked);
}

TEST(MailLinkItems, SubjectsComeOnOneLineTrimmed) {
    struct Case {
        const char* subject;
        const char* shown;
    };
    // A run of line breaks and spaces becomes one space, so "\r\n" does not leave two, and a
    // subject made of a line break alone ends up empty.
    const Case cases[] = {
        {"회의 안내", "회의 안내"},
        {"  첫 줄\r\n둘째\n셋째\r넷째\t ", "첫 줄 둘째 셋째 넷째"},
        {"\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(MailLink::item("7", "a@b.c", c.subject), (Item{"7", "a", c.shown})) << c.subject;
}

TEST(MailLinkItems, SenderNamesComeBeforeTheAddressOrFromItsLocalPart) {
    struct Case {
        const char* field;
        const char* name;
    };
    // A name before the angle brackets wins and loses its quotes and outer spaces; without one,
    // the part before the @ is used. A field with no usable address, such as "@@", is shown as it
    // stands, and an empty field stays empty.
    const Case cases[] = {
        {"Hong Gildong <hong@example.com>", "Hong Gildong"},
        {"  \"김 철수\" <kim@example.com>\t", "김 철수"},
        {"<only@example.com>", "only"},
        {"plain@example.com", "plain"},
        {"no address at all", "no address at all"},
        {"@@", "@@"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(MailLink::name(c.field), c.name) << "'" << c.field << "'";
}

}  // namespace
}  // namespace kettlemoor
