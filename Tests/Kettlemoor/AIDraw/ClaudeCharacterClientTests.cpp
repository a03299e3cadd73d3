#include "Kettlemoor/AIDraw/ClaudeCharacterClient.hpp"

#include <gtest/gtest.h>

#include <unicode/timezone.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <stop_token>
#include <thread>

#include "Kettlemoor/AIDraw/AICharacter.hpp"
#include "Kettlemoor/AIDraw/FakePrograms.hpp"
#include "Kettlemoor/AIDraw/ClaudeToken.hpp"
#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Platform/Clock.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "TesselCore/Original/OriginalArt.hpp"

namespace {

namespace fs = std::filesystem;
using kettlemoor::ClaudeCharacterClient;
using kettlemoor::CustomSlot;
using kettlemoor::test::FakePrograms;
using kettlemoor::test::readFile;
using kettlemoor::test::writeFile;

constexpr std::string_view safeHelp = "Usage: claude [options] [prompt]\n  --tools <tools...>\n  --restricted\n";

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

tessel::RGBAImage photo() {
    tessel::RGBAImage image{.width = 8, .height = 8, .bytes = tessel::Frame(8 * 8 * 4, 0), .smooth = true};
    for (std::size_t i = 0; i < image.bytes.size(); i += 4) {
        image.bytes[i] = 200;
        image.bytes[i + 3] = 255;
    }
    return image;
}

tessel::FrameArt tanCat() { return tessel::FrameArt::parse(tessel::OriginalArt::tanCat()); }

tessel::FrameArt recoloured() {
    auto art = tanCat();
    art.palette.begin()->second = "#123456";
    return art;
}

bool hasLine(const std::string& text, std::string_view line) {
    for (const auto& each : split(text)) {
        if (each == line) return true;
    }
    return false;
}

bool hasLineStarting(const std::string& text, std::string_view start) {
    for (const auto& each : split(text)) {
        if (each.starts_with(start)) return true;
    }
    return false;
}

// A stand-in for Claude Code: "--help" prints the help text (and exits with helpStatus); every
// other run records its arguments, input, environment, folder and the folder's files and mode as
// "<what>-<run>" beside the program, then runs `draw` in the work folder with $n the run number
// and $log the program's folder.
constexpr std::string_view recordingClaude = R"sh(log=$(dirname "$0")
if [ "$1" = --help ]; then
  touch "$log/helped"; cat "$log/help.txt"; exit "$(cat "$log/help-status")"
fi
n=$(( $(cat "$log/runs" 2>/dev/null || echo 0) + 1 ))
echo $n > "$log/runs"
printf '%s\n' "$@" > "$log/args-$n"
cat > "$log/input-$n"
env > "$log/env-$n"
pwd > "$log/cwd-$n"
ls > "$log/files-$n"
stat -c %a . > "$log/mode-$n"
)sh";

class FakeClaude {
public:
    explicit FakeClaude(std::string_view draw, std::string_view help = safeHelp, int helpStatus = 0) {
        writeFile(programs_.folder() / "help.txt", std::string(help));
        writeFile(programs_.folder() / "help-status", std::to_string(helpStatus));
        writeFile(programs_.folder() / "style.png", "style guide");
        writeFile(programs_.folder() / "frames.json", tanCat().json());
        writeFile(programs_.folder() / "better.json", recoloured().json());
        program_ = programs_.script("claude", std::string(recordingClaude) + std::string(draw) + "\n");
    }

    // A client that runs this program with its own login. Its time limits count on the fake's
    // clock, which stands still until passTheLimitOnceStarted moves it.
    ClaudeCharacterClient client() const {
        ClaudeCharacterClient client;
        client.clock = &clock_;
        client.claude = program_.string();
        client.environment = {{"PATH", "/usr/bin:/bin"}, {"HOME", programs_.folder().string()}};
        client.keychain = false;
        client.useCLILogin = true;
        client.refine = false;
        client.versionTimeout = 10;
        client.timeout = 10;
        client.styleReference = programs_.folder() / "style.png";
        return client;
    }

