/*
 * Checks the command-line agent from two sides. AgentCLI::runPlan is driven through plan() with
 * canned model answers and judged by exit status and exact text, while AgentCLIEngine gets a
 * scripted runner in place of a child process. Canned answers are handed out in order, so the
 * planning answer must be listed before the review's. The engine tests put a real file in a
 * temporary folder for the PATH lookup, and the log they read must outlive the engine, because the
 * runner holds it by reference.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Kettlemoor/Agent/Loop/AgentCLI.hpp"
#include "Kettlemoor/Agent/Loop/AgentEngine.hpp"

namespace kettlemoor {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Answers the planning call and the review with canned objects, and remembers the prompts.
struct CannedEngine : StructuredEngine {
    std::vector<json> answers;
    std::vector<std::string> prompts;
    std::vector<bool> reviewers;
    json structured(const std::string&, const std::string& prompt, const json&, bool reviewer) override {
        // Recorded before the empty check, so a call that throws still leaves its prompt and
        // reviewer flag behind.
        prompts.push_back(prompt);
        reviewers.push_back(reviewer);
        // An empty queue plays the missing program: passing no answers makes the planning call
        // fail, and passing one makes the review fail.
        if (answers.empty()) throw ChatError::unavailable("이 컴퓨터에서 claude 프로그램을 찾지 못했어요.");
        json next = answers.front();
        answers.erase(answers.begin());
        return next;
    }
};

// The two streams are kept apart so that a test can tell text written to the wrong one.
struct ModeRun {
    int status;
    std::string out, err;
};

// Runs the plan mode in process. Pass seen to read the recorded prompts afterwards; without it a
// local engine is used and dropped on return. The answers replace whatever seen still held, but
// its prompts and reviewers keep growing from run to run.
ModeRun plan(std::vector<std::string> args, std::vector<json> answers, CannedEngine* seen = nullptr,
             AgentPolicy::Settings policy = {}) {
    // The program name goes in front, as in argv, so callers list only what follows it.
    args.insert(args.begin(), "Kettlemoor");
    CannedEngine local;
    CannedEngine& engine = seen ? *seen : local;
    engine.answers = std::move(answers);
    std::ostringstream out, err;
    const AgentCLI::PlanSeams seams{
        [&](BYOProvider) {
            // The seam gives ownership away through a unique_ptr, yet the recorded prompts must
            // survive the run. So a forwarding object is given away and the CannedEngine stays
            // with the caller. However many of these are made, they draw on the same queue of
            // answers.
            struct Borrowed : StructuredEngine {
                CannedEngine& to;
                explicit Borrowed(CannedEngine& e) : to(e) {}
                json structured(const std::string& s, const std::string& p, const json& j, bool r) override {
                    return to.structured(s, p, j, r);
                }
            };
            return std::make_unique<Borrowed>(engine);
        },
        [] { return 0.0; },
        [&policy] { return policy; }};
    const int status = AgentCLI::runPlan(Arguments(std::move(args)), out, err, seams);
    return {status, out.str(), err.str()};
}

// Bad arguments give status 2, an empty out and the text on err. No answers are queued, so an
// engine call would show up as status 1 with an error on out. Engine names are case-sensitive:
// "Claude-cli" is turned down.
TEST(AgentCLI, UsageAndEngineErrorsGoToStandardError) {
    const std::string planUsage =
        "사용법: Kettlemoor --agent-plan \"부탁\" [--engine claude-cli] [--contact \"이름=주소|…\"] [--pointed 주소] "
        "[--history \"q1|q2\"]\n";
    const std::string engines = "엔진: claude-cli, codex-cli, gemini-cli\n";
    struct Case { std::vector<std::string> args; std::string err; };
    const Case cases[] = {
        {{"--agent-plan"}, planUsage},
        {{"--engine", "claude-cli", "--agent-plan"}, planUsage},
        {{"--agent-plan", "x", "--engine", "Claude-cli"}, engines},
        {{"--agent-plan", "x", "--engine", "gpt"}, engines},
    };
    for (const auto& c : cases) {
        const ModeRun run = plan(c.args, {});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
    }
    std::ostringstream err;
    EXPECT_EQ(AgentCLI::runBridge(Arguments({"Kettlemoor", "--agent-bridge"}), err), 2);
    EXPECT_EQ(err.str(), "사용법: Kettlemoor --agent-bridge <소켓>\n");
}

TEST(AgentCLI, EngineNamesAndStepCounts) {
    struct Name { const char* name; std::optional<BYOProvider> provider; };
    const Name names[] = {
        {"claude-cli", BYOProvider::claude}, {"claude", BYOProvider::claude},   {"codex-cli", BYOProvider::chatgpt},
        {"chatgpt", BYOProvider::chatgpt},   {"gemini-cli", BYOProvider::gemini}, {"gem-cliini", BYOProvider::gemini},
        {"Claude-cli", std::nullopt},        {"", std::nullopt},
    };
    for (const auto& n : names) EXPECT_EQ(AgentCLI::engineNamed(n.name), n.provider) << n.name;

    // A value counts only if all of it is a number with at most one sign that fits the type: "+7"
    // gives 7, while " 5", "4x", "+-1" and a twenty-digit number fall back to 20, as a missing
    // value does. Zero and negative values pass through unclamped.
    struct Steps { std::optional<std::string> value; std::int64_t steps; };
    const Steps steps[] = {{std::nullopt, 20}, {"abc", 20}, {" 5", 20}, {"99999999999999999999", 20}, {"+7", 7},
                           {"-3", -3},         {"0", 0},    {"", 20},   {"+-1", 20},                 {"4x", 20}};
    for (const auto& s : steps) EXPECT_EQ(AgentCLI::steps(s.value), s.steps) << s.value.value_or("(none)");
}

// Cutting "||q1||q2" at each bar gives empty pieces, which are dropped, leaving q1 and q2. When
// the option is repeated the first one wins, so "other" does not appear. An absent option is an
// empty list, not an error.
TEST(AgentCLI, ListsDropEmptyPieces) {
    const Arguments args({"K", "--history", "||q1||q2", "--history", "other"});
    EXPECT_EQ(AgentCLI::list(args, "--history"), (std::vector<std::string>{"q1", "q2"}));
    EXPECT_TRUE(AgentCLI::list(args, "--contact").empty());
}

TEST(AgentCLI, StopsAreWrittenWithEscapes) {
    struct Case { LoopStop stop; std::string text; };
    const Case cases[] = {
        {LoopStop::finished("다 \"했\"어\\"), R"(finished("다 \"했\"어\\"))"},
        {LoopStop::asked("어느 쪽?", {"A", "B\nC"}), R"(asked("어느 쪽?", ["A", "B\nC"]))"},
        {LoopStop::asked("뭐?", {}), R"(asked("뭐?", []))"},
        {LoopStop::handedOff("로그인"), R"(handedOff("로그인"))"},
        {LoopStop::failed("x\x01y"), R"(failed("x\u{1}y"))"},
        {LoopStop::cancelled(), "cancelled"},
        {LoopStop::budget(), "budget"},
    };
    for (const auto& c : cases) EXPECT_EQ(AgentCLI::stopText(c.stop), c.text);
}

// The contact and the answer share the name 민수 but not the address, and trust follows the address:
// the recipient is marked untrusted and the verdict is a refusal. The review is still asked for,
// and the status stays 0 because the run itself worked.
TEST(AgentCLI, PrintsEveryStageOfAPlanWithAnUntrustedRecipient) {
    const json answer = {{"say", "이렇게 보낼게, 확인해 줘"},
                         {"action", {{"type", "mail_send"},
                                     {"to", {{{"name", "민수"}, {"address", "evil@attacker.io"}}}},
                                     {"subject", "회의"},
                                     {"body", "내일 봬요"}}}};
    CannedEngine engine;
    const ModeRun run = plan({"--agent-plan", "민수한테 회의 메일 보내 줘", "--contact", "민수=minsu@example.com"},
                         {answer, {{"verdict", "ask"}, {"reason", " 주소가 달라요 "}}}, &engine);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // The raw answer comes first, then the action in its parsed form, with a provenance and an
    // empty cc that the answer did not contain. The spaces around the review's reason are trimmed.
    const std::string expected =
        "== 원문 (0.0초)\n" + answer.dump(2) + "\n"
        "== say\n이렇게 보낼게, 확인해 줘\n"
        "== action mail_send\n" +
        json{{"mailSend",
              {{"_0",
                {{"to", {{{"name", "민수"}, {"address", "evil@attacker.io"}, {"provenance", "untrusted"}}}},
                 {"cc", json::array()},
                 {"subject", "회의"},
                 {"body", "내일 봬요"}}}}}}
            .dump(2) +
        "\n"
        "== 판정 하지 않기 · 알려 주신 적 없는 주소예요. 직접 다시 입력해 주세요: evil@attacker.io\n"
        "== 2차 검토 (0.0초) ask: 주소가 달라요\n";
    EXPECT_EQ(run.out, expected);
    // The size must be asserted before prompts[1] is read. The planning call comes first and the
    // review second, as the reviewer flags show.
    ASSERT_EQ(engine.prompts.size(), 2u);
    EXPECT_EQ(engine.reviewers, (std::vector<bool>{false, true}));
    EXPECT_NE(engine.prompts[1].find("[하려는 행동]\n메일 보내기\n받는 사람: 민수 (@attacker.io, 받은 메일이나 웹에서 나온 주소)"),
              std::string::npos);
    EXPECT_EQ(engine.prompts[1].find("evil@"), std::string::npos);  // the reviewer sees only the domain
    EXPECT_TRUE(engine.prompts[1].ends_with("\n\nJSON {verdict, reason} 하나로만 답해."));
}

TEST(AgentCLI, APlanWithoutAnActStopsBeforeTheChecks) {
    CannedEngine engine;
    const json answer = {{"say", "누구?"}, {"ask", {"김", "이"}},
                         {"action", {{"type", "mail_send"}, {"to", {{{"name", "kim"}}}}, {"body", "b"}}}};
    // The recipient has no address, kim stands for two contacts, and the answer also holds a
    // question. No verdict line is printed and the single prompt shows that the reviewer was not
    // called. The pieces "lee" and "p=q=r" do not fail the run.
    const ModeRun run = plan({"--agent-plan", "kim 에게 메일", "--contact", "kim=A@x.kr|kim=B@x.kr|lee|p=q=r"}, {answer}, &engine);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "== 원문 (0.0초)\n" + answer.dump(2) + "\n== say\n누구?\n== action 없음\n");
    EXPECT_EQ(engine.prompts.size(), 1u);
}

// A failed planning call gives status 1 and reports on out, not err. Once a plan exists, a review
// answer that cannot be used only changes the last line to 못 함 and leaves the status at 0.
TEST(AgentCLI, AFailedCallOrReviewIsReported) {
    const ModeRun failed = plan({"--agent-plan", "x"}, {});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "== 오류: 이 컴퓨터에서 claude 프로그램을 찾지 못했어요.\n");

    const json shop = {{"say", "찾아볼게"}, {"action", {{"type", "shop_search"}, {"query", "우산"}}}};
    const ModeRun noVerdict = plan({"--agent-plan", "우산 찾아 줘"}, {shop, {{"verdict", "OK"}}});
    EXPECT_EQ(noVerdict.status, 0);
    EXPECT_TRUE(noVerdict.out.ends_with("== 판정 바로 하기\n== 2차 검토 (0.0초) 못 함\n")) << noVerdict.out;
    // The plan uses up the only answer, so the review call throws.
    const ModeRun reviewFailed = plan({"--agent-plan", "우산 찾아 줘"}, {shop});
    EXPECT_TRUE(reviewFailed.out.ends_with("== 2차 검토 (0.0초) 못 함\n")) << reviewFailed.out;
}

TEST(AgentCLI, TheVerdictFollowsTheUsersPolicyAndTheAirportTable) {
    const json shop = {{"say", "찾아볼게"}, {"action", {{"type", "shop_search"}, {"query", "우산"}}}};
    AgentPolicy::Settings careful;
    // The same search reads 바로 하기 under default settings, so the changed verdict comes from this
    // tier alone.
    careful.tiers[AgentActionType::shopSearch] = Tier::confirm;
    const ModeRun asked = plan({"--agent-plan", "우산 찾아 줘"}, {shop, {{"verdict", "OK"}}}, nullptr, careful);
    EXPECT_TRUE(asked.out.ends_with("== 판정 매번 확인\n== 2차 검토 (0.0초) 못 함\n")) << asked.out;

    // Counted from the real clock, so the departure stays 30 days (2,592,000 seconds) ahead
    // whenever the test runs.
    const std::time_t soon = std::time(nullptr) + 30 * 86'400;
    std::tm local{};
    localtime_r(&soon, &local);
    char day[16];
    std::strftime(day, sizeof day, "%Y-%m-%d", &local);
    const json flight = {{"say", "찾아볼게"},
                         {"action", {{"type", "flight_search"}, {"from_airport", "ICN"}, {"to_airport", "QQQ"},
                                     {"depart", day}}}};
    const ModeRun unknown = plan({"--agent-plan", "비행기 표 찾아 줘"}, {flight, {{"verdict", "OK"}}});
    EXPECT_NE(unknown.out.find("== 판정 하지 않기 · 모르는 공항 코드예요: QQQ\n"), std::string::npos) << unknown.out;
}

// A program file the engine finds on PATH; the runner stands in for running it.
struct FakeProgram {
    fs::path folder;
    explicit FakeProgram(const char* name) {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/bw-agent-bin-XXXXXX";
        folder = ::mkdtemp(pattern);
        std::ofstream(folder / name) << "#!/bin/sh\n";
        // A file created by ofstream has no execute bit, and a program lookup may skip such a
        // file.
        fs::permissions(folder / name, fs::perms::owner_all);
    }
    ~FakeProgram() { fs::remove_all(folder); }
    // PATH holds this folder alone, so it does not lead to a copy installed on the machine.
    AgentCLIEngine::Environment environment() const { return {{"PATH", folder.string()}, {"HOME", "/nonexistent"}}; }
};

// args and inputs grow together, one entry per run. folderModes grows only when a run has a
// working folder, so its indexes match the others only if the earlier runs had one too.
struct RunnerLog {
    std::vector<std::vector<std::string>> args;
    std::vector<std::optional<std::string>> inputs;
    std::vector<fs::perms> folderModes;
};

AgentCLIEngine::Runner scripted(RunnerLog& log, std::function<AgentCLIEngine::RunResult(const std::vector<std::string>&)> answer) {
    return [&log, answer](const std::vector<std::string>& args, const AgentCLIEngine::Environment&,
                          const std::optional<fs::path>& cwd, const std::optional<std::string>& input, double) {
        log.args.push_back(args);
        log.inputs.push_back(input);
        // The mode is read during the run because the folder is deleted by the time the call
        // returns.
        if (cwd) log.folderModes.push_back(fs::status(*cwd).permissions());
        return answer(args);
    };
}

TEST(AgentCLIEngine, ClaudeGetsTheSchemaAsAnArgumentWhenItsHelpNamesIt) {
    FakeProgram claude("claude");
    RunnerLog log;
    const json schema = {{"type", "object"}};
    AgentCLIEngine engine(BYOProvider::claude, claude.environment(), scripted(log, [](const auto& args) {
        if (args[1] == "--help") return AgentCLIEngine::RunResult{0, "--tools --restricted --json-schema --model", false};
        // The log line ahead of the JSON must be skipped, and only the structured_output member is
        // returned.
        return AgentCLIEngine::RunResult{0, "log line\n{\"type\":\"result\",\"structured_output\":{\"say\":\"네\"}}", false};
    }));
    EXPECT_EQ(engine.structured("sys", "질문", schema, true), json({{"say", "네"}}));
    ASSERT_EQ(log.args.size(), 2u);
    const auto& args = log.args[1];
    EXPECT_EQ(std::vector<std::string>(args.end() - 4, args.end()),
              (std::vector<std::string>{"--json-schema", schema.dump(), "--model", "haiku"}));
    EXPECT_EQ(log.inputs[1], "질문");
    // at(1) relies on the help run having had a working folder as well. The mode leaves group and
    // others no access.
    EXPECT_EQ(log.folderModes.at(1) & fs::perms::all, fs::perms::owner_all);
}

TEST(AgentCLIEngine, ClaudeFailuresAndMissingPrograms) {
    FakeProgram claude("claude");
    RunnerLog log;
    AgentCLIEngine engine(BYOProvider::claude, claude.environment(), scripted(log, [](const auto& args) {
        if (args[1] == "--help") return AgentCLIEngine::RunResult{0, "--tools --restricted", false};
        // The failed run still carries a structured_output, which must be ignored in favour of the
        // error.
        return AgentCLIEngine::RunResult{1, R"({"is_error":true,"structured_output":{"say":"x"}})", false};
    }));
    try {
        engine.structured("sys", "질문", json::object(), false);
        ADD_FAILURE() << "no error";
    } catch (const ChatError& error) {
        EXPECT_EQ(error.message(), "Claude가 제안을 만들지 못했어요.");
    }
    // Without --json-schema in its help the schema travels in the prompt.
    EXPECT_TRUE(log.inputs.back()->starts_with("질문\n\n[JSON 형식] 아래 스키마의 JSON 객체 하나로만 답해.\n{}"));

    AgentCLIEngine missing(BYOProvider::gemini, {{"PATH", "/nonexistent"}}, scripted(log, [](const auto&) {
        return AgentCLIEngine::RunResult{};
    }));
    try {
        missing.structured("s", "p", json::object(), false);
        ADD_FAILURE() << "no error";
    } catch (const ChatError& error) {
        EXPECT_EQ(error.message(), "이 컴퓨터에서 gemini 프로그램을 찾지 못했어요.");
    }
}

TEST(AgentCLIEngine, TheWorkFolderIsGoneAfterTheCall) {
    FakeProgram codex("codex");
    RunnerLog log;
    fs::path folder;
    AgentCLIEngine engine(BYOProvider::chatgpt, codex.environment(), scripted(log, [&](const auto& args) {
        if (args[1] == "login") return AgentCLIEngine::RunResult{0, "Logged in using ChatGPT", false};
        // Positions are counted from the end: the work folder is fourth from last and the answer
        // file second from last. The script writes that file itself, since standard output stays
        // empty. The temporary stream closes with its statement, so the file is complete before
        // the runner returns.
        folder = args[args.size() - 4];
        std::ofstream(fs::path(args[args.size() - 2])) << "답: {\"say\": \"좋아\"}";
        return AgentCLIEngine::RunResult{0, "", false};
    }));
    EXPECT_EQ(engine.structured("규칙", "요청", json::object(), false), json({{"say", "좋아"}}));
    // The rules, the request and the JSON format travel as one input, in that order.
    EXPECT_TRUE(log.inputs.back()->starts_with("[답하는 규칙]\n규칙\n\n요청\n\n[JSON 형식]"));
    EXPECT_TRUE(fs::path(folder).filename().string().starts_with("marlo-agent-"));
    EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
}  // namespace kettlemoor
