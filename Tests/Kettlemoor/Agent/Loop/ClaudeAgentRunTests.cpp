/*
 * Runs ClaudeAgentRun, partly through the --agent-run command, against a shell script posing as
 * the claude program, so real child processes, files and sockets are involved but no model.
 * FakeClaude writes the script and supplies an environment whose PATH finds it. The run first
 * checks the script's help text for the needed switches, then reads JSON lines from its output and
 * turns them into events and one final stop. Argument building and line parsing are also tested
 * alone, without a child. The clock passed to the command is fixed at zero, so printed times are
 * predictable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Kettlemoor/Agent/Browsing/BrowserError.hpp"
#include "Kettlemoor/Agent/Loop/AgentCLI.hpp"
#include "Kettlemoor/Agent/Loop/ClaudeAgentRun.hpp"

namespace kettlemoor {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The line breaks are written as a backslash and an n, which the script's printf expands. The text
// becomes a printf format in single quotes, so it must not contain an apostrophe or a percent
// sign.
const std::string fullHelp =
    "Usage: claude [options]\\n  --tools <list>\\n  --restricted\\n  --strict-mcp-config\\n  --mcp-config <file>\\n"
    "  --allowedTools <tools>\\n  --permission-mode <mode>\\n  --no-session-persistence\\n";

// A stand-in for Claude Code: a shell script that prints a help text for --help and otherwise
// runs the given body.
struct FakeClaude {
    fs::path folder;
    // Each instance gets a folder of its own, so the program found on PATH is the one built for
    // that test.
    explicit FakeClaude(const std::string& body, const std::string& help = fullHelp) {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/bw-claude-XXXXXX";
        folder = ::mkdtemp(pattern);
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before it is made executable and run.
        std::ofstream(folder / "claude") << "#!/bin/sh\nif [ \"$1\" = --help ]; then printf '" << help << "'; exit 0; fi\n"
                                         << body << "\n";
        fs::permissions(folder / "claude", fs::perms::owner_all);
    }
    // The folder goes with the object, so a FakeClaude must outlive the run that starts its
    // script.
    ~FakeClaude() { fs::remove_all(folder); }
    // The fake's folder comes first so that it wins over an installed claude. The system folders
    // stay for cat, stat and python3, and the home folder does not exist, so nothing is picked up
    // from a real one.
    AgentCLIEngine::Environment environment() const {
        return {{"PATH", folder.string() + ":/usr/bin:/bin"}, {"HOME", "/nonexistent"}};
    }
};

// For runs whose script never calls a tool, where the host is needed only to build the run.
struct NoTools : ToolHost {
    ToolOutcome run(const ToolCall&) override { return {"", std::nullopt}; }
};

// Gives the shell command that prints one JSON line. The JSON is an argument and not the format,
// so percent signs and backslashes survive, but an apostrophe inside it would end the quoting.
std::string line(const json& object) { return "printf '%s\\n' '" + object.dump() + "'"; }

TEST(ClaudeAgentRun, ArgumentsNeedEverySafetyFlagAsAWholeWord) {
    const auto args = ClaudeAgentRun::arguments(
        "--tools --restricted --strict-mcp-config --mcp-config --allowedTools --permission-mode --no-session-persistence",
        "시스템", "/run/x/mcp.json", "sonnet");
    ASSERT_TRUE(args);
    // The empty string after --tools is an argument of its own and must not be dropped, or the
    // next switch would be taken as its value.
    EXPECT_EQ(*args, (std::vector<std::string>{"-p", "--output-format", "stream-json", "--verbose", "--tools", "",
                                               "--restricted", "--strict-mcp-config", "--mcp-config", "/run/x/mcp.json",
                                               "--allowedTools", "mcp__tessel__*", "--permission-mode", "dontAsk",
                                               "--no-session-persistence", "--system-prompt", "시스템", "--model",
                                               "sonnet"}));
    // Each text breaks one condition: --restricted appears only as the start of a longer switch,
    // --no-session-persistence is absent, and --restricted appears only as the tail of another
    // word. A plain substring search would accept the first and the last.
    for (const char* help : {
             "--tools --restricted-mode --strict-mcp-config --mcp-config --allowedTools --permission-mode "
             "--no-session-persistence",
             "--tools --restricted --strict-mcp-config --mcp-config --allowedTools --permission-mode",
             "--tools x--restricted --strict-mcp-config --mcp-config --allowedTools --permission-mode "
             "--no-session-persistence",
         })
        EXPECT_FALSE(ClaudeAgentRun::arguments(help, "s", "c", std::nullopt)) << help;
}

TEST(ClaudeAgentRun, ReadsTheStreamLines) {
    using Item = ClaudeAgentRun::StreamItem;
    struct Case { json line; std::vector<Item> items; };
    const std::string longQuery(100, 'q');
    // Text is trimmed and blank text dropped. Tool names lose the mcp__tessel__ prefix, and a tool
    // without it, such as Bash, gives no event. The detail prefers the url over the name, is cut
    // from 100 to 60 characters, and is empty when the input holds only a list. A result line
    // without its fields reads as empty text and no error, and other types or a bare array give
    // nothing.
    const Case cases[] = {
        {{{"type", "assistant"},
          {"message",
           {{"content",
             {{{"type", "text"}, {"text", "  찾아볼게  "}},
              {{"type", "text"}, {"text", "   "}},
              {{"type", "tool_use"}, {"name", "mcp__tessel__act"}, {"input", {{"name", "민수"}, {"url", "https://a.kr"}}}},
              {{"type", "tool_use"}, {"name", "mcp__tessel__finish"}, {"input", {{"query", longQuery}}}},
              {{"type", "tool_use"}, {"name", "Bash"}, {"input", {{"command", "rm"}}}},
              {{"type", "tool_use"}, {"name", "mcp__tessel__ask_owner"}, {"input", {{"choices", {"a"}}}}}}}}}},
         {{LoopEvent::say("찾아볼게")}, {LoopEvent::tool("act", "https://a.kr")},
          {LoopEvent::tool("finish", std::string(60, 'q'))}, {LoopEvent::tool("ask_owner", "")}}},
        {{{"type", "result"}}, {{Item::Result{"", false}}}},
        {{{"type", "result"}, {"result", "끝"}, {"is_error", true}}, {{Item::Result{"끝", true}}}},
        {{{"type", "system"}, {"result", "x"}}, {}},
        {json::array({1}), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ClaudeAgentRun::parse(c.line.dump()), c.items) << c.line.dump();
    // Output that is not JSON is skipped without throwing, so a stray line cannot end a run.
    EXPECT_TRUE(ClaudeAgentRun::parse("not json").empty());
}

TEST(ClaudeAgentRun, PrintsEventsCardsAndTheStop) {
    // The script also reports how private its folder and configuration file are.
    const FakeClaude claude(
        "cat > /dev/null\n" +
        line({{"type", "assistant"},
              {"message", {{"content", {{{"type", "text"}, {"text", std::string(250, 'a')}},
                                        {{"type", "tool_use"}, {"name", "mcp__tessel__web_open"}, {"input", {{"url", "https://x.kr"}}}}}}}}}) +
        "\nfor a in \"$@\"; do case \"$a\" in */mcp.json) conf=\"$a\";; esac; done\n"
        "modes=\"$(stat -c %a \"$(dirname \"$conf\")\") $(stat -c %a \"$conf\")\"\n"
        "printf '{\"type\":\"result\",\"result\":\"%s\"}\\n' \"$modes\"");
    // The script finds its configuration by the argument ending in /mcp.json and returns the two
    // file modes as its result, so they can be checked after the run has ended.
    std::ostringstream out, err;
    const int status = AgentCLI::runTools(Arguments({"K", "--agent-run", "우산 찾아 줘", "--steps", "5"}), out, err,
                                          {claude.environment(), [] { return 0.0; }, {}});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(err.str(), "");
    // The 250 letters are cut to 200 for display. 700 and 600 mean that only the owner's account
    // can enter the folder and read the file.
    EXPECT_EQ(out.str(), "  0.0s 말: " + std::string(200, 'a') + "\n  0.0s 도구 web_open https://x.kr\n"
                         "  0.0s == 끝: finished(\"700 600\")\n");
}

