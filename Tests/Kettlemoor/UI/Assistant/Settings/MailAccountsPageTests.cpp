/*
 * Runs MailAccountsPage inside a view host against a fake mail store, from adding an account to
 * retrying and removing it. The page sends adds and retries to the store with a callback, and the
 * tests call that callback themselves to play success (an empty optional) or failure (a text).
 * Form fields other than the password are mirrored in the popover memory, so a page made later
 * picks them up. Opened pages and confirmation questions are recorded instead of shown, which lets
 * each test look at them and answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/UI/Assistant/Settings/MailAccountsPage.hpp"
#include "Kettlemoor/UI/Assistant/Settings/TimeOfDay.hpp"
#include "FormScreen.hpp"
#include "SettingsPageFixture.hpp"
#include "Support/HostLabels.hpp"
#include "Support/QtTestApp.hpp"

namespace kettlemoor {
namespace {

using settingspage::PageWorld;

constexpr std::string_view helpNote = "Gmail·네이버·다음·iCloud 메일을 메일 앱 없이 2분마다 확인해서 보낸 사람과 제목만 말해 줘요. 메일을 읽음으로 바꾸지 않고, 앱 비밀번호는 이 컴퓨터의 키링에만 저장해요.";

MailAccount account(std::string user, MailPreset preset = MailPreset::gmail, bool on = true) {
    MailAccount made;
    made.preset = preset;
    made.host = std::string(imapServer(preset));
    made.user = std::move(user);
    made.on = on;
    return made;
}

// The field order matters: page and host are built by initialisers that use the fields above them,
// and host is made from the page that page already holds.
struct MailPage : ::testing::Test, PageWorld {
    bool appleMailAlerts = false;
    settingspage::FormScreen screen;
    std::unique_ptr<MailAccountsPage> page = make();
    std::unique_ptr<viewkit::ViewHost> host = hostFor(*page);

    std::unique_ptr<MailAccountsPage> make() {
        return std::make_unique<MailAccountsPage>(MailAccountsPage::Services{
            mail.model(), inbox, [this] { return appleMailAlerts; }, memory,
            [this](std::string_view url, std::optional<std::string> anchor) { opened.emplace_back(url, anchor); },
            [this](const std::string& title, const std::string& message, std::function<void(bool)> answered) {
                // Nothing is answered here. The callback is kept so a test can reply later, and a
                // new question replaces the one before.
                questions.emplace_back(title, message);
                answerQuestion = std::move(answered);
            }});
    }
    // The host draws through a reference to the page and does not own it. After page is replaced,
    // host must be made again before it is used, or it would draw a page that no longer exists.
    std::unique_ptr<viewkit::ViewHost> hostFor(MailAccountsPage& shown) {
        qtTestApp();
        auto made = std::make_unique<viewkit::ViewHost>([&shown] { return shown.body(); });
        made->setSize({400, 1200});
        made->setScreenServices(&screen);
        return made;
    }
    bool shows(std::string_view label) {
        const auto all = hostlabels::labels(*host);
        return std::find(all.begin(), all.end(), label) != all.end();
    }
    bool press(std::string_view label) { return hostlabels::pressSegment(*host, label, 0); }  // the control, not its title
    void type(std::string_view field, const std::string& text) { screen.type(*host, field, text); }
    void fill(const std::string& user, const std::string& password) {
        // Opens the form only when it is closed, so fill also works on a form that is already
        // open.
        if (!page->form().adding) press("계정 추가");
        type("메일 주소", user);
        type("앱 비밀번호", password);
    }
};

// Text that is not a whole number gives 0, as does one too large for an int, such as 99999999999.
// A leading zero does not mean octal, and the range is not checked, so "-5" comes back as -5.
TEST(MailPagePort, ReadsADecimalNumberWithAnOptionalSignAndNothingElse) {
    struct Case { std::string_view text; int port; };
    const Case cases[] = {
        {"993", 993}, {"+993", 993}, {"-5", -5}, {"0993", 993}, {"", 0}, {"+", 0}, {"-", 0}, {"abc", 0},
        {" 993", 0}, {"993 ", 0}, {"9 93", 0}, {"++993", 0}, {"+-5", 0}, {"99999999999", 0}, {"1e3", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(MailAccountsPage::portNumber(c.text), c.port) << '"' << c.text << '"';
}

TEST_F(MailPage, AnEmptyStoreShowsTheHeaderAndTheNoteButNoSubjectChoice) {
    EXPECT_TRUE(shows("새 메일 알림"));
    EXPECT_TRUE(shows("계정 추가"));
    EXPECT_TRUE(shows(helpNote));
    EXPECT_FALSE(shows("메일 제목도 말하기"));
    EXPECT_FALSE(screen.has(*host, "메일 주소"));
}

TEST_F(MailPage, TheSubjectChoiceShowsWithAccountsWhileTheAssistantsOwnMailAlertsAreOff) {
    mail.accounts = {account("alice@gmail.com")};
    EXPECT_TRUE(shows("메일 제목도 말하기"));
    ASSERT_TRUE(press("메일 제목도 말하기"));
    EXPECT_TRUE(inbox.mailSubject());
    // The page asks for this flag through a callback, so the change shows without making a new
    // page.
    appleMailAlerts = true;
    EXPECT_FALSE(shows("메일 제목도 말하기"));
}

TEST_F(MailPage, AddingSendsTheFormAndASuccessClosesAndEmptiesIt) {
    fill("alice@gmail.com", "abcd efgh ijkl mnop");
    EXPECT_EQ(memory.mailDraft.user, "alice@gmail.com");
    ASSERT_TRUE(press("연결하고 추가"));
    ASSERT_EQ(mail.adds.size(), 1U);
    const auto& sent = mail.adds[0];
    EXPECT_EQ(sent.preset, MailPreset::gmail);
    EXPECT_EQ(sent.user, "alice@gmail.com");
    EXPECT_EQ(sent.password, "abcd efgh ijkl mnop");
    EXPECT_EQ(sent.host, std::nullopt) << "a service's own server is the store's business";
    EXPECT_EQ(sent.port, 993);
    EXPECT_TRUE(page->busy());
    EXPECT_TRUE(shows("연결하는 중…"));
    // While an add is running, the button carries the progress text. It can still be pressed, but
    // must not send the form twice.
    ASSERT_TRUE(press("연결하는 중…"));
    EXPECT_EQ(mail.adds.size(), 1U) << "one add at a time";

    sent.done(std::nullopt);
    EXPECT_FALSE(page->busy());
    EXPECT_EQ(page->form(), MailAccountsPage::Form{});
    // The stored draft has to be emptied too, or the next page made from this memory would open
    // with the finished address.
    EXPECT_EQ(memory.mailDraft, PopoverMemory::MailDraft{});
    EXPECT_EQ(page->error(), std::nullopt);
    // The closed form has no password field, so it is opened again to look inside.
    press("계정 추가");
    host->rebuild();
    EXPECT_EQ(screen.field("앱 비밀번호")->get(), "") << "the password went with the form";
}

TEST_F(MailPage, AFailedAddKeepsEverythingTypedAndShowsTheStoresWords) {
    fill("   ", "secret");
    ASSERT_TRUE(press("연결하고 추가")) << "an address of spaces is not empty";
    // A text passed to the callback means the add failed. The page shows it as it is and keeps the
    // form open, so the user can correct it without typing everything again.
    mail.adds[0].done("주소와 앱 비밀번호를 넣어 주세요.");
    EXPECT_TRUE(shows("주소와 앱 비밀번호를 넣어 주세요."));
    EXPECT_TRUE(page->form().adding);
    EXPECT_EQ(page->form().user, "   ");
    host->rebuild();
    EXPECT_EQ(screen.field("앱 비밀번호")->get(), "secret");
    EXPECT_FALSE(page->busy());
}

TEST_F(MailPage, AddingWaitsForBothTheAddressAndThePassword) {
    press("계정 추가");
    type("메일 주소", "alice@gmail.com");
    // The first try lacks the password and the second the address. Whether the button reacted is
    // not checked, since what counts is that no add reached the store.
    press("연결하고 추가");
    type("메일 주소", "");
    type("앱 비밀번호", "secret");
    press("연결하고 추가");
    EXPECT_TRUE(mail.adds.empty());
}

TEST_F(MailPage, OnlyAServerOfTheUsersOwnTakesTheTypedServerAndPort) {
    // A page takes its form from the memory when it is made, so the draft is written first. The
    // port is kept as text and becomes the number 143 when sent.
    memory.mailDraft = {true, MailPreset::custom, "me@example.org", "imap.example.org", "143"};
    page = make();
    host = hostFor(*page);
    type("앱 비밀번호", "secret");
    press("연결하고 추가");
    ASSERT_EQ(mail.adds.size(), 1U);
    EXPECT_EQ(mail.adds[0].host, "imap.example.org");
    EXPECT_EQ(mail.adds[0].port, 143);
    mail.adds[0].done("메일 서버에 연결하지 못했어요. 인터넷 연결과 서버 주소를 확인해 주세요. 다음 확인 때 다시 시도해요.");

    // Back to Gmail the server fields hide; what they held stays but is not sent.
    memory.mailDraft = {true, MailPreset::gmail, "me@gmail.com", "imap.example.org", "143"};
    page = make();
    host = hostFor(*page);
    EXPECT_FALSE(screen.has(*host, "포트"));
    type("앱 비밀번호", "secret");
    press("연결하고 추가");
    ASSERT_EQ(mail.adds.size(), 2U);
    // The draft still holds a server and port 143, but for a Gmail account the add carries no
    // server and port 993.
    EXPECT_EQ(mail.adds[1].host, std::nullopt);
    EXPECT_EQ(mail.adds[1].port, 993);
    EXPECT_EQ(page->form().port, "143");
}

TEST_F(MailPage, TheFormOutlivesThePageInThePopoverMemoryButThePasswordDoesNot) {
    fill("alice@gmail.com", "secret");
    press("닫기");
    // Closing marks the form as closed in the memory but leaves the typed address there.
    EXPECT_FALSE(memory.mailDraft.adding);
    press("계정 추가");
    host->rebuild();
    EXPECT_EQ(screen.field("메일 주소")->get(), "alice@gmail.com");
    EXPECT_EQ(screen.field("앱 비밀번호")->get(), "secret") << "closing the form keeps the page's password";

    // A new page stands for opening the popover again. The address returns from the memory, while
    // the password was held by the old page alone and is gone.
    page = make();
    host = hostFor(*page);
    EXPECT_TRUE(page->form().adding);
    EXPECT_EQ(page->form().user, "alice@gmail.com");
    host->rebuild();
    EXPECT_EQ(screen.field("앱 비밀번호")->get(), "");
}

TEST_F(MailPage, EachServiceButCustomOffersItsAppPasswordPageAndComesBackToTheMailPanel) {
    for (const auto preset : tessel::allCases<MailPreset>()) {
        memory.mailDraft = {true, preset, "", "", "993"};
        page = make();
        host = hostFor(*page);
        opened.clear();
        const bool pressed = press("발급 페이지 열기");
        EXPECT_EQ(pressed, preset != MailPreset::custom) << rawValue(preset);
        // Custom has no password page, so this also keeps the dereference of appPasswordPage below
        // from meeting an empty optional.
        if (!pressed) continue;
        ASSERT_EQ(opened.size(), 1U);
        EXPECT_EQ(opened[0].first, *MailAccountsPage::appPasswordPage(preset));
        EXPECT_EQ(opened[0].second, "mail");
    }
    // The title of the address field depends on the preset, so for Naver it has to be looked up
    // under other words.
    memory.mailDraft = {true, MailPreset::naver, "", "", "993"};
    page = make();
    host = hostFor(*page);
    EXPECT_TRUE(screen.has(*host, "네이버 ID 또는 주소"));
}

TEST_F(MailPage, TheStatusLineFollowsTheStoreAndAnAccountThatIsOffShowsOnlyAFailedRemoval) {
    const MailAccount alice = account("alice@gmail.com");
    mail.accounts = {alice};
    const double noon = 1772946000;
    struct Case { std::optional<MailStatus> status; std::string line; };
    const Case cases[] = {
        {std::nullopt, "곧 처음 확인해요. 이미 와 있던 메일은 말하지 않아요."},
        {MailStatus::checking(), "확인하는 중…"},
        {MailStatus::ok(noon), "확인함 " + TimeOfDay::shortTime(noon)},
        {MailStatus::unreachable("메일 서버에 연결하지 못했어요."), "메일 서버에 연결하지 못했어요."},
        {MailStatus::refused("로그인에 실패했어요. 도움말"), "로그인에 실패했어요. 도움말"},
    };
    for (const auto& c : cases) {
        mail.status.clear();
        // A row without a status leaves the account out of the map, which stands for an account
        // not checked yet.
        if (c.status) mail.status[alice.id()] = *c.status;
        EXPECT_TRUE(shows(c.line)) << c.line;
        // The retry button belongs to a failed login and not to an unreachable server. The test
        // for a status comes first because the first row has none to look into.
        EXPECT_EQ(shows("다시 연결"), c.status && c.status->kind == MailStatus::Kind::login) << c.line;
    }
    // Switching off forgets the status; an account left in place by a failed removal keeps its line.
    mail.accounts[0].on = false;
    mail.status.clear();
    EXPECT_FALSE(shows("곧 처음 확인해요. 이미 와 있던 메일은 말하지 않아요."));
    mail.status[alice.id()] = MailStatus::unreachable("앱 비밀번호를 지우지 못해 계정을 그대로 뒀어요.");
    EXPECT_TRUE(shows("앱 비밀번호를 지우지 못해 계정을 그대로 뒀어요."));
}

TEST_F(MailPage, TheSwitchTurnsTheAccountOnAndOffInTheStore) {
    mail.accounts = {account("alice@gmail.com")};
    ASSERT_TRUE(press("Gmail"));
    ASSERT_EQ(mail.switches.size(), 1U);
    // The id joins user and server with "@" even when the user part already contains one. The
    // account starts on, so the press asks for false.
    EXPECT_EQ(mail.switches[0], std::make_pair(std::string("alice@gmail.com@imap.gmail.com"), false));
}

TEST_F(MailPage, ARetryKeepsItsPasswordUntilItWorks) {
    const MailAccount alice = account("alice@gmail.com");
    mail.accounts = {alice};
    mail.status[alice.id()] = MailStatus::refused("로그인에 실패했어요.");
    press("다시 연결");
    EXPECT_TRUE(mail.retries.empty()) << "nothing typed yet";

    type("새 앱 비밀번호", "wrong");
    ASSERT_TRUE(press("다시 연결"));
    ASSERT_EQ(mail.retries.size(), 1U);
    EXPECT_EQ(std::get<1>(mail.retries[0]), "wrong");
    // The stored status still says refused at this point. The page shows the running retry in its
    // place, which also hides the button against a second press.
    EXPECT_TRUE(shows("확인하는 중…"));
    EXPECT_FALSE(shows("다시 연결"));
    // Plays the store's part: the new status is set first, then the callback reports the failure.
    // The typed password must survive it.
    mail.status[alice.id()] = MailStatus::refused("로그인에 실패했어요.");
    std::get<2>(mail.retries[0])("로그인에 실패했어요.");
    host->rebuild();
    EXPECT_EQ(screen.field("새 앱 비밀번호")->get(), "wrong");

    type("새 앱 비밀번호", "right");
    press("다시 연결");
    mail.status[alice.id()] = MailStatus::ok(1772946000);
    std::get<2>(mail.retries[1])(std::nullopt);
    // An account whose check went well shows no retry field, so the login is made to fail again to
    // bring the field back and show that it is empty.
    mail.status[alice.id()] = MailStatus::refused("로그인에 실패했어요.");
    host->rebuild();
    EXPECT_EQ(screen.field("새 앱 비밀번호")->get(), "") << "a retry that worked empties the field";
}

TEST_F(MailPage, RemovingAsksFirstWithTheAddressAsTheStoreHoldsIt) {
    // The user name is stored without a domain, and the question must repeat it that way instead
    // of completing the address.
    mail.accounts = {account("kimdev", MailPreset::naver)};
    ASSERT_TRUE(press("삭제"));
    ASSERT_EQ(questions.size(), 1U);
    EXPECT_EQ(questions[0].first, "kimdev 계정을 뺄까요?");
    EXPECT_EQ(questions[0].second, "이 컴퓨터 키링에 저장한 앱 비밀번호도 함께 지워요.");
    answerQuestion(false);
    EXPECT_TRUE(mail.removed.empty());

    // Asks again, because the refusal ended the first question. The account is then removed by its
    // id and not by the user name shown in the question.
    press("삭제");
    answerQuestion(true);
    EXPECT_EQ(mail.removed, std::vector<std::string>{"kimdev@imap.naver.com"});
}

}  // namespace
}  // namespace kettlemoor
