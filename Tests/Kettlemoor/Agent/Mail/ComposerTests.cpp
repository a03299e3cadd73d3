/*
 * Tests how prepared mails, KakaoTalk texts and SMS messages are handed to other programs, with
 * fakes recording what would have been opened or started. The owner finishes each one by hand, so
 * the checks look at the exact link, clipboard text or argument list and at the sentence shown to
 * the owner. Failures arrive in two ways: through a callback for mail and as a thrown
 * NativeActionError for SMS.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "Kettlemoor/Agent/Mail/Composer.hpp"
#include "Kettlemoor/Agent/Native/NativeActionError.hpp"
#include "Kettlemoor/Agent/Native/NativeActions.hpp"
#include "Kettlemoor/Agent/Native/NativeFakes.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/ScopedVariable.hpp"
#include "Support/TempFolder.hpp"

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
    // Needed only to build NativeActions; its callbacks do nothing, as no calendar step runs here.
    const AgentCalendar calendar{book, [](CalendarEntity, std::function<void(std::optional<std::string>)>) {},
                                 std::make_shared<platform::MemorySettingsStore>(),
                                 [](std::function<void()>, std::function<void()>) {}};
    const NativeActions hands{calendar, pasteboard, opener};
    MailDraft draft;
    draft.to = {Recipient{"김민수", "kim@a.kr", Provenance::contact}};
    draft.cc = {Recipient{std::nullopt, "lee@a.kr", Provenance::ownerWords}};
    draft.subject = "안녕";
    draft.body = "내일 봬요";
    // Starts out set, so that finding it empty below proves the callback ran and reported success.
    std::exception_ptr failure = std::make_exception_ptr(std::runtime_error("not called"));
    hands.prepareMail(draft, [&](std::exception_ptr failed) { failure = failed; });
    EXPECT_FALSE(failure);
    ASSERT_EQ(opener.urls.size(), 1u);
    // Only the addresses reach the link; the contact's name is left out.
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
    // The text must be on the clipboard in both cases, since pasting by hand is the way left when
    // the app does not open.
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

// A PATH holding an SMS window of the test's own, or none.
struct ComposerMessage : testing::Test {
    ::testsupport::TempFolder folder;
    // Each attempt is recorded before `starts` answers, so a start that fails is counted too.
    std::vector<std::vector<std::string>> started;
    bool starts = true;

    // The file only has to exist and be executable. It is never run, because start() takes the
    // place of launching.
    void install() {
        const auto file = folder.path() / "kdeconnect-sms";
        std::ofstream(file) << "#!/bin/sh\n";
        ::chmod(file.c_str(), 0755);
    }
    Composer::Start start() {
        return [this](const std::vector<std::string>& argv) {
            started.push_back(argv);
            return starts;
        };
    }
    // Turns the outcome into text: the error's message, or "(opened)" when nothing was thrown.
    // Other exceptions pass through and fail the test.
    std::string failure(const KdeConnect::Found& found, const std::vector<std::string>& to, const char* body) {
        try {
            Composer::composeMessage(found, to, body, start());
        } catch (const NativeActionError& error) {
            return error.what();
        }
        return "(opened)";
    }
};

TEST_F(ComposerMessage, OpensKdeConnectsSmsWindowForThePhoneWithTheMessageTypedIn) {
    install();
    // PATH holds the test's folder alone, so an SMS program installed on the machine cannot be
    // found instead.
    const ::testsupport::ScopedVariable path("PATH", folder.path().c_str());
    const KdeConnect::Found pixel{KdeConnect::Reach::ready, KdeConnect::Phone{"b_pixel", "Pixel"}};
    EXPECT_EQ(Composer::composeMessage(pixel, {"010-1234-5678", "010-9999-0000"}, "--ping 7시에\n봐요", start()),
              "Pixel 휴대폰의 KDE Connect 문자 창에 내용을 채워 두었어요. 받는 사람(010-1234-5678, 010-9999-0000)의 대화를 골라 "
              "확인하고 직접 보내 주세요.");
    // A message that looks like an option stays inside the message's own argument.
    const std::string program = (folder.path() / "kdeconnect-sms").string();
    // The recipients are missing from the arguments on purpose of the check: they appear only in
    // the sentence above, which asks the owner to pick the conversation.
    EXPECT_EQ(started, (std::vector<std::vector<std::string>>{{program, "--device=b_pixel", "--message=--ping 7시에\n봐요"}}));
    EXPECT_EQ(Composer::composeMessage(pixel, {}, "늦어", start()),
              "Pixel 휴대폰의 KDE Connect 문자 창에 내용을 채워 두었어요. 받는 사람의 대화를 골라 확인하고 직접 보내 주세요.");
}

TEST_F(ComposerMessage, SaysWhatIsMissingAndStartsNothingWithoutAPhoneOrTheWindow) {
    using R = KdeConnect::Reach;
    install();
    const ::testsupport::ScopedVariable path("PATH", folder.path().c_str());
    // The window is installed and would start, so the phone's state alone must cause each failure.
    for (const R reach : {R::missing, R::unpaired, R::away, R::noTexts}) {
        EXPECT_EQ(failure({reach, std::nullopt}, {"010-1"}, "hi"), *KdeConnect::why(reach));
    }
    EXPECT_TRUE(started.empty());

    const std::string noWindow =
        "KDE Connect 문자 창(kdeconnect-sms)을 열지 못했어요. 'kdeconnect' 패키지가 설치돼 있는지 확인해 주세요.";
    const KdeConnect::Found pixel{R::ready, KdeConnect::Phone{"b_pixel", "Pixel"}};
    // The program is found but does not start, which leaves one recorded attempt.
    starts = false;
    EXPECT_EQ(failure(pixel, {"010-1"}, "hi"), noWindow);
    EXPECT_EQ(started.size(), 1u);
    starts = true;
    // Now the program is not found at all. The message is the same, but no start is tried, so the
    // count stays at one.
    const ::testsupport::ScopedVariable empty("PATH", (folder.path() / "nothing").c_str());
    EXPECT_EQ(failure(pixel, {"010-1"}, "hi"), noWindow);
    EXPECT_EQ(started.size(), 1u) << "a window that is not installed is never started";
}

}  // namespace
}  // namespace kettlemoor
