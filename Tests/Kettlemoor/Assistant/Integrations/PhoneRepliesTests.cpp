/*
 * Checks both halves of reading button answers back from the reply topic: the address to poll, and
 * the parsing of what the service returns. The response is one JSON object per line, and a line
 * yields an answer when it is a message event whose text is a known word, a colon and a card id.
 * Other lines are passed over without stopping the rest.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Assistant/Integrations/PhoneReplies.hpp"

using namespace kettlemoor;
using Phone::Answer;
using Phone::Reply;

namespace {

constexpr const char* card = "0A1B2C3D-0000-4000-8000-00000000000A";

TEST(PhoneReplies, AsksTheReplyTopicForWhatCameSinceWithoutWaiting) {
    // The base address works with or without its final slash, and a negative time becomes 0.
    EXPECT_EQ(Phone::pollURL("https://ntfy.sh/", "bramblewick-abc", 1'767'000'000),
              "https://ntfy.sh/bramblewick-abc/json?poll=1&since=1767000000");
    EXPECT_EQ(Phone::pollURL("https://127.0.0.1:8443", "r_1", -5), "https://127.0.0.1:8443/r_1/json?poll=1&since=0");
    // An unfit topic gives no address at all instead of an escaped one.
    for (const char* topic : {"", "a/b", "a b", "a?x=1", "토픽"}) {
        EXPECT_EQ(Phone::pollURL("https://ntfy.sh/", topic, 1), std::nullopt) << topic;
    }
}

TEST(PhoneReplies, ReadsOnlyTheButtonsAnswersFromTheServicesLines) {
    struct Case {
        const char* name;
        std::string reply;
        std::vector<Answer> answers;
    };
    // Has no line end of its own, so it can also stand as an unterminated last line.
    const std::string rejected = std::string(R"({"id":"a1","time":1767000100,"event":"message","topic":"r","message":"reject:)") + card + "\"}";
    const Case cases[] = {
        {"a reject", rejected + "\n", {{Reply::reject, card}}},
        {"a later and a reject, lower-case id, no last line end",
         R"({"event":"message","message":"later:0a1b2c3d-0000-4000-8000-00000000000a"})" "\n" + rejected,
         {{Reply::later, card}, {Reply::reject, card}}},
        {"the stream's own events", R"({"event":"open"})" "\n" R"({"event":"keepalive"})" "\n", {}},
        {"an answer's text in an event that is no message",
         std::string(R"({"event":"poll_request","message":"reject:)") + card + "\"}\n" +
             R"({"event":"keepalive","message":"later:)" + card + "\"}",
         {}},
        {"an answer's text without an event", std::string(R"({"message":"reject:)") + card + "\"}", {}},
        {"a message that is no answer", R"({"event":"message","message":"hello"})", {}},
        {"an unknown word", std::string(R"({"event":"message","message":"approve:)") + card + "\"}", {}},
        {"no card id", R"({"event":"message","message":"reject:../../x"})", {}},
        {"fields of the wrong kind", R"({"event":7,"message":"x"})" "\n" R"({"event":"message","message":[1]})", {}},
        {"no JSON", "<html>busy</html>\n\n", {}},
    };
    // Answers keep the order of their lines, and ids come out in capitals even when they arrived
    // in lower case.
    for (const Case& c : cases) EXPECT_EQ(Phone::answers(c.reply), c.answers) << c.name;
}

}  // namespace