    // Once the drawing run `run` has begun, its clock moves past every time limit.
    void passTheLimitOnceStarted(int run) {
        passer_ = std::jthread([this, run](const std::stop_token& stop) {
            while (!stop.stop_requested() && !started(run)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            clock_.advance(86'400);
        });
    }

    bool started(int run) const { return fs::exists(programs_.folder() / ("args-" + std::to_string(run))); }
    int runs() const { return fs::exists(programs_.folder() / "runs") ? std::stoi(readFile(programs_.folder() / "runs")) : 0; }
    bool helped() const { return fs::exists(programs_.folder() / "helped"); }
    std::string recorded(const std::string& what, int run) const { return readFile(programs_.folder() / (what + "-" + std::to_string(run))); }
    const fs::path& path() const { return programs_.folder(); }

private:
    FakePrograms programs_;
    fs::path program_;
    platform::ManualClock clock_;
    std::jthread passer_;
};

const ClaudeCharacterClient::Photos restAndNormal{{CustomSlot::normal, photo()}, {CustomSlot::rest, photo()}};

std::string failureOf(const std::function<void()>& work) {
    try {
        work();
    } catch (const tessel::ArtFailure& failure) {
        return failure.what();
    }
    return "(no failure)";
}

// Times shown in UTC, so the expected texts do not depend on the machine's zone.
class ClaudeResetTime : public ::testing::Test {
protected:
    void SetUp() override {
        saved_.reset(icu::TimeZone::createDefault());
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("UTC"));
    }
    void TearDown() override { icu::TimeZone::adoptDefault(saved_.release()); }

    static bool english() { return kettlemoor::appLocale() == "en_US"; }

private:
    std::unique_ptr<icu::TimeZone> saved_;
};

}  // namespace

TEST(ClaudeCharacterClient, ArgumentsLockClaudeCodeDownAndAddOnlyTheFlagsItsHelpNames) {
    const std::vector<std::string> fixed{
        "-p", "--model", "claude-sonnet-5", "--output-format", "json", "--permission-mode", "acceptEdits",
        "--tools", "Read,Write", "--restricted", "--allowedTools", "Read(./**)", "Write(./frames.json)",
        "--disallowedTools", "Bash,WebFetch,WebSearch,Edit,MultiEdit,NotebookEdit,Task,Agent",
        "--max-turns", "8", "--strict-mcp-config", "--mcp-config", R"({"mcpServers":{}})",
    };
    struct Case {
        std::string_view help;
        std::vector<std::string> extra;
    };
    const Case cases[] = {
        {safeHelp, {}},
        {"--tools --restricted --no-session-persistence", {"--no-session-persistence"}},
        {"--tools --restricted --safe-mode --permission-prompts <mode>", {"--safe-mode", "--permission-prompts", "none"}},
        {"--permission-prompts --no-session-persistence --safe-mode",
         {"--no-session-persistence", "--safe-mode", "--permission-prompts", "none"}},
    };
    for (const auto& c : cases) {
        auto expected = fixed;
        expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(ClaudeCharacterClient::arguments(c.help, 8), expected) << c.help;
    }
    EXPECT_EQ(ClaudeCharacterClient::arguments(safeHelp, 12)[16], "12");
}

TEST(ClaudeCharacterClient, ChildEnvironmentIsTheAllowListAndTheTokenOnly) {
    ClaudeCharacterClient client;
    client.environment = {
        {"HOME", "/home/u"},          {"LANG", "ko_KR.UTF-8"},         {"ANTHROPIC_API_KEY", "k"},
        {"ANTHROPIC_FOO", "x"},       {"CLAUDE_CODE_DEBUG", "1"},      {"CLAUDE_CODE_OAUTH_TOKEN", "old"},
        {"CLAUDECODE", "1"},          {"CLAUDE_PID", "7"},             {"CLAUDE_EFFORT", "high"},
        {"NODE_OPTIONS", "--inspect"}, {"CLAUDE_CONFIG_DIR", "/home/u/.claude"},
        {"TESSEL_BRIDGE_TOKEN", "t"}, {"GITHUB_TOKEN", "g"},           {"DISPLAY", ":0"},
    };
    EXPECT_EQ(client.childEnvironment("/opt/claude/bin/claude"),
              (ClaudeCharacterClient::Environment{
                  {"HOME", "/home/u"},
                  {"LANG", "ko_KR.UTF-8"},
                  {"CLAUDE_CONFIG_DIR", "/home/u/.claude"},
                  {"PATH", "/opt/claude/bin:/opt/claude/bin:/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin"},
              }));

    client.token = "sk-ant-oat-test";
    EXPECT_EQ(client.childEnvironment("/opt/claude/bin/claude").at("CLAUDE_CODE_OAUTH_TOKEN"), "sk-ant-oat-test");
}