TEST(ClaudeAgentRun, FailuresBecomeTheStop) {
    // `stop` is the stop as the command prints it, quotes included.
    struct Case { const char* name; std::string body; std::string help; std::string stop; };
    // The first two scripts pass the help check and fail on their output, once with no result line
    // and once with an error flag. The last two fail on help alone: the first lacks the safety
    // switches, while the second has --tools and --restricted but not the rest, which gives a
    // different message.
    const Case cases[] = {
        {"no result line", "cat > /dev/null; echo hello", fullHelp, R"(failed("Claude가 답하지 못했어요."))"},
        {"result with an error", "cat > /dev/null; " + line({{"type", "result"}, {"is_error", true}, {"result", "x"}}),
         fullHelp, R"(failed("Claude가 답하지 못했어요."))"},
        {"help without the safety switches", "exit 0", "Usage: --help only", R"(failed("이 Claude Code 버전은 안전 모드를 지원하지 않아요. 업데이트해 주세요."))"},
        {"help without the tool-run switches", "exit 0", "Usage: --tools --restricted",
         R"(failed("이 Claude Code 버전은 비서가 행동하기에 필요한 기능이 없어요. 업데이트해 주세요."))"},
    };
    for (const auto& c : cases) {
        const FakeClaude claude(c.body, c.help);
        std::ostringstream out, err;
        AgentCLI::runTools(Arguments({"K", "--agent-run", "x"}), out, err, {claude.environment(), [] { return 0.0; }, {}});
        EXPECT_EQ(out.str(), "  0.0s == 끝: " + c.stop + "\n") << c.name;
    }
    // No folder on this PATH holds the program, so the failure comes before any child is started.
    std::ostringstream out, err;
    AgentCLI::runTools(Arguments({"K", "--agent-run", "x"}), out, err,
                       {AgentCLIEngine::Environment{{"PATH", "/nonexistent"}}, [] { return 0.0; }, {}});
    EXPECT_EQ(out.str(), "  0.0s == 끝: failed(\"이 컴퓨터에서 claude 프로그램을 찾지 못했어요.\")\n");

    std::ostringstream usageOut, usageErr;
    // A missing request is a usage error: status 2, with the text on the error stream and nothing
    // on the normal output.
    EXPECT_EQ(AgentCLI::runTools(Arguments({"K", "--agent-run"}), usageOut, usageErr), 2);
    EXPECT_EQ(usageErr.str(), "사용법: Kettlemoor --agent-run \"부탁\" [--model sonnet] [--steps 20]\n");
    EXPECT_EQ(usageOut.str(), "");
}

