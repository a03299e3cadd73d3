#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWebEngineView>

#include "FixtureWebServer.hpp"
#include "Kettlemoor/Agent/Browsing/BrowserError.hpp"
#include "Kettlemoor/Agent/Browsing/CheckoutDetector.hpp"
#include "Kettlemoor/Browser/AgentBrowser.hpp"
#include "Kettlemoor/Browser/BrowserSetup.hpp"
#include "Kettlemoor/Browser/SharedAgentBrowser.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/ProgramEnd.hpp"
#include "Platform/ResidentMemory.hpp"
#include "Platform/qt/ProgramQuit.hpp"
#include "Platform/qt/QtMainQueue.hpp"
#include "Support/ProgramWait.hpp"

namespace kettlemoor {

using testing::HasSubstr;
using testing::Not;

// One off-screen browser and one fixture server for the whole program: the engine takes a while
// to start. They are made once, however often the suite runs (--gtest_repeat): one application
// object is all a process may have.
class AgentBrowserPages : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (app || !std::getenv("BW_AGENT_BROWSER_TEST")) return;
        BrowserSetup::install();
        static int argc = 1;
        static char name[] = "AgentBrowserTests";
        static char* argv[] = {name, nullptr};
        app = new QApplication(argc, argv);
        server = new FixtureWebServer(BW_BROWSER_FIXTURES);
        browser = new AgentBrowser(AgentBrowser::Options{});
    }

    void SetUp() override {
        if (!browser) GTEST_SKIP() << "run under tools/agent-browser-test.sh";
        browser->takeBack();
    }

    static BrowserError failure(const std::function<void()>& operation) {
        try {
            operation();
        } catch (const BrowserError& error) {
            return error;
        }
        ADD_FAILURE() << "no error";
        return BrowserError::load("none");
    }

    static const PageElement& named(const PageSnapshot& page, const std::string& label) {
        for (const auto& element : page.elements) {
            if (element.label == label) return element;
        }
        ADD_FAILURE() << "no element " << label;
        static const PageElement none;
        return none;
    }

    // Turns the event loop until done() holds, at most a minute; answers done().
    template <class Done>
    static bool turnUntil(Done done) {
        for (int i = 0; i < 3000 && !done(); ++i) pause(20);
        return done();
    }

    static void pause(int milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    }

    static inline QApplication* app = nullptr;
    static inline FixtureWebServer* server = nullptr;
    static inline AgentBrowser* browser = nullptr;
};

TEST_F(AgentBrowserPages, SnapshotListsTheInteractiveElementsWithoutSecretFields) {
    const auto page = browser->open(server->url("/shop.html"));
    EXPECT_EQ(page.title, "테스트 가게");
    EXPECT_EQ(page.url, server->url("/shop.html"));
    EXPECT_THAT(page.text, HasSubstr("오늘의 상품\n가벼운 노트북을 찾고 있어요. 오늘만 할인해요."));
    std::vector<std::string> labels;
    for (const auto& element : page.elements) labels.push_back(element.role + " " + element.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"input 검색", "button 검색", "link 둘째 쪽", "select ", "checkbox 동의",
                                                "textarea ", "button 누르기", "link 메일 보내기", "link 새 창으로",
                                                "button 창 열기"}));
    for (std::size_t i = 0; i < page.elements.size(); ++i) EXPECT_EQ(page.elements[i].ref, "e" + std::to_string(i + 1));
    const auto& search = page.elements[0];
    EXPECT_EQ(search.inputType, "search");
    EXPECT_EQ(search.formMethod, "get");
    EXPECT_EQ(search.formAction, server->url("/search"));
    EXPECT_EQ(page.elements[2].href, server->url("/second.html"));
    EXPECT_EQ(page.elements[3].options, (std::vector<std::string>{"1개", "10개 묶음", "2개"}));
    EXPECT_EQ(page.elements[3].value, "1개");
    EXPECT_EQ(page.elements[4].value, "");
    EXPECT_EQ(browser->lastStatus(), 200);
    EXPECT_THAT(page.forModel(6000), HasSubstr("[e1] input '검색' type=search\n[e2] button '검색'\n[e3] link '둘째 쪽' → 127.0.0.1/second.html"));
    // The same page read again keeps every reference.
    EXPECT_EQ(browser->current().elements, page.elements);
    EXPECT_EQ(browser->signature("e7"), ElementSignature::make(page.elements[6], page.url));
    EXPECT_EQ(browser->signature("e99"), std::nullopt);
}

