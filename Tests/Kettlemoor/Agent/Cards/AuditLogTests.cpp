#include <gtest/gtest.h>

#include <sys/stat.h>

#include "CardFixtures.hpp"
#include "Kettlemoor/Agent/Cards/AuditLog.hpp"
#include "Support/TempFolder.hpp"

namespace kettlemoor {
namespace {

using cardtest::at;
namespace fs = std::filesystem;

constexpr double march1 = 1'740'821'400;  // 2025-03-01T09:30:00Z

mode_t permissions(const fs::path& path) {
    struct stat info{};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

TEST(AuditLog, FirstLineMakesThePrivateFolderAndFile) {
    testsupport::TempFolder temp;
    const auto folder = temp.path() / "Kettlemoor" / "Agent";
    AuditLog log(folder / "actions.jsonl");
    auto card = cardtest::card(cardtest::reminder("우유/빵"), at(march1), Origin::chat, Tier::auto_);
    card.id = "0A1B2C3D-0000-4000-8000-00000000000F";
    log.append(card, "done", "미리알림을 추가했어요: 우유/빵", std::string("r:1"), at(march1 + 5));

    EXPECT_EQ(cardtest::readAll(log.url()),
              R"({"id":"0A1B2C3D-0000-4000-8000-00000000000F","origin":"chat","state":"done",)"
              R"("summary":"미리알림을 추가했어요: 우유\/빵","tier":"auto","time":"2025-03-01T09:30:05Z",)"
              R"("type":"reminder_add","undo":"r:1"})"
              "\n");
    EXPECT_EQ(permissions(folder), 0700u);
    EXPECT_EQ(permissions(log.url()), 0600u);

    log.append(card, "failed", "안 됐어요", std::nullopt, at(march1 + 6));
    const auto lines = cardtest::auditLines(log.url());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FALSE(lines[1].contains("undo"));
    EXPECT_EQ(lines[1]["summary"], "안 됐어요");
}

// For a card whose act sends text, no line of any state carries what the writer passed.
TEST(AuditLog, OutboundCardsAreLoggedByTheirDomainsOnly) {
    testsupport::TempFolder temp;
    AuditLog log(temp.path() / "actions.jsonl");
    const auto card = cardtest::card(cardtest::mail({cardtest::to("Kim@Naver.com"), cardtest::to("lee@naver.com")},
                                                    "비밀 본문"),
                                     at(march1), Origin::background, Tier::prepareOnly);
    for (const auto* state : {"proposed", "refused", "failed", "done", "cancelled"})
        log.append(card, state, "비밀 본문", std::nullopt, at(march1));
    for (const auto& line : cardtest::auditLines(log.url())) {
        EXPECT_EQ(line["summary"], "to: naver.com") << line.dump();
        EXPECT_EQ(line["origin"], "background");
        EXPECT_EQ(line["tier"], "prepareOnly");
        EXPECT_EQ(line["type"], "mail_send");
    }
}

TEST(AuditLog, DomainsOfTheRecipients) {
    const auto mailWith = [](std::vector<std::string> to, std::vector<std::string> cc) {
        MailDraft draft;
        for (auto& a : to) draft.to.push_back(cardtest::to(a));
        for (auto& a : cc) draft.cc.push_back(cardtest::to(a));
        return AgentAction{AgentAction::MailReply{draft, "<m@x>"}};
    };
    const struct {
        AgentAction action;
        const char* summary;
    } rows[] = {
        {mailWith({"a@Gmail.com", "b@daum.net"}, {"c@GMAIL.COM", "d@kakao.com"}), "to: gmail.com, daum.net, kakao.com"},
        {mailWith({"", "@@", "x@y@"}, {}), "to: y"},
        {mailWith({}, {}), ""},
        {{AgentAction::MessageSend{{cardtest::to("010-1234-5678")}, "곧 가요"}}, "to: 010-1234-5678"},
        {{AgentAction::MessagePrepare{{cardtest::to("Friend@Example.com")}, "hi"}}, "to: example.com"},
        {{AgentAction::KakaoPrepare{"안녕"}}, ""},
        {cardtest::reminder(), ""},
    };
    for (const auto& row : rows) EXPECT_EQ(AuditLog::domains(row.action), row.summary) << row.summary;
}

// The file turns over when a line would take it past the limit, never when it is empty.
TEST(AuditLog, RotatesPastTheLimitKeepingOneOldGeneration) {
    const auto card = cardtest::card(cardtest::reminder(), at(march1));
    const auto lineLength = [&] {
        testsupport::TempFolder scratch;
        AuditLog log(scratch.path() / "actions.jsonl");
        log.append(card, "proposed", "", std::nullopt, at(march1));
        return cardtest::readAll(log.url()).size();
    }();
    const struct {
        std::uintmax_t existing;
        std::uintmax_t maxBytes;
        bool rotates;
    } rows[] = {
        {999'990, 999'990 + lineLength - 1, true},
        {999'700, 999'700 + lineLength, false},  // exactly at the limit is not over it
        {0, lineLength - 1, false},
    };
    for (const auto& row : rows) {
        testsupport::TempFolder temp;
        AuditLog log(temp.path() / "actions.jsonl", row.maxBytes);
        const auto old = temp.path() / "actions.jsonl.1";
        cardtest::writeAll(log.url(), std::string(row.existing, 'x'));
        cardtest::writeAll(old, "older generation\n");
        log.append(card, "proposed", "", std::nullopt, at(march1));
        if (row.rotates) {
            EXPECT_EQ(fs::file_size(log.url()), lineLength);
            EXPECT_EQ(fs::file_size(old), row.existing);
        } else {
            EXPECT_EQ(fs::file_size(log.url()), row.existing + lineLength) << row.existing;
            EXPECT_EQ(cardtest::readAll(old), "older generation\n");
        }
    }
}

TEST(AuditLog, AFolderThatCannotBeMadeLosesTheLineQuietly) {
    testsupport::TempFolder temp;
    cardtest::writeAll(temp.path() / "blocked", "a file, not a folder");
    AuditLog log(temp.path() / "blocked" / "actions.jsonl");
    EXPECT_NO_THROW(log.append(cardtest::card(cardtest::reminder(), at(march1)), "proposed", "", std::nullopt, at(march1)));
    EXPECT_FALSE(fs::exists(log.url()));
}

}  // namespace
}  // namespace kettlemoor
