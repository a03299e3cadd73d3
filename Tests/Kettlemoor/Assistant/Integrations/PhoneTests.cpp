/*
 * Covers the plain phone notices from building to sending, and the QR picture for a subscription
 * address. Request builders return nothing when a needed value is empty. Phone::send picks the
 * service from the settings, hands the request to a transport and turns the resulting status into
 * nothing or a text for the user. The fixture's transport records requests and answers at once, so
 * no network is involved.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Assistant/Integrations/Phone.hpp"
#include "Kettlemoor/Assistant/Integrations/PhoneQR.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/MemoryKeyring.hpp"

namespace kettlemoor {
namespace {

using platform::MemorySettingsStore;
using testsupport::MemoryKeyring;

TEST(PhoneRequests, PushoverFormEncodesEveryValueSoOnlyItsOwnSeparatorsStayBare) {
    // The values contain the form's own separators. "u k&=" must become u%20k%26%3D, since a bare
    // & or = would start a new field. Spaces become %20 rather than a plus, Korean text is encoded
    // byte by byte as UTF-8, and ~._- stay as they are.
    const auto request = Phone::pushoverRequest("u k&=", "tok en", "제목 & a=b", "몸 100%~._-");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->url, "https://api.pushover.net/1/messages.json");
    EXPECT_EQ(request->contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(request->timeoutSeconds, 15);
    EXPECT_EQ(request->body,
              "token=tok%20en&user=u%20k%26%3D&title=%EC%A0%9C%EB%AA%A9%20%26%20a%3Db"
              "&message=%EB%AA%B8%20100%25~._-");
}

// The check is for emptiness alone, so a single space still builds a request.
TEST(PhoneRequests, PushoverNeedsBothTheUserKeyAndTheToken) {
    struct Case {
        const char* user;
        const char* token;
        bool built;
    };
    const Case cases[] = {{"", "t", false}, {"u", "", false}, {"", "", false}, {" ", " ", true}, {"u", "t", true}};
    for (const auto& c : cases) {
        EXPECT_EQ(Phone::pushoverRequest(c.user, c.token, "t", "b").has_value(), c.built)
            << "'" << c.user << "' '" << c.token << "'";
    }
}

TEST(PhoneRequests, NtfyPostsTheTopicTitleMessageAndTagAsJSONAndNothingWithoutATopic) {
    const auto request = Phone::ntfyRequest("bramblewick-abc", "브램블윅", "마를로의 \"테스트\" 알림");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->url, "https://ntfy.sh/");
    EXPECT_EQ(request->contentType, "application/json");
    EXPECT_EQ(request->timeoutSeconds, 15);
    // The quotes in the message survive a round trip through JSON. The inner braces around
    // "computer" make a one-element array, not a string.
    EXPECT_EQ(nlohmann::json::parse(request->body),
              (nlohmann::json{{"topic", "bramblewick-abc"}, {"title", "브램블윅"}, {"message", "마를로의 \"테스트\" 알림"},
                              {"tags", {"computer"}}}));
    EXPECT_FALSE(Phone::ntfyRequest("", "브램블윅", "알림"));
}

TEST(PhoneTopic, IsTheProductPrefixAndSixteenCharactersOfTheUnambiguousAlphabet) {
    const std::string alphabet = "abcdefghijkmnpqrstuvwxyz23456789";
    std::set<std::string> topics;
    std::set<char> seen;
    // 200 topics of 16 characters give 3200 draws over 32 characters, about 100 for each. With an
    // even draw, a missing character or a repeated topic is too unlikely to make this test flaky.
    for (int i = 0; i < 200; ++i) {
        const std::string topic = Phone::newTopic();
        ASSERT_EQ(topic.size(), 28u) << topic;
        ASSERT_TRUE(topic.starts_with("bramblewick-")) << topic;
        // The prefix is 12 characters long, and 12 + 16 gives the 28 checked above.
        for (const char c : topic.substr(12)) {
            ASSERT_NE(alphabet.find(c), std::string::npos) << topic;
            seen.insert(c);
        }
        topics.insert(topic);
    }
    EXPECT_EQ(topics.size(), 200u) << "topics repeat";
    EXPECT_EQ(seen.size(), alphabet.size()) << "some characters are never drawn";
}

// The store and keyring are declared before the settings built on them, because members are
// initialised in that order.
struct SendFixture : ::testing::Test {
    std::shared_ptr<MemorySettingsStore> store = std::make_shared<MemorySettingsStore>();
    MemoryKeyring keyring;
    AssistantSettings settings{store, keyring};
    std::vector<Phone::Request> sent;

    // Answers every request at once with the given status.
    Phone::Transport answering(std::optional<long> status) {
        // The lambda holds a pointer to the fixture, so the transport must not be used after the
        // test ends.
        return [this, status](const Phone::Request& request, Phone::Answered done) {
            sent.push_back(request);
            done(status);
        };
    }
    std::optional<std::string> sendWith(std::optional<long> status) {
        // Two levels again: the outer one shows that the callback ran, the inner one is the
        // failure text, empty on success.
        std::optional<std::optional<std::string>> result;
        Phone::send("제목", "본문", settings, answering(status), [&](std::optional<std::string> failure) { result = failure; });
        EXPECT_TRUE(result) << "no answer";
        return result.value_or("no answer");
    }
};

// Success is 200 to 299. A status of 0 is still reported as a response, while no status at all is
// taken as a lost connection. No topic is set here, yet 200 succeeds, so the settings must supply
// one themselves.
TEST_F(SendFixture, TheServiceAnswerBecomesNothingOrTheUsersText) {
    struct Case {
        std::optional<long> status;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {200, std::nullopt},
        {299, std::nullopt},
        {400, "보내지 못했어요 (응답 400)."},
        {199, "보내지 못했어요 (응답 199)."},
        {0, "보내지 못했어요 (응답 0)."},
        {std::nullopt, "보내지 못했어요. 인터넷 연결을 확인해 주세요."},
    };
    for (const auto& c : cases) EXPECT_EQ(sendWith(c.status), c.expected) << c.status.value_or(-1);
}

TEST_F(SendFixture, NtfyGoesToTheStoredTopicAndNothingIsSentWithoutATopicOrPushoverCredentials) {
    // The service has not been chosen yet, so this part also shows that ntfy is the default.
    settings.ntfyTopic.set("");
    EXPECT_EQ(sendWith(200), "구독 주소(토픽)가 없어서 보내지 않았어요.");
    EXPECT_TRUE(sent.empty()) << "nothing may go out without a topic";

    settings.ntfyTopic.set("bramblewick-mytopic");
    EXPECT_EQ(sendWith(200), std::nullopt);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(sent[0].body)["topic"], "bramblewick-mytopic");

    settings.phoneService.set(PhoneService::pushover);
    // The user key alone is not enough; the missing token stops the send before the transport is
    // reached.
    settings.pushoverUser.set("user-key");
    EXPECT_EQ(sendWith(200), "Pushover 사용자 키와 앱 토큰을 넣어 주세요.");
    EXPECT_EQ(sent.size(), 1u) << "nothing may go out without a token";

    settings.pushoverToken.set("app-token");
    EXPECT_EQ(sendWith(401), "보내지 못했어요 (응답 401).");
    // A refused request has still gone out, so it is recorded although the user gets an error
    // text.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].body, "token=app-token&user=user-key&title=%EC%A0%9C%EB%AA%A9&message=%EB%B3%B8%EB%AC%B8");
}

TEST(PhoneQR, IsASquareOfTheAskedPointsAtTwiceThePixelsWithDarkModulesInsideAWhiteEdge) {
    // Size 1 gives a picture of 2 by 2 pixels, too small to show the modules, and must still
    // succeed.
    for (const int size : {200, 84, 1}) {
        const auto image = Phone::qr("https://ntfy.sh/bramblewick-abcdefghijkmnpqr", size);
        ASSERT_TRUE(image) << size;
        EXPECT_EQ(image->width(), size * 2);
        EXPECT_EQ(image->height(), size * 2);
        EXPECT_EQ(image->devicePixelRatio(), 2.0);
        EXPECT_EQ(image->deviceIndependentSize(), QSizeF(size, size));
    }
    const auto image = Phone::qr("hello", 200);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixel(0, 0), qRgb(255, 255, 255)) << "the edge stays white";
    // A version-1 code is 21 modules wide; the top-left finder pattern starts one module in.
    const int module = 400 / 23;
    // 21 modules and an edge of one on both sides make 23, and 400 / 23 is 17 whole pixels. The
    // samples are taken at module centres: 17 + 8 = 25 lies in the finder's dark outer ring, 34 +
    // 8 = 42 in the light ring inside it.
    EXPECT_EQ(image->pixel(module + module / 2, module + module / 2), qRgb(0, 0, 0)) << "the finder pattern is dark";
    EXPECT_EQ(image->pixel(2 * module + module / 2, 2 * module + module / 2), qRgb(255, 255, 255))
        << "the finder's inner ring is light";

    EXPECT_FALSE(Phone::qr("hello", 0)) << "no picture without a size";
    // Even the largest QR code holds at most 7089 digits, and fewer letters.
    EXPECT_FALSE(Phone::qr(std::string(8000, 'x'), 200)) << "no code holds that much";
}

}  // namespace
}  // namespace kettlemoor