TEST_F(AgentBrowserPages, ClickTypeAndSelectChangeThePage) {
    browser->open(server->url("/shop.html"));
    auto page = browser->click("e7");
    EXPECT_THAT(page.text, HasSubstr("눌렀어요"));
    page = browser->type("e6", "메모 한 줄", false);
    EXPECT_EQ(page.elements[5].value, "메모 한 줄");
    page = browser->select("e4", "2개");
    EXPECT_EQ(page.elements[3].value, "2개");
    page = browser->select("e4", "two");
    EXPECT_EQ(page.elements[3].value, "2개");
    page = browser->click("e5");
    EXPECT_EQ(page.elements[4].value, "checked");
    EXPECT_EQ(failure([] { browser->select("e4", "1"); }),
              BrowserError::blocked("'1'에 맞는 보기가 여러 개예요. 보기 글자 그대로 골라 주세요"));
    EXPECT_EQ(failure([] { browser->select("e4", "3개"); }), BrowserError::blocked("'3개' 보기가 없어요"));
    EXPECT_EQ(failure([] { browser->type("e4", "x", false); }), BrowserError::blocked("e4 요소는 입력할 수 없는 칸이에요"));
    EXPECT_EQ(failure([] { browser->click("e42"); }), BrowserError::noElement("e42"));
    const auto found = browser->find("노트북");
    EXPECT_TRUE(found.starts_with("…")) << found;
    EXPECT_THAT(found, HasSubstr("가벼운 노트북을 찾고 있어요"));
    EXPECT_EQ(browser->find("없는말"), "'없는말' 글자를 찾지 못했어요");

    page = browser->type("e1", "노트북", true);
    EXPECT_THAT(page.url, HasSubstr("/search?q=%EB%85%B8%ED%8A%B8%EB%B6%81"));
    EXPECT_EQ(browser->lastStatus(), 404);
    page = browser->back();
    EXPECT_EQ(page.title, "테스트 가게");
    page = browser->click("e3");
    EXPECT_EQ(page.title, "둘째 쪽");
    EXPECT_EQ(failure([] { browser->click("e7"); }), BrowserError::noElement("e7"));
}

TEST_F(AgentBrowserPages, PopUpsLoadInTheSameViewAndOtherSchemesAreRefused) {
    browser->open(server->url("/shop.html"));
    EXPECT_EQ(browser->click("e9").title, "둘째 쪽");
    browser->open(server->url("/shop.html"));
    EXPECT_EQ(browser->click("e10").title, "둘째 쪽");

    const auto page = browser->open(server->url("/schemes.html"));
    EXPECT_EQ(page.frames, (std::vector<std::string>{server->url("/second.html")}));
    // The engine itself refuses some of these before asking the browser; either way the page stays.
    for (const char* ref : {"e1", "e2", "e3", "e4"}) {
        try {
            EXPECT_EQ(browser->click(ref).url, page.url) << ref;
        } catch (const BrowserError& error) {
            EXPECT_EQ(error.kind(), BrowserError::Kind::load) << ref;
            EXPECT_THAT(error.message(), HasSubstr("열 수 없는 주소예요")) << ref;
        }
        EXPECT_EQ(browser->current().url, page.url) << ref;
    }
    EXPECT_EQ(failure([] { browser->open("ftp://127.0.0.1/x"); }), BrowserError::blocked("http·https 주소만 열 수 있어요"));

    server->set("/to-file", {.status = 302, .location = "file:///etc/passwd"});
    EXPECT_EQ(failure([] { browser->open(server->url("/to-file")); }).kind(), BrowserError::Kind::load);
}

TEST_F(AgentBrowserPages, APageCannotForgeOrReadTheAgentsReferences) {
    auto page = browser->open(server->url("/forged.html"));
    ASSERT_EQ(page.elements.size(), 2u);
    EXPECT_EQ(page.elements[0].label, "검색");
    EXPECT_EQ(page.elements[0].ref, "e1");
    pause(100);
    page = browser->click("e1");
    EXPECT_EQ(page.title, "찾았어요");
    EXPECT_EQ(browser->evaluateInPage("String(window.sawAgent)"), "undefined");
}

TEST_F(AgentBrowserPages, ACheckoutPageIsToldAndHandedToTheOwner) {
    const auto page = browser->open(server->url("/summary.html"));
    EXPECT_EQ(CheckoutDetector::page(page.url, page.title, page.frames), "제목이 결제·주문 화면이에요 (주문서)");
    EXPECT_EQ(CheckoutDetector::element(named(page, "결제하기")), "'결제하기' 버튼은 결제·주문이에요 (결제)");
    EXPECT_EQ(CheckoutDetector::element(named(page, "확인")), "결제·주문 주소로 보내는 버튼이에요");
    browser->handOff("결제는 직접 해 주세요", named(page, "결제하기").ref);
    EXPECT_TRUE(browser->ownerHasIt());
    EXPECT_EQ(browser->status(), "결제는 직접 해 주세요");
    EXPECT_EQ(failure([] { browser->click("e1"); }), BrowserError::ownerHasIt());
    EXPECT_EQ(failure([] { browser->open(server->url("/shop.html")); }), BrowserError::ownerHasIt());
    browser->takeBack();
    EXPECT_EQ(browser->current().title, "주문서 작성");
}

