#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kettlemoor/Agent/Mail/Composer.hpp"
#include "Kettlemoor/Agent/Native/NativeActionError.hpp"
#include "Kettlemoor/Agent/Native/NativeActions.hpp"
#include "Kettlemoor/Agent/Native/NativeFakes.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

namespace kettlemoor {
namespace {

using testsupport::FakeOpener;
using testsupport::FakePasteboard;

TEST(ComposerMailto, EncodesEveryFieldSoNoneCanAddAHeaderOrAField) {
    struct Case {
        std::vector<std::string> to, cc;
        const char* subject;
        const char* body;
        const char* url;
    };
    const Case cases[] = {
        {{"a@x.kr", "b@y.kr"}, {"c@z.kr"}, "점심 & 회의", "a@b 100%", 
         "mailto:a@x.kr,b@y.kr?cc=c@z.kr&subject=%EC%A0%90%EC%8B%AC%20%26%20%ED%9A%8C%EC%9D%98&body=a%40b%20100%25"},
        {{"a@x.kr"}, {}, "", "", "mailto:a@x.kr"},
        {{"a@x.kr"}, {}, "", "hi", "mailto:a@x.kr?body=hi"},
        // A line break in the subject cannot start a header, and "?"/"&" in an address stay inside it.
        {{"a@x.kr?bcc=e@v.kr&"}, {}, "x\r\nBcc: e@v.kr", "", 
         "mailto:a@x.kr%3Fbcc%3De@v.kr%26?subject=x%0D%0ABcc%3A%20e%40v.kr"},
        {{}, {}, "", "-._~", "mailto:?body=-._~"},
    };
    for (const auto& c : cases) EXPECT_EQ(Composer::mailtoURL(c.to, c.cc, c.subject, c.body), c.url);
}

TEST(ComposerMail, PreparingAMailOpensItsLinkOrFailsWithTheOwnersText) {
    FakePasteboard pasteboard;
    FakeOpener opener;
    testsupport::FakeBook book;
    const AgentCalendar calendar{book, [](CalendarEntity, std::function<void(std::optional<std::string>)>) {},
                                 std::make_shared<platform::MemorySettingsStore>(),
                                 [](std::function<void()>, std::function<void()>) {}};
    const NativeActions hands{calendar, pasteboard, opener};
    MailDraft draft;
    draft.to = {Recipient{"김민수", "kim@a.kr", Provenance::contact}};
    draft.cc = {Recipient{std::nullopt, "lee@a.kr", Provenance::ownerWords}};
    draft.subject = "안녕";
    draft.body = "내일 봬요";
    std::exception_ptr failure = std::make_exception_ptr(std::runtime_error("not called"));
    hands.prepareMail(draft, [&](std::exception_ptr failed) { failure = failed; });
    EXPECT_FALSE(failure);
    ASSERT_EQ(opener.urls.size(), 1u);
    EXPECT_EQ(opener.urls[0], Composer::mailtoURL({"kim@a.kr"}, {"lee@a.kr"}, "안녕", "내일 봬요"));

    opener.opens = false;
    hands.prepareMail(draft, [&](std::exception_ptr failed) { failure = failed; });
    ASSERT_TRUE(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const NativeActionError& error) {
        EXPECT_EQ(error, NativeActionError::message("메일 쓰기 창을 열지 못했어요."));
    }
}

TEST(ComposerKakao, LeavesTheTextOnTheClipboardWhetherOrNotKakaoTalkOpens) {
    for (const bool installed : {true, false}) {
        FakePasteboard pasteboard;
        pasteboard.text = "old";
        FakeOpener opener;
        opener.opens = installed;
        const auto line = Composer::kakaoPrepare("오늘 7시", pasteboard, opener);
        EXPECT_EQ(pasteboard.text, "오늘 7시");
        EXPECT_EQ(pasteboard.clears, 1);
        EXPECT_EQ(opener.apps, std::vector<std::string>{std::string(Composer::kakaoDesktopID)});
        EXPECT_EQ(line, installed ? "메시지를 복사하고 카카오톡을 열었어요. 받는 사람을 골라 붙여넣고 보내 주세요."
                                  : "메시지를 복사했어요. 이 컴퓨터에 카카오톡이 없어서 열지는 못했어요. 카카오톡에 붙여넣고 보내 주세요.");
    }
}

TEST(ComposerMessage, ThereIsNoMessageAppToComposeIn) {
    EXPECT_THROW(Composer::composeMessage({"010-1"}, "hi"), NativeActionError);
}

}  // namespace
}  // namespace kettlemoor
