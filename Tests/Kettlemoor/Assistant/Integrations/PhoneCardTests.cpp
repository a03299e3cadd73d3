/*
 * Checks the push notice that carries two answer buttons, and the reply topic those buttons post
 * to. The notice goes to the user's topic, while a pressed button posts its word and the card's id
 * to the reply topic. That topic is generated once and then read back from the settings store.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Assistant/Integrations/Phone.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

namespace kettlemoor {
namespace {

// Lower case on purpose: the button bodies must carry the id in capitals.
constexpr const char* cardID = "1b4e28ba-2fa1-11d2-883f-0016d3cca427";

TEST(PhoneCardRequest, PostsTheNoticeWithRejectThenLaterButtonsToTheReplyTopic) {
    const auto request = Phone::cardRequest("my-topic", "브램블윅", "확인할 일", cardID, "bramblewick-abc23");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->url, "https://ntfy.sh/");
    EXPECT_EQ(request->contentType, "application/json");
    EXPECT_EQ(request->timeoutSeconds, 15);
    // Comparing parsed JSON leaves key order and escaping out of the test.
    const auto body = nlohmann::json::parse(request->body);
    EXPECT_EQ(body["topic"], "my-topic");
    EXPECT_EQ(body["title"], "브램블윅");
    EXPECT_EQ(body["message"], "확인할 일");
    EXPECT_EQ(body["tags"], nlohmann::json::array({"computer"}));
    ASSERT_EQ(body["actions"].size(), 2u);
    const char* labels[] = {"거절", "나중에"};
    const char* words[] = {"reject", "later"};
    for (int i = 0; i < 2; ++i) {
        const auto& button = body["actions"][i];
        EXPECT_EQ(button["action"], "http");
        EXPECT_EQ(button["label"], labels[i]);
        EXPECT_EQ(button["url"], "https://ntfy.sh/bramblewick-abc23");
        EXPECT_EQ(button["method"], "POST");
        EXPECT_EQ(button["body"], std::string(words[i]) + ":1B4E28BA-2FA1-11D2-883F-0016D3CCA427");
        EXPECT_EQ(button["clear"], true);
    }
}

// The reply topic becomes part of a button's address, where a slash or question mark would change
// the path or start a query. ASCII letters, digits, hyphen and underscore pass.
TEST(PhoneCardRequest, NeedsATopicAndAReplyTopicThatCannotReshapeItsAddress) {
    struct Case {
        const char* topic;
        const char* reply;
        bool built;
    };
    const Case cases[] = {
        {"", "abc", false},       {"t", "", false},        {"t", "a b", false},   {"t", "a.b", false},
        {"t", "a/b", false},      {"t", "한글", false},     {"t", "a?x=1", false}, {"t", "az09", true},
        {"t", "A-Z_9", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Phone::cardRequest(c.topic, "t", "b", cardID, c.reply).has_value(), c.built) << c.reply;
}

TEST(PhoneReplyTopic, IsMadeOnceAndKept) {
    platform::MemorySettingsStore store;
    const auto first = Phone::replyTopic(store);
    EXPECT_EQ(first.rfind("bramblewick-", 0), 0u);
    EXPECT_EQ(Phone::replyTopic(store), first);
    EXPECT_EQ(store.string("assistant.phone.replyTopic"), first);
    // An empty stored value counts as no topic, so a new one is made instead of being returned as
    // it is.
    store.set("assistant.phone.replyTopic", "");
    EXPECT_NE(Phone::replyTopic(store), "");
}

}  // namespace
}  // namespace kettlemoor