TEST_F(AgentBrowserPages, APageThatNeverFinishesLoadingTimesOut) {
    server->set("/slow", {.neverFinishes = true});
    EXPECT_EQ(failure([] { browser->open(server->url("/slow")); }), BrowserError::timeout());
}

// Told to end while a page still loads, the browser stops at once: from then on every nested
// loop leaves at once, and a wait that went on would spin until the loading deadline, piling up
// memory as it went, and fail by that deadline's time-out instead.
TEST_F(AgentBrowserPages, AnOpenUnderWayFailsAtOnceWhenTheProgramEnds) {
    server->set("/endless", {.neverFinishes = true});
    std::optional<BrowserError> error;
    std::uint64_t residentTold = 0, residentFailed = 0;
    QTimer::singleShot(0, app, [&] {
        // short wait: the end comes while the page loads, which it does for ever
        QTimer::singleShot(1000, app, [&] {
            residentTold = platform::ResidentMemory::figures()->resident;
            platform::quitProgram();
        });
        try {
            browser->open(server->url("/endless"));
        } catch (const BrowserError& given) {
            error = given;
        }
        residentFailed = platform::ResidentMemory::figures()->resident;
    });
    app->exec();
    platform::ProgramEnd::resetForTesting();
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, AgentBrowser::ending());
    EXPECT_LT(residentFailed, residentTold + 32 * 1024 * 1024);
}

// The tools ask from a thread of their own: an operation under way on the main thread when the
// program ends fails there, one asked after that fails at once, and the thread is done in time
// for the end's wait.
TEST_F(AgentBrowserPages, SharedBrowserFailsAThreadsOperationsOnceTheProgramEnds) {
    server->set("/endless", {.neverFinishes = true});
    platform::QtMainQueue queue;
    SharedAgentBrowser shared(AgentBrowser::Options{}, queue);
    std::vector<BrowserError> errors;
    std::thread worker([&, claim = platform::ProgramEnd::claim()]() mutable {
        for (int i = 0; i < 2; ++i) {
            try {
                shared.open(server->url("/endless"));
            } catch (const BrowserError& given) {
                errors.push_back(given);
            }
        }
        claim.release();
    });
    QTimer::singleShot(1500, app, &platform::quitProgram);  // short wait: the pages load for ever
    app->exec();
    // A thread held on would not be done by this limit, one that waited out the loading deadline
    // would have failed by its time-out, not by the end.
    const bool done = platform::ProgramEnd::finish(std::chrono::minutes(1), [] { QCoreApplication::processEvents(); });
    worker.join();
    platform::ProgramEnd::resetForTesting();
    EXPECT_TRUE(done);
    EXPECT_EQ(errors, (std::vector<BrowserError>{AgentBrowser::ending(), AgentBrowser::ending()}));
}

// The on-screen browser: a window of its own with a private profile, real clicks, and the
// owner's "내가 할게".
TEST_F(AgentBrowserPages, OnScreenBrowserClicksForRealAndGivesWayToTheOwner) {
    const auto storage = std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "Kettlemoor" / "AgentBrowser";
    AgentBrowser shown(AgentBrowser::Options{.name = "마루", .offscreen = false, .storage = storage});
    EXPECT_EQ(std::filesystem::status(storage).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all);
    ASSERT_NE(shown.window(), nullptr);
    EXPECT_EQ(shown.window()->windowTitle().toStdString(), "마루가 쓰는 중");
    EXPECT_FALSE(shown.window()->isVisible());
    // The bar with "내가 할게" stays on a screen smaller than the browser's own size.
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(shown.window()->width(), room.width());
    EXPECT_LE(shown.window()->height(), room.height());
    // A line set while the window is hidden is laid out again at the shown window's width.
    const std::string line = "이 페이지에서 결제 단계로 넘어가서 여기부터는 직접 해 주세요";
    shown.setStatus(line);
    shown.show();
    auto* label = shown.window()->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(turnUntil([&] { return label->text().toStdString() == line; })) << label->text().toStdString();
    shown.open(server->url("/shop.html"));
    EXPECT_THAT(shown.click("e7").text, HasSubstr("눌렀어요 손으로"));
    auto* button = shown.window()->findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text().toStdString(), "내가 할게");
    // The owner takes over while the next operation runs. Had the agent's own click counted as the
    // owner's input, that operation would still be waiting for the owner to go quiet, and give way.
    QTimer::singleShot(0, app, [button] { button->click(); });
    EXPECT_NO_THROW(shown.current());
    EXPECT_TRUE(turnUntil([&] { return shown.ownerHasIt(); }));
    EXPECT_EQ(shown.status(), "이제 직접 하세요");
    EXPECT_EQ(failure([&] { shown.current(); }), BrowserError::ownerHasIt());
}