TEST(ClaudeCharacterClient, ChildPathLeadsWithTheProgramsFolderAndItsResolvedFolder) {
    FakePrograms folder;
    fs::create_directories(folder.folder() / "real");
    const auto program = folder.script("real/claude", "exit 0\n");
    fs::create_symlink(program, folder.folder() / "claude");
    ClaudeCharacterClient client;
    client.environment = {{"PATH", "/usr/bin:/bin"}};
    EXPECT_EQ(client.childEnvironment((folder.folder() / "claude").string()).at("PATH"),
              folder.folder().string() + ":" + fs::canonical(folder.folder() / "real").string() +
                  ":/usr/local/bin:/usr/bin:/bin");
}

TEST(ClaudeCharacterClient, ClaudePathTakesOnlyTheChosenProgramWhenOneIsChosen) {
    FakePrograms folder;
    const auto program = folder.script("claude", "exit 0\n");
    writeFile(folder.folder() / "plain", "not a program");
    fs::create_directories(folder.folder() / "folder");
    fs::create_directories(folder.folder() / ".local/bin");
    folder.script(".local/bin/claude", "exit 0\n");
    ClaudeCharacterClient client;
    client.environment = {{"HOME", folder.folder().string()}};
    struct Case {
        fs::path chosen;
        std::optional<std::string> found;
    };
    const Case cases[] = {
        {program, program.string()},
        {folder.folder() / "plain", std::nullopt},
        {folder.folder() / "folder", std::nullopt},
        {folder.folder() / "missing", std::nullopt},
    };
    for (const auto& c : cases) {
        client.claude = c.chosen.string();
        EXPECT_EQ(client.claudePath(), c.found) << c.chosen;
    }
    client.claude.reset();
    EXPECT_EQ(client.claudePath(), (folder.folder() / ".local/bin/claude").string());
}

TEST(ClaudeCharacterClient, CurrentTakesTheTwoClaudeSwitchesFromTheSettings) {
    auto store = std::make_shared<platform::MemorySettingsStore>();
    kettlemoor::CustomCharacterStore customs;
    kettlemoor::AppSettings settings(store, customs, std::nullopt);
    settings.claudeUseCLILogin.set(true);
    settings.claudeRefine.set(false);
    const auto client = ClaudeCharacterClient::current(settings);
    EXPECT_EQ(client.claude, std::nullopt);
    EXPECT_EQ(client.token, std::nullopt);
    EXPECT_TRUE(client.keychain);
    EXPECT_TRUE(client.useCLILogin);
    EXPECT_FALSE(client.refine);
    EXPECT_EQ(client.versionTimeout, 15);
    EXPECT_EQ(client.timeout, 600);
    EXPECT_EQ(client.maxTurns, 8);
    ASSERT_NE(std::getenv("PATH"), nullptr);
    EXPECT_EQ(client.environment.at("PATH"), std::getenv("PATH"));
}

TEST(ClaudeCharacterClient, DrawPromptNamesThePicturesAndShowsTheTanCatsFirstWalkFrame) {
    const std::string text = ClaudeCharacterClient::drawPrompt({"photo-rest.jpg", "photo-busy.jpg"});
    const auto lines = split(text);
    ASSERT_EQ(lines.size(), 46u);
    EXPECT_EQ(lines[0], "You are drawing a tiny pixel-art character for a desktop tray app. Work only in the current folder.");
    EXPECT_EQ(lines[3], "   outline, flat colours and chibi proportions. Its characters are NOT the subject.");
    EXPECT_EQ(lines[4], "2. Read photo-rest.jpg, photo-busy.jpg: the subject. Keep its species, colours, markings, hair and clothes.");
    EXPECT_EQ(lines[7], "frames.json is one JSON object:");
    EXPECT_EQ(lines[11], "  Include a dark outline colour.");
    EXPECT_EQ(lines[22], "The format, shown with the app's own tan cat (walk, first frame; rows top to bottom):");
    const auto walk = tanCat().poses.at("walk").front();
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 23, lines.begin() + 43), walk);
    EXPECT_EQ(lines[43], "");
    EXPECT_EQ(text.substr(text.size() - 33), "\nReply with the single word: done");
}

