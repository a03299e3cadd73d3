/*
 * Runs MailCheck::run against scripted IMAP answers and checks the box it returns, the UIDs of the
 * fetched mails and the commands it sent. The scripted answers carry the tags a1, a2, a3 in a
 * fixed order, so a script has to match the command sequence: login, examine, a fetch when there
 * is something new, logout. Both tests then look at the transport's closed flag, after a success
 * as after a failure.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Kettlemoor/Mail/MailCheck.hpp"
#include "MailFixture.hpp"

using namespace kettlemoor;
using mailtest::ScriptedTransport;
using mailtest::SharedTransport;

namespace {

// The number in braces counts the bytes of the header block alone, without the closing
// parenthesis. For UID 47 the block is "Subject: mail 47" plus two line ends, 16 + 4, so it
// announces {20}. A wrong count would make the reader split the answer in the wrong place.
std::string fetched(std::int64_t uid) {
    const std::string block = "Subject: mail " + std::to_string(uid) + "\r\n\r\n";
    return "* " + std::to_string(uid) + " FETCH (UID " + std::to_string(uid) + " FLAGS () BODY[HEADER.FIELDS (FROM SUBJECT DATE)] {" +
           std::to_string(block.size()) + "}\r\n" + block + ")\r\n";
}

const MailAccount kAccount{MailPreset::daum, "imap.daum.net", 993, "kim@daum.net", true, std::string("kim")};

}  // namespace

TEST(MailCheck, FetchesOnlyTheNewestMailsOfTheSameInbox) {
    struct Case {
        const char* name;
        std::optional<IMAPMailbox> since;
        std::optional<std::string> range;  // the UIDs asked for, none when nothing is fetched
    };
    // The server reports validity 7 and next UID 50, so 49 is the highest UID there can be. From 2
    // on that would be 48 mails, and the range is cut to the last twenty, 30 to 49.
    const Case cases[] = {
        {"no earlier state", std::nullopt, std::nullopt},
        {"a few new", IMAPMailbox{7, 47}, "47:49"},
        {"more than twenty new", IMAPMailbox{7, 2}, "30:49"},
        {"nothing new", IMAPMailbox{7, 50}, std::nullopt},
        {"next went back", IMAPMailbox{7, 60}, std::nullopt},
        {"renumbered inbox", IMAPMailbox{8, 47}, std::nullopt},
    };
    for (const auto& c : cases) {
        auto script = mailtest::acceptingScript(7, 50);
        // Drops the logout answer, which is tagged a3. With a fetch in between, the logout becomes
        // the fourth command, so its answer is added again below with the right tag.
        script.pop_back();
        std::string answer;
        std::vector<std::int64_t> uids;
        if (c.range) {
            const auto from = std::stoll(c.range->substr(0, c.range->find(':')));
            for (auto uid = from; uid < 50; ++uid) {
                answer += fetched(uid);
                uids.push_back(uid);
            }
            script.push_back(answer + "a3 OK done\r\n");
        }
        script.push_back("* BYE\r\na" + std::string(c.range ? "4" : "3") + " OK bye\r\n");
        const auto server = std::make_shared<ScriptedTransport>(script);
        SharedTransport transport(server);

        const MailCheck check = MailCheck::run(transport, kAccount, "pw", c.since);
        EXPECT_EQ(check.box, (IMAPMailbox{7, 50})) << c.name;
        std::vector<std::int64_t> got;
        for (const auto& mail : check.mails) got.push_back(mail.uid);
        EXPECT_EQ(got, uids) << c.name;
        // The login name is the account's last field, not its mail address.
        EXPECT_EQ(server->sent.front(), "a1 LOGIN \"kim\" \"pw\"\r\n") << c.name;
        if (c.range) {
            // The third command sent, after login and examine.
            EXPECT_TRUE(server->sent[2].starts_with("a3 UID FETCH " + *c.range + " ")) << c.name;
        }
        EXPECT_TRUE(server->sent.back().ends_with(" LOGOUT\r\n")) << c.name;
        EXPECT_TRUE(transport.closed) << c.name;
    }
}

TEST(MailCheck, ClosesTheTransportOnEveryPath) {
    struct Case {
        const char* name;
        std::vector<std::string> script;
        std::optional<IMAPError> failure;
    };
    const Case cases[] = {
        {"refused login", mailtest::refusingScript(),
         IMAPError::login("NO [AUTHENTICATIONFAILED] Invalid credentials")},
        {"examine refused", {"* OK ready\r\n", "a1 OK in\r\n", "a2 NO no inbox\r\n"}, IMAPError::server("NO no inbox")},
        // The logout's answer is never needed.
        {"gone before logout", {mailtest::acceptingScript()[0], mailtest::acceptingScript()[1], mailtest::acceptingScript()[2]},
         std::nullopt},
    };
    for (const auto& c : cases) {
        SharedTransport transport(std::make_shared<ScriptedTransport>(c.script));
        std::optional<IMAPError> failure;
        try {
            MailCheck::run(transport, kAccount, "pw", std::nullopt);
        } catch (const IMAPError& error) {
            failure = error;
        }
        // An empty optional on both sides means that nothing was thrown and nothing was expected
        // to be.
        EXPECT_EQ(failure, c.failure) << c.name;
        EXPECT_TRUE(transport.closed) << c.name;
    }
}