// The tools' browser starts its engine at the first operation and ends it after five idle minutes.
TEST_F(AgentBrowserPages, SharedBrowserStartsWhenFirstUsedAndEndsWhenIdle) {
    platform::ManualQueue queue;
    SharedAgentBrowser shared(AgentBrowser::Options{}, queue);
    EXPECT_FALSE(shared.running());
    EXPECT_EQ(shared.open(server->url("/second.html")).title, "둘째 쪽");
    EXPECT_TRUE(shared.running());
    queue.advance(std::chrono::seconds(299));
    EXPECT_EQ(shared.current().title, "둘째 쪽");
    queue.advance(std::chrono::seconds(299));
    EXPECT_TRUE(shared.running());
    queue.advance(std::chrono::seconds(2));
    EXPECT_FALSE(shared.running());
}

// The engine ends with the application's event loop, while the application is still there, and
// an operation after that starts no new one.
TEST_F(AgentBrowserPages, SharedBrowserEndsWithTheEventLoop) {
    platform::ManualQueue queue;
    SharedAgentBrowser shared(AgentBrowser::Options{}, queue);
    EXPECT_EQ(shared.open(server->url("/second.html")).title, "둘째 쪽");
    ASSERT_TRUE(shared.running());
    QTimer::singleShot(0, app, &QCoreApplication::quit);
    app->exec();
    EXPECT_FALSE(shared.running());
    EXPECT_EQ(failure([&] { shared.open(server->url("/second.html")); }), AgentBrowser::ending());
    shared.setStatus("일하는 중");
    EXPECT_FALSE(shared.running());
}

// The program's own door: --agent-browse prints what the agent would be shown.
TEST_F(AgentBrowserPages, ProbeCommandPrintsTheReport) {
    struct Run {
        int status;
        std::string out, err;
    };
    // The program's pages come from this process's server, so its event loop turns meanwhile.
    auto probe = [](const QStringList& arguments) {
        QProcess program;
        program.start(BW_PROGRAM, arguments);
        if (!testsupport::waitTurning(program, 30000)) {
            ADD_FAILURE() << "still running after half a minute: " << arguments.join(' ').toStdString();
            program.kill();
            program.waitForFinished();
        }
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.errorString().toStdString();
        return Run{program.exitCode(), program.readAllStandardOutput().toStdString(),
                   program.readAllStandardError().toStdString()};
    };
    const std::string usage = "사용법: Kettlemoor --agent-browse <url> [--out <파일>]\n";
    for (const auto& arguments : {QStringList{"--agent-browse"}, QStringList{"--agent-browse", "not a url"}}) {
        const auto run = probe(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, usage);
    }
    const auto refused = probe({"--agent-browse", "ftp://127.0.0.1/x"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "== 오류: http·https 주소만 열 수 있어요\n");

    const auto out = std::filesystem::path(std::getenv("HOME")) / "probe.txt";
    const auto run = probe({"--agent-browse", QString::fromStdString(server->url("/summary.html")), "--out",
                            QString::fromStdString(out.string())});
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.out, testing::MatchesRegex("== [0-9]+\\.[0-9]초 · HTTP 200 · 요소 3개 · 글자 [0-9]+ · 프레임 0 · HTML [1-9][0-9]+\n.*"));
    EXPECT_THAT(run.out, HasSubstr("\n제목: 주문서 작성\n주소: " + server->url("/summary.html") + "\n"));
    EXPECT_THAT(run.out, HasSubstr("\n== 결제 화면: 제목이 결제·주문 화면이에요 (주문서)\n== 결제 버튼: "
                                   "[e2] '결제하기' 버튼은 결제·주문이에요 (결제) / [e3] 결제·주문 주소로 보내는 버튼이에요\n"
                                   "== 프레임: \n\n"));
    std::ifstream copy(out);
    const std::string written((std::istreambuf_iterator<char>(copy)), {});
    EXPECT_EQ(written + "\n", run.out);

    const auto plain = probe({"--agent-browse", QString::fromStdString(server->url("/second.html"))});
    EXPECT_THAT(plain.out, HasSubstr("\n== 결제 화면: 아님\n== 결제 버튼: 없음\n== 프레임: \n\n"));
}

}  // namespace kettlemoor