TEST(ClaudeCharacterClient, RefinePromptRepeatsTheContractAndNamesTheSheet) {
    const std::string text = ClaudeCharacterClient::refinePrompt({"photo-normal.jpg"});
    const auto lines = split(text);
    ASSERT_EQ(lines.size(), 26u);
    EXPECT_EQ(lines[2], "1. Read photo-normal.jpg (the subject), style-ref.png (the style guide, not the subject),");
    EXPECT_EQ(lines[4], "   lying, slowWalk, walk, fastWalk, run, sprint, exhausted; columns are the frames).");
    const auto drawn = split(ClaudeCharacterClient::drawPrompt({"photo-normal.jpg"}));
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 9, lines.begin() + 23),
              std::vector<std::string>(drawn.begin() + 7, drawn.begin() + 21));
    EXPECT_EQ(lines[24], "Count every row: 20 rows of 34 characters. Use only the Read and Write tools, write only frames.json, nothing else.");
    EXPECT_EQ(lines[25], "Reply with the list, then the word: done");
    EXPECT_NE(text.back(), '\n');
}

TEST(ClaudeCharacterClient, FailureReadsWhatClaudeCodePrinted) {
    const std::string usage = "Claude 사용 한도에 도달했어요. 한도가 풀린 뒤 다시 시도해 주세요.";
    const std::string tokenText =
        "저장한 개인 토큰이 맞지 않거나 만료됐어요. 터미널에서 claude setup-token 으로 새 토큰을 만들어 설정 > Claude 연결에 넣어 주세요.";
    const std::string notLoggedIn =
        "이 컴퓨터의 Claude Code에 로그인되어 있지 않아요. 터미널에서 claude 를 열어 /login 하거나, 설정 > Claude 연결에 개인 토큰을 넣어 주세요.";
    const std::string expired = "이 컴퓨터의 Claude Code 로그인이 만료됐어요. 터미널에서 claude 를 열어 /login 해 주세요.";
    const std::string noModel = "이 계정에서는 claude-sonnet-5 모델을 쓸 수 없어요.";
    struct Case {
        std::string_view output;
        bool token;
        std::optional<std::string> message;
    };
    const Case cases[] = {
        {"API Error: 429 {\"type\":\"rate_limit_error\"}", false, usage},
        {"You've hit your limit", true, usage},
        {"Usage limit reached. API Error: 401 Unauthorized", true, usage},
        {"Not logged in · Please run /login", false, notLoggedIn},
        {"Not logged in · Please run /login", true, tokenText},
        {"Invalid API key · Please run /login", false, notLoggedIn},
        {"API Error: 401 {\"type\":\"authentication_error\"}", false, expired},
        {"OAuth token has expired", true, tokenText},
        {"API Error: 404 model: claude-sonnet-5 not_found_error", false, noModel},
        {"The model claude-sonnet-5 isn't available for your plan", true, noModel},
        {"file not found", false, std::nullopt},
        {"claude-sonnet-5 wrote frames.json", false, std::nullopt},
        {"", false, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto found = ClaudeCharacterClient::failure(c.output, c.token);
        EXPECT_EQ(found ? std::optional<std::string>(found->what()) : std::nullopt, c.message)
            << c.output << (c.token ? " (token)" : "");
    }
}

TEST_F(ClaudeResetTime, ReadsTheMomentALimitEnds) {
    struct Case {
        std::string_view output;
        std::optional<std::string> korean;
        std::optional<std::string> english;
    };
    const Case cases[] = {
        {"Claude AI usage limit reached|1767264000", "1월 1일 오전 10:40", "Jan 1, 10:40\u202FAM"},
        {"5-hour limit reached · resets 3pm (Asia/Seoul)", "오후 3:00", "3:00\u202FPM"},
        {"Your limit resets at 4:30am.", "오전 4:30", "4:30\u202FAM"},
        {"resets 9 pm · /upgrade", "오후 9:00", "9:00\u202FPM"},
        {"Limit resets Jan 5, 3pm", "1월 5일 오후 3:00", "Jan 5, 3:00\u202FPM"},
        {"resets Jan 5 at 3:30pm", "1월 5일 오후 3:30", "Jan 5, 3:30\u202FPM"},
        {"RESETS tomorrow morning\nbye", "tomorrow morning", "tomorrow morning"},
        {"resets (soon)", std::nullopt, std::nullopt},
        {"limit reached|123 and nothing else", std::nullopt, std::nullopt},
        {"no limit here", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClaudeCharacterClient::resetTime(c.output), english() ? c.english : c.korean) << c.output;
    }
}

TEST_F(ClaudeResetTime, UsageLimitMessageShowsTheMoment) {
    const auto failure = ClaudeCharacterClient::failure("Claude AI usage limit reached|1767264000", false);
    ASSERT_TRUE(failure);
    EXPECT_EQ(std::string(failure->what()),
              english() ? "Claude 사용 한도에 도달했어요. Jan 1, 10:40\u202FAM 이후에 다시 시도해 주세요."
                        : "Claude 사용 한도에 도달했어요. 1월 1일 오전 10:40 이후에 다시 시도해 주세요.");
}

TEST(ClaudeCharacterClient, ExampleIsTwentyRowsOfThirtyFourCharacters) {
    const auto rows = split(ClaudeCharacterClient::example());
    ASSERT_EQ(rows.size(), 20u);
    for (const auto& row : rows) EXPECT_EQ(row.size(), 34u) << row;
}

TEST(ClaudeCharacterClientDraw, RefusesBeforeRunningAnything) {
    FakeClaude fake("cp \"$log/frames.json\" frames.json");
    struct Case {
        std::string name;
        std::function<void(ClaudeCharacterClient&)> change;
        ClaudeCharacterClient::Photos photos;
        std::string message;
    };
    const Case cases[] = {
        {"no pictures", [](auto&) {}, {}, "그림을 한 장 이상 넣어 주세요."},
        {"no program", [&](auto& c) { c.claude = (fake.path() / "missing").string(); }, restAndNormal,
         "이 컴퓨터에 Claude Code가 없어요. Claude Code를 설치하면 쓸 수 있어요."},
        {"no token and no own login", [](auto& c) { c.useCLILogin = false; }, restAndNormal,
         "설정 > Claude 연결에서 개인 토큰을 넣거나 이 컴퓨터의 Claude Code 로그인 사용을 켜 주세요."},
        {"no style guide", [](auto& c) { c.styleReference.reset(); }, restAndNormal,
         "스타일 기준 그림을 찾지 못했어요. 앱을 다시 설치해 주세요."},
        {"style guide gone", [&](auto& c) { c.styleReference = fake.path() / "gone.png"; }, restAndNormal,
         "스타일 기준 그림을 찾지 못했어요. 앱을 다시 설치해 주세요."},
        {"picture without pixels", [](auto&) {}, {{CustomSlot::normal, tessel::RGBAImage{}}},
         "사진을 준비하지 못했어요. 다른 사진으로 해 보세요."},
    };
    for (const auto& c : cases) {
        auto client = fake.client();
        c.change(client);
        EXPECT_EQ(failureOf([&] { client.draw(c.photos, {}); }), c.message) << c.name;
    }
    EXPECT_FALSE(fake.helped());
    EXPECT_EQ(fake.runs(), 0);
}

TEST(ClaudeCharacterClientDraw, EmptyKeyringWithoutOwnLoginFailsBeforeAnyChildRuns) {
    FakeClaude fake("cp \"$log/frames.json\" frames.json");
    const auto previous = kettlemoor::ClaudeToken::setKeyring([](auto, auto) { return std::nullopt; });
    auto client = fake.client();
    client.keychain = true;
    client.useCLILogin = false;
    EXPECT_EQ(failureOf([&] { client.draw(restAndNormal, {}); }),
              "설정 > Claude 연결에서 개인 토큰을 넣거나 이 컴퓨터의 Claude Code 로그인 사용을 켜 주세요.");
    kettlemoor::ClaudeToken::setKeyring(previous);
    EXPECT_FALSE(fake.helped());
}

TEST(ClaudeCharacterClientDraw, DrawsInAPrivateWorkFolderThatIsRemovedAfterwards) {
    FakeClaude fake("cp \"$log/frames.json\" frames.json\necho '{\"result\":\"done\"}'");
    std::vector<std::pair<int, int>> steps;
    const auto art = fake.client().draw(restAndNormal, [&](int step, int count) { steps.emplace_back(step, count); });

    EXPECT_EQ(art, tanCat());
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(fake.runs(), 1);
    EXPECT_EQ(fake.recorded("files", 1), "photo-normal.jpg\nphoto-rest.jpg\nstyle-ref.png\n");
    EXPECT_EQ(fake.recorded("mode", 1), "700\n");
    EXPECT_EQ(fake.recorded("input", 1), ClaudeCharacterClient::drawPrompt({"photo-rest.jpg", "photo-normal.jpg"}));
    std::string arguments;
    for (const auto& argument : ClaudeCharacterClient::arguments(safeHelp, 8)) arguments += argument + "\n";
    EXPECT_EQ(fake.recorded("args", 1), arguments);
    const fs::path work = split(fake.recorded("cwd", 1)).at(0);
    EXPECT_TRUE(work.filename().string().starts_with("marlo-claude-")) << work;
    EXPECT_FALSE(fs::exists(work));
}

TEST(ClaudeCharacterClientDraw, KeyringTokenReachesClaudeCodeOnlyThroughItsEnvironment) {
    FakeClaude fake("echo 'Invalid API key · Please run /login'");
    const auto previous = kettlemoor::ClaudeToken::setKeyring([](std::string_view service, std::string_view account) {
        return service == kettlemoor::ClaudeToken::service && account == "setup-token" ? std::optional<std::string>("sk-ant-oat-k")
                                                                                       : std::nullopt;
    });
    auto client = fake.client();
    client.keychain = true;
    client.environment["ANTHROPIC_FOO"] = "leak";
    client.environment["CLAUDE_CODE_DEBUG"] = "1";
    const auto message = failureOf([&] { client.draw(restAndNormal, {}); });
    kettlemoor::ClaudeToken::setKeyring(previous);

    EXPECT_EQ(message,
              "저장한 개인 토큰이 맞지 않거나 만료됐어요. 터미널에서 claude setup-token 으로 새 토큰을 만들어 설정 > Claude 연결에 넣어 주세요.");
    const auto environment = fake.recorded("env", 1);
    EXPECT_TRUE(hasLine(environment, "CLAUDE_CODE_OAUTH_TOKEN=sk-ant-oat-k"));
    EXPECT_FALSE(hasLineStarting(environment, "ANTHROPIC_FOO="));
    EXPECT_FALSE(hasLineStarting(environment, "CLAUDE_CODE_DEBUG="));
    EXPECT_EQ(fake.recorded("args", 1).find("sk-ant-oat-k"), std::string::npos);
}

TEST(ClaudeCharacterClientDraw, RefinementImprovesTheFirstDrawingOnItsOwnSheet) {
    FakeClaude fake("if [ $n = 1 ]; then cp \"$log/frames.json\" frames.json; else cp \"$log/better.json\" frames.json; fi");
    auto client = fake.client();
    client.refine = true;
    std::vector<std::pair<int, int>> steps;
    const auto art = client.draw({{CustomSlot::busy, photo()}}, [&](int step, int count) { steps.emplace_back(step, count); });

    EXPECT_EQ(art, recoloured());
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
    EXPECT_EQ(fake.recorded("files", 2), "frames.json\nphoto-busy.jpg\nsheet.png\nstyle-ref.png\n");
    EXPECT_EQ(fake.recorded("input", 2), ClaudeCharacterClient::refinePrompt({"photo-busy.jpg"}));
}

TEST(ClaudeCharacterClientDraw, FailedRefinementKeepsTheFirstDrawing) {
    struct Case {
        std::string name;
        std::string second;
        bool outlasted;  // the second run outlasts its time limit
    };
    const Case cases[] = {
        {"time-out", "sleep 60", true},
        {"broken file", "echo '{\"palette\": {' > frames.json", false},
        {"file removed", "rm frames.json; echo 'Not logged in'", false},
    };
    for (const auto& c : cases) {
        FakeClaude fake("if [ $n = 1 ]; then cp \"$log/frames.json\" frames.json; else " + c.second + "; fi");
        if (c.outlasted) fake.passTheLimitOnceStarted(2);
        auto client = fake.client();
        client.refine = true;
        EXPECT_EQ(client.draw(restAndNormal, {}), tanCat()) << c.name;
        EXPECT_EQ(fake.runs(), 2) << c.name;
    }
}

TEST(ClaudeCharacterClientDraw, ExplainsAFirstDrawingThatGaveNoFrames) {
    const std::string big = "head -c 300000 /dev/zero | tr '\\0' ' ' > frames.json";
    struct Case {
        std::string name;
        std::string draw;
        std::string message;
    };
    const Case cases[] = {
        {"nothing written", "echo '{\"result\":\"I could not\"}'", ClaudeCharacterClient::noFrames()},
        {"too large", big, ClaudeCharacterClient::noFrames()},
        {"too large, usage limit printed", big + "\necho 'Claude usage limit reached'",
         "Claude 사용 한도에 도달했어요. 한도가 풀린 뒤 다시 시도해 주세요."},
        {"a link to another file", "ln -s \"$log/frames.json\" frames.json", ClaudeCharacterClient::noFrames()},
        {"broken, login printed", "echo '{\"palette\": {' > frames.json; echo 'Not logged in · Please run /login'",
         "이 컴퓨터의 Claude Code에 로그인되어 있지 않아요. 터미널에서 claude 를 열어 /login 하거나, 설정 > Claude 연결에 개인 토큰을 넣어 주세요."},
        {"slow", "sleep 30", ClaudeCharacterClient::tooSlow()},
    };
    for (const auto& c : cases) {
        FakeClaude fake(c.draw);
        if (c.message == ClaudeCharacterClient::tooSlow()) fake.passTheLimitOnceStarted(1);
        EXPECT_EQ(failureOf([&] { fake.client().draw(restAndNormal, {}); }), c.message) << c.name;
    }

    FakeClaude broken("echo '{\"palette\": {\"k\": \"#000000\"}, \"poses\": {}}' > frames.json");
    const auto message = failureOf([&] { broken.client().draw(restAndNormal, {}); });
    EXPECT_NE(message, "(no failure)");
    EXPECT_NE(message, ClaudeCharacterClient::noFrames());
}

TEST(ClaudeCharacterClientDraw, ChecksTheHelpOfClaudeCodeBeforeDrawing) {
    struct Case {
        std::string name;
        std::string help;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"no --tools", "Usage: claude\n  --restricted\n", 0, ClaudeCharacterClient::noSafeMode()},
        {"no --restricted", "Usage: claude\n  --tools\n", 0, ClaudeCharacterClient::noSafeMode()},
        {"help fails", std::string(safeHelp), 1, "Claude Code를 실행하지 못했어요. 다시 확인해 주세요."},
    };
    for (const auto& c : cases) {
        FakeClaude fake("cp \"$log/frames.json\" frames.json", c.help, c.status);
        EXPECT_EQ(failureOf([&] { fake.client().draw(restAndNormal, {}); }), c.message) << c.name;
        EXPECT_TRUE(fake.helped()) << c.name;
        EXPECT_EQ(fake.runs(), 0) << c.name;
    }
}

TEST(ClaudeCharacterClientDraw, CancellingEndsWithTheCancellationRatherThanAFailure) {
    struct Case {
        std::string name;
        int runs;  // started before the cancellation
    };
    const Case cases[] = {{"before the help probe", 0}, {"while drawing", 1}};
    for (const auto& c : cases) {
        FakeClaude fake("sleep 30");
        std::stop_source stop;
        std::jthread canceller([&](const std::stop_token& ended) {
            while (c.runs > 0 && !fake.started(c.runs) && !ended.stop_requested()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            stop.request_stop();
        });
        if (c.runs == 0) canceller.join();
        EXPECT_THROW(fake.client().draw(restAndNormal, {}, stop.get_token()), kettlemoor::AICharacterClient::Cancelled)
            << c.name;
        EXPECT_EQ(fake.runs(), c.runs) << c.name;
    }
}
