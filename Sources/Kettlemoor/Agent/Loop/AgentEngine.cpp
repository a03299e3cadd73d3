/*
 * Gets one JSON object out of the AI program installed on the user's machine, by running it as a
 * child process and reading what it leaves behind. A call finds the program, prepares its
 * environment and a work folder, builds the arguments its provider needs, runs it through the
 * replaceable runner and digs the object out of its output. Claude's help text and Codex's sign-in
 * state must be checked before the real question is sent, and both results are kept for the whole
 * process by program path. A missing program, a timeout or an answer without an object ends in a
 * ChatError.
 */
#include "Kettlemoor/Agent/Loop/AgentEngine.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>

#include "Kettlemoor/AIDraw/AICharacter.hpp"
#include "Kettlemoor/AIDraw/AIProgram.hpp"
#include "Kettlemoor/AIDraw/ChildEnvironment.hpp"
#include "Kettlemoor/AIDraw/ClaudeCharacterClient.hpp"
#include "Kettlemoor/Agent/Loop/AgentPlanner.hpp"
#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

// POSIX leaves the declaration of this variable to the program; processEnvironment walks it up to
// its null end.
extern char** environ;

namespace kettlemoor {

namespace fs = std::filesystem;
using nlohmann::json;

// The name is used both to look the program up and to tell the user which one was not found, so
// for chatgpt the message says codex.
std::string_view programName(BYOProvider provider) {
    switch (provider) {
        case BYOProvider::claude: return "claude";
        case BYOProvider::chatgpt: return "codex";
        case BYOProvider::gemini: return "gemini";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

namespace {

// Shared by every engine of the process; the lock is never held while a child runs.
struct Shared {
    // Guards both collections below; take it for each look and each store.
    std::mutex lock;
    // Help text by program path, stored only after it has passed the checks in cachedHelp.
    std::map<std::string, std::string> help;
    // Paths whose sign-in check came back ready; a failed check leaves no entry, so the next
    // question asks again.
    std::set<std::string> signedIn;
};
// A function-local static is built on first use, and the language makes that safe when several
// threads arrive together.
Shared& shared() {
    static Shared instance;
    return instance;
}

constexpr std::string_view noSafety = "이 Claude Code 버전은 안전 모드를 지원하지 않아요. 업데이트해 주세요.";

ChatError tooSlow(BYOProvider provider) {
    return ChatError::server(tessel::L("%@가 너무 오래 걸려요.", std::string(displayName(provider))));
}

ChatError noProposal(BYOProvider provider) {
    return ChatError::server(tessel::L("%@가 제안을 만들지 못했어요.", std::string(displayName(provider))));
}

// Handles an object wrapped in text: for {"result": "{\"a\":1}"} and the key result, the inner
// string goes to extractJSON. A missing key or a value that isn't a string gives nullopt.
std::optional<json> objectText(const json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return AgentPlanner::extractJSON(found->get_ref<const std::string&>());
}

}  // namespace

AgentCLIEngine::AgentCLIEngine(BYOProvider provider, Environment environment, Runner runner)
    : provider_(provider), environment_(std::move(environment)), runner_(std::move(runner)) {}

// Splits each entry at its first equals sign, so A=b=c becomes A with the value b=c. Entries
// without one are skipped, and emplace keeps the first of two entries with the same name.
AgentCLIEngine::Environment AgentCLIEngine::processEnvironment() {
    Environment environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view text(*entry);
        const auto equals = text.find('=');
        if (equals != std::string_view::npos) environment.emplace(text.substr(0, equals), text.substr(equals + 1));
    }
    return environment;
}

// Every child this class starts goes through a Runner, so passing another one to the constructor
// replaces the real processes.
AgentCLIEngine::Runner AgentCLIEngine::defaultRunner() {
    return [](const std::vector<std::string>& args, const Environment& env, const std::optional<fs::path>& cwd,
              const std::optional<std::string>& input, double timeout) {
        return ChatGPTCharacterClient::run(args, env, cwd, input, timeout);
    };
}

std::optional<std::string> AgentCLIEngine::programPath(BYOProvider provider, const Environment& environment) {
    return AIProgram::find(programName(provider), std::nullopt, environment);
}

// Options in the opening list are passed regardless of the help text; cachedHelp has already
// insisted on --tools and --restricted. The rest are added only when the help mentions them, since
// a program may refuse to start on an option it doesn't know. The program's path is left out, and
// structured puts it in front.
std::vector<std::string> AgentCLIEngine::claudeArguments(std::string_view help, const std::string& system) {
    std::vector<std::string> args = {"-p", "--output-format", "json", "--tools", "", "--restricted",
                                     "--strict-mcp-config", "--mcp-config", R"({"mcpServers":{}})",
                                     "--system-prompt", system};
    const auto mentions = [&](std::string_view flag) { return help.find(flag) != std::string_view::npos; };
    for (const char* flag : {"--no-session-persistence", "--safe-mode"})
        if (mentions(flag)) args.emplace_back(flag);
    if (mentions("--permission-prompts")) args.insert(args.end(), {"--permission-prompts", "none"});
    if (mentions("--effort")) args.insert(args.end(), {"--effort", "low"});
    return args;
}

// The final dash makes Codex read its prompt from standard input, which is where structured sends
// it. The file after -o receives the closing message, so the answer needn't be picked out of the
// progress output.
std::vector<std::string> AgentCLIEngine::codexArguments(const fs::path& workdir, const fs::path& lastMessage) {
    return {"exec", "--ignore-user-config", "--skip-git-repo-check", "--ephemeral", "--color", "never",
            "--sandbox", "read-only", "-c", R"(approval_policy="never")", "-c", R"(model_reasoning_effort="low")",
            "-C", workdir.string(), "-o", lastMessage.string(), "-"};
}

std::optional<json> AgentCLIEngine::lastJSON(std::string_view output) {
    std::vector<std::string_view> lines;
    // The piece after the last newline is kept even when empty, so there is at least one line.
    for (std::size_t start = 0;;) {
        const auto end = output.find('\n', start);
        lines.push_back(output.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // Each line that begins with a brace is tried together with everything below it, so an object
    // printed over several lines is found too. For the lines log, {"a":1} and an empty one, the
    // second is the first candidate and trimming removes the trailing newline. Indented inner
    // braces are no candidates, as the brace must be the line's first character.
    for (std::size_t i = lines.size(); i-- > 0;) {
        if (!lines[i].starts_with('{')) continue;
        std::string joined(lines[i]);
        for (std::size_t j = i + 1; j < lines.size(); ++j) joined += "\n" + std::string(lines[j]);
        const json value = tessel::jsondepth::parse(tessel::text::trimmed(joined)).value;
        if (value.is_object()) return value;
    }
    return std::nullopt;
}

// Claude and Codex take their environment from the character clients, so both features start those
// programs alike; Gemini has its own branch after the switch.
AgentCLIEngine::Environment AgentCLIEngine::childEnvironment(const std::string& path) const {
    switch (provider_) {
        case BYOProvider::claude: {
            ClaudeCharacterClient client;
            client.environment = environment_;
            return client.childEnvironment(path);
        }
        case BYOProvider::chatgpt: {
            ChatGPTCharacterClient client;
            client.environment = environment_;
            return client.childEnvironment(path);
        }
        case BYOProvider::gemini: break;
    }
    return ChildEnvironment::forProgram(environment_, ChildEnvironment::gemini, path);
}

// The lock is released while the help runs, so two threads may both run it for a new path; the
// later one simply stores its text over the first. Every failure throws before the store, so an
// updated program is examined afresh on the next call.
std::string AgentCLIEngine::cachedHelp(const std::string& path, const std::function<RunResult()>& runHelp) {
    {
        const std::scoped_lock guard(shared().lock);
        if (const auto cached = shared().help.find(path); cached != shared().help.end()) return cached->second;
    }
    const RunResult run = runHelp();
    if (run.status != 0 || run.timedOut) throw ChatError::unavailable(tessel::L("Claude Code를 실행하지 못했어요. 다시 확인해 주세요."));
    if (run.out.find("--restricted") == std::string::npos || run.out.find("--tools") == std::string::npos)
        throw ChatError::unavailable(tessel::L(noSafety));
    const std::scoped_lock guard(shared().lock);
    shared().help[path] = run.out;
    return run.out;
}

void AgentCLIEngine::checkCodexLogin(const std::string& path, const Environment& env, const fs::path& workdir) const {
    {
        const std::scoped_lock guard(shared().lock);
        if (shared().signedIn.contains(path)) return;
    }
    // A timeout counts as an unknown state and so as not ready; the question is then never sent.
    const RunResult run = runner_({path, "login", "status"}, env, workdir, std::nullopt, 60);
    const auto status = run.timedOut ? ChatGPTCharacterClient::Status::unknown()
                                     : ChatGPTCharacterClient::parseLogin(run.out, path);
    if (status.kind() != ChatGPTCharacterClient::Status::Kind::ready)
        throw ChatError::unavailable(status.note().value_or(tessel::L("이 컴퓨터의 AI 프로그램이 준비되지 않았어요.")));
    const std::scoped_lock guard(shared().lock);
    shared().signedIn.insert(path);
}

json AgentCLIEngine::structured(const std::string& system, const std::string& prompt, const json& schema, bool reviewer) {
    const auto path = programPath(provider_, environment_);
    if (!path)
        throw ChatError::unavailable(tessel::L("이 컴퓨터에서 %@ 프로그램을 찾지 못했어요.", std::string(programName(provider_))));
    const Environment env = childEnvironment(*path);
    // Failure to create the folder is reported as a missing proposal, so the system error doesn't
    // reach the caller. The pointer lives until structured returns, which covers every child run
    // and the reading of the last message.
    const auto folder = [&] {
        try {
            return std::make_unique<WorkFolder>("marlo-agent-");
        } catch (const std::system_error&) {
            throw noProposal(provider_);
        }
    }();
    // Applies to each run separately: a first Claude question may spend it once on the help and
    // once on the answer.
    const double limit = 60;  // the larger of 60 s and the client's 20 s (review) or 25 s
    // Invalid UTF-8 is replaced; the default handler would throw instead.
    const std::string schemaText = schema.dump(-1, ' ', false, json::error_handler_t::replace);
    const std::string suffix = "\n\n[JSON 형식] 아래 스키마의 JSON 객체 하나로만 답해.\n" + schemaText;
    // Codex and Gemini get the system text inside the prompt, because their argument lists have no
    // place for it as Claude's has.
    const std::string rules = "[답하는 규칙]\n" + system + "\n\n" + prompt + suffix;

    switch (provider_) {
        case BYOProvider::claude: {
            const std::string text = cachedHelp(*path, [&] {
                return runner_({*path, "--help"}, env, folder->path(), std::nullopt, limit);
            });
            auto args = claudeArguments(text, system);
            // The schema travels one way only: as an option when the program knows it, otherwise
            // as the suffix of the prompt.
            const bool schemaFlag = text.find("--json-schema") != std::string::npos;
            if (schemaFlag) args.insert(args.end(), {"--json-schema", schemaText});
            if (reviewer && text.find("--model") != std::string::npos) args.insert(args.end(), {"--model", "haiku"});
            args.insert(args.begin(), *path);
            const RunResult run = runner_(args, env, folder->path(), schemaFlag ? prompt : prompt + suffix, limit);
            if (run.timedOut) throw tooSlow(provider_);
            if (const auto answer = lastJSON(run.out)) {
                const auto isError = answer->find("is_error");
                // Only a boolean true counts as an error; a missing or differently typed is_error
                // lets the answer through.
                if (!(isError != answer->end() && isError->is_boolean() && isError->get<bool>())) {
                    const auto output = answer->find("structured_output");
                    // The ready-made object wins; the result text is searched only without one.
                    if (output != answer->end() && output->is_object()) return *output;
                    if (const auto object = objectText(*answer, "result")) return *object;
                }
            }
            // Asked only after no usable object was found, so a recognised failure text can't
            // displace a good answer.
            if (const auto failure = ClaudeCharacterClient::failure(run.out, false)) throw ChatError::server(failure->what());
            throw noProposal(provider_);
        }
        case BYOProvider::chatgpt: {
            checkCodexLogin(*path, env, folder->path());
            const fs::path lastMessage = folder->path() / "last-message.txt";
            auto args = codexArguments(folder->path(), lastMessage);
            args.insert(args.begin(), *path);
            const RunResult run = runner_(args, env, folder->path(), rules, limit);
            if (run.timedOut) throw tooSlow(provider_);
            std::error_code error;
            // With the error code, a file that was never written gives false and no exception, and
            // control moves on to the failure check.
            if (fs::is_regular_file(lastMessage, error)) {
                std::ifstream file(lastMessage, std::ios::binary);
                const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
                if (const auto object = AgentPlanner::extractJSON(text)) return *object;
            }
            if (const auto failure = ChatGPTCharacterClient::failure(run.out)) throw ChatError::server(failure->what());
            throw noProposal(provider_);
        }
        case BYOProvider::gemini: {
            // The -p text is just a short request to answer; the rules, question and schema arrive
            // on standard input.
            const std::vector<std::string> args = {*path, "-p", "위 [사용자 질문]에 답해.", "--output-format", "json",
                                                   "--approval-mode", "default", "-e", "none",
                                                   "--allowed-mcp-server-names", "none"};
            const RunResult run = runner_(args, env, folder->path(), rules, limit);
            if (run.timedOut) throw tooSlow(provider_);
            if (const auto answer = lastJSON(run.out))
                if (const auto object = objectText(*answer, "response")) return *object;
            throw noProposal(provider_);
        }
    }
    // Every case above returns or throws, so only a value outside the enumerators gets here.
    throw noProposal(provider_);
}

}  // namespace kettlemoor
