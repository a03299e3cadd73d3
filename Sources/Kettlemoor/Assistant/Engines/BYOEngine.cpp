/*
 * Answers a chat question through the user's own AI, either over the provider's HTTP API or by
 * running its command-line program. The public answer composes the persona's instructions and the
 * prompt, hands them to reply, and turns to the fallback engine when a ChatError comes back. reply
 * picks the route by method_ and turns a standard exception into a general ChatError, so callers
 * get failures as values. Program lookup and environment come from the drawing clients for Claude
 * and ChatGPT, while Gemini is looked up directly.
 */
#include "Kettlemoor/Assistant/Engines/BYOEngine.hpp"

#include <filesystem>
#include <vector>

#include "Kettlemoor/AIDraw/AICharacter.hpp"
#include "Kettlemoor/AIDraw/AIProgram.hpp"
#include "Kettlemoor/AIDraw/ChatGPTCharacterClient.hpp"
#include "Kettlemoor/AIDraw/ClaudeCharacterClient.hpp"
#include "Kettlemoor/Assistant/Engines/AIKeychain.hpp"
#include "Kettlemoor/Assistant/Prompt/AssistantPrompt.hpp"
#include "Kettlemoor/Assistant/Prompt/ChatRequest.hpp"
#include "Platform/Files.hpp"
#include "Platform/SecretStore.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {

namespace fs = std::filesystem;

namespace {

// The limit in bytes passed when the answer file is read: 1 << 20 is 1,048,576.
constexpr std::size_t longestAnswerFile = 1 << 20;

// Built anew at each call from the engine's public fields, so a program or environment assigned
// after construction counts from the next question on.
ClaudeCharacterClient claudeClient(const std::optional<std::string>& program, const BYOEngine::Environment& environment) {
    ClaudeCharacterClient client;
    client.claude = program;
    client.environment = environment;
    client.keychain = false;
    return client;
}

ChatGPTCharacterClient codexClient(const std::optional<std::string>& program, const BYOEngine::Environment& environment) {
    auto client = ChatGPTCharacterClient::standard(program);
    client.environment = environment;
    return client;
}

}  // namespace

// The key is loaded at each API question, not here, and the lambda holds its own copy of provider.
// The fallback is not owned: it must outlive this engine, or be null for none.
BYOEngine::BYOEngine(BYOProvider provider, BYOSettings::Method method, std::string model, ChatEngine* fallback)
    : environment(ChatGPTCharacterClient::standard().environment),
      key([provider] { return AIKeychain::load(platform::SecretStore::desktop(), provider); }),
      provider_(provider),
      method_(method),
      model_(std::move(model)),
      fallback_(fallback) {}

std::optional<std::string> BYOEngine::programPath() const {
    switch (provider_) {
    case BYOProvider::claude: return claudeClient(program, environment).claudePath();
    case BYOProvider::chatgpt: return codexClient(program, environment).codexPath();
    case BYOProvider::gemini: break;
    }
    return AIProgram::find("gemini", program, environment);
}

ChatReply BYOEngine::answer(const ChatRequest& request) {
    ChatReply answered = reply(AssistantPrompt::instructions(request.persona, request.strong, request.language),
                               AssistantPrompt::compose(request));
    // The first error is dropped and the fallback gets the original request, composing its own
    // prompt; whatever it returns, even an error, is final.
    if (fallback_ && std::holds_alternative<ChatError>(answered)) return fallback_->answer(request);
    return answered;
}

ChatReply BYOEngine::reply(const std::string& instructions, const std::string& prompt) const {
    try {
        if (method_ == BYOSettings::Method::api) return askAPI(instructions, prompt);
        return askProgram(instructions, prompt);
    } catch (const std::exception&) {
        // The private folder could not be made or read: no answer, as for any other failure.
        return ChatError{};
    }
}

ChatReply BYOEngine::askProgram(const std::string& instructions, const std::string& prompt) const {
    const std::string name(displayName(provider_));
    // Checked before the program is searched for, so the result is the general error and not a
    // missing-program message.
    if (withoutTools && provider_ != BYOProvider::claude) return ChatError{};
    const auto path = programPath();
    if (!path) return ChatError::unavailable(tessel::L("%@ 프로그램을 찾지 못했어요. 설치한 뒤 다시 해 주세요.", name));

    // Lives until this function returns, so the answer file can still be read after the program
    // has ended.
    const WorkFolder folder("kettlemoor-ask-");
    const fs::path answerFile = folder.path() / "answer.txt";
    std::vector<std::string> args{*path};
    Environment child = environment;
    std::string input = instructions + "\n\n" + prompt;
    switch (provider_) {
    case BYOProvider::claude:
        args.insert(args.end(), {"-p", "--model", model_, "--append-system-prompt", instructions, "--max-turns", "1"});
        if (withoutTools) {
            args.insert(args.end(), {"--tools", "", "--strict-mcp-config", "--mcp-config", R"({"mcpServers":{}})"});
        }
        child = claudeClient(program, environment).childEnvironment(*path);
        // The instructions already went in as an argument, so standard input carries the prompt
        // alone; the other programs read both there, parted by a blank line.
        input = prompt;
        break;
    // The final message goes to answer.txt, apart from whatever the program prints, and the
    // closing "-" makes it read the prompt from standard input.
    case BYOProvider::chatgpt:
        args.insert(args.end(), {"exec", "--ignore-user-config", "--skip-git-repo-check", "--ephemeral", "--color", "never",
                                 "--sandbox", "read-only", "--model", model_, "--output-last-message", answerFile.string(),
                                 "-"});
        child = codexClient(program, environment).childEnvironment(*path);
        break;
    case BYOProvider::gemini: args.insert(args.end(), {"--model", model_}); break;
    }
    const auto result = ChatGPTCharacterClient::run(args, child, folder.path(), input, timeout);
    // Tested before the exit status, so that a run cut off by the timeout is told as slowness and
    // not as a failed program.
    if (result.timedOut) return ChatError::server(tessel::L("%@가 너무 오래 걸려요. 잠시 뒤 다시 물어봐 주세요.", name));
    if (result.status != 0) return ChatError::server(tessel::L("%@ 프로그램이 답하지 못했어요.", name));
    std::string text = result.out;
    if (provider_ == BYOProvider::chatgpt) {
        // Written by the AI program: read as the file it claims to be, never through a link.
        text = platform::files::readFileNoFollow(answerFile, longestAnswerFile);
    }
    // Trimming comes before the empty test: a program that exits with 0 but prints only blanks or
    // newlines counts as having given no answer.
    text = tessel::text::trimmed(tessel::text::decodeUTF8(text));
    if (text.empty()) return ChatError::server(tessel::L("%@ 프로그램이 답하지 못했어요.", name));
    return text;
}

ChatReply BYOEngine::askAPI(const std::string& instructions, const std::string& prompt) const {
    // An unset key function, no stored key and an empty key all end in the same message, before
    // any request is made.
    const auto stored = key ? key() : std::nullopt;
    if (!stored || stored->empty()) {
        return ChatError::unavailable(tessel::L("%@ API 키가 없어요. 비서 설정에서 넣어 주세요.", std::string(displayName(provider_))));
    }
    try {
        return BYOAPIClient(provider_, *stored, transport).answer(model_, instructions, prompt).text;
    } catch (const ChatError& error) {
        // ChatError is not a std::exception, so the handler in reply would not catch it; returning
        // it here keeps the provider's own message.
        return error;
    }
}

}  // namespace kettlemoor