// A browser that opens whatever it is asked to and refuses once handed over, as the agent's does;
// with pageGone, current() finds no page.
struct PageBrowser : AgentBrowsing {
    std::optional<PageSnapshot> shown;
    bool handedOver = false;
    bool pageGone = false;
    // Shared by the page calls. The handover is tested first, so a browser the owner holds reports
    // that even when it has no page.
    PageSnapshot page() {
        if (handedOver) throw BrowserError::ownerHasIt();
        if (!shown) throw BrowserError::noPage();
        return *shown;
    }
    PageSnapshot open(const std::string& address) override {
        shown = PageSnapshot{address, "가게", "접이식 우산 12,000원. 가볍고 튼튼한 접이식 우산이에요."};
        return page();
    }
    // Only this call looks at pageGone, so opening still succeeds and just the later look at the
    // page fails.
    PageSnapshot current() override {
        if (pageGone) throw BrowserError::noPage();
        return page();
    }
    PageSnapshot click(const std::string&) override { return page(); }
    PageSnapshot type(const std::string&, const std::string&, bool) override { return page(); }
    PageSnapshot select(const std::string&, const std::string&) override { return page(); }
    PageSnapshot scroll(bool) override { return page(); }
    PageSnapshot back() override { return page(); }
    std::string find(const std::string&) override { return ""; }
    std::optional<std::string> signature(const std::string&) override { return std::nullopt; }
    void handOff(const std::string&, const std::optional<std::string>&) override { handedOver = true; }
    void takeBack() override { handedOver = false; }
    void setStatus(const std::optional<std::string>&) override {}
};

// Opens `url` through the tool server named in its configuration, as Claude Code would, then
// finishes.
FakeClaude opener(const std::string& url) {
    return FakeClaude(
        "cat > /dev/null\n"
        "for a in \"$@\"; do case \"$a\" in */mcp.json) conf=\"$a\";; esac; done\n"
        "python3 - \"$conf\" <<'PY'\n"
        "import json, socket, sys\n"
        "server = json.load(open(sys.argv[1]))['mcpServers']['tessel']\n"
        "link = socket.socket(socket.AF_UNIX)\n"
        "link.connect(server['args'][1])\n"
        "call = {'jsonrpc': '2.0', 'id': 1, 'method': 'tools/call',\n"
        "        'params': {'name': 'web_open', 'arguments': {'url': '" + url + "'}}}\n"
        "link.sendall((json.dumps({'token': server['env']['TESSEL_BRIDGE_TOKEN']}) + '\\n' + json.dumps(call) + '\\n').encode())\n"
        "link.makefile().readline()\n"
        "PY\n" +
        line({{"type", "result"}, {"result", "다 봤어"}}));
}

TEST(ClaudeAgentRun, TheLastPageIsNamedOnlyWhileTheBrowserStillShowsIt) {
    // `end` is what follows the first "끝:", including the last-page line where one is expected.
    struct Case { const char* name; std::string url; bool pageGone; std::string end; };
    const Case cases[] = {
        {"a page still shown", "https://shop.kr/umbrella", false,
         "finished(\"다 봤어\")\n== 마지막 페이지 https://shop.kr/umbrella\n"},
        // The checkout page is handed over to the owner, and the browser is theirs from then on.
        {"a checkout handed over", "https://shop.kr/checkout", false,
         "handedOff(\"결제·주문 화면이 나와서 넘겼어요 (주소가 결제·주문 화면이에요 (checkout))\")\n"},
        {"no page left", "https://shop.kr/umbrella", true, "finished(\"다 봤어\")\n"},
    };
    for (const auto& c : cases) {
        const FakeClaude claude = opener(c.url);
        const auto browser = std::make_shared<PageBrowser>();
        browser->pageGone = c.pageGone;
        std::ostringstream out, err;
        const int status = AgentCLI::runTools(Arguments({"K", "--agent-run", "https://shop.kr 에서 우산 봐 줘"}), out, err,
                                              {claude.environment(), [] { return 0.0; }, [browser] { return browser; }});
        // A handover is a normal end too, so the status is 0 in all three cases.
        EXPECT_EQ(status, 0) << c.name;
        EXPECT_EQ(out.str(), "  0.0s == 끝: " + c.end) << c.name;
    }
}

// The child never ends by itself: a run that waited for it would not come back.
TEST(ClaudeAgentRun, TheTimeLimitStopsAChildThatIgnoresTerm) {
    // An ignored signal stays ignored in programs the shell starts, so the sleep survives TERM as
    // well. The result line after it is never reached.
    const FakeClaude claude("trap '' TERM\ncat > /dev/null\nsleep infinity\n" + line({{"type", "result"}, {"result", "늦음"}}));
    NoTools host;
    // The 0.3 is the time limit that ends this run. The step limit of 20 plays no part, as the
    // script calls no tool.
    ClaudeAgentRun run("s", {}, host, {20, 0.3}, std::nullopt, {});
    run.environment = claude.environment();
    EXPECT_EQ(run.run("p"), LoopStop::budget());
}

TEST(ClaudeAgentRun, ACancelBeforeTheChildStartsEndsTheRunCancelled) {
    // The program would finish if it ran.
    const FakeClaude claude("cat > /dev/null; " + line({{"type", "result"}, {"result", "done"}}));
    NoTools host;
    // The limit of 30 leaves ample time, so running out of it cannot be what ends the run.
    ClaudeAgentRun run("s", {}, host, {20, 30}, std::nullopt, {});
    run.environment = claude.environment();
    // The request to cancel must be remembered until run starts. If run cleared it, the script
    // would finish and the stop would be a normal one.
    run.cancel();
    EXPECT_EQ(run.run("p"), LoopStop::cancelled());
}

}  // namespace
}  // namespace kettlemoor
