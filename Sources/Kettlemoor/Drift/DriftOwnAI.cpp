#include "Kettlemoor/Drift/DriftOwnAI.hpp"

#include "Kettlemoor/Assistant/Engines/BYOEngine.hpp"
#include "Kettlemoor/Assistant/Engines/BYOStore.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/WorkerPool.hpp"

namespace kettlemoor::DriftOwnAIRoad {

namespace {

constexpr double programLimit = 25;

DriftOwnAI::Provider guardProvider(BYOProvider provider) {
    switch (provider) {
    case BYOProvider::claude: return DriftOwnAI::Provider::claude;
    case BYOProvider::chatgpt: return DriftOwnAI::Provider::chatGPT;
    case BYOProvider::gemini: return DriftOwnAI::Provider::gemini;
    }
    return DriftOwnAI::Provider::claude;
}

BYOProvider assistantProvider(DriftOwnAI::Provider provider) {
    switch (provider) {
    case DriftOwnAI::Provider::claude: return BYOProvider::claude;
    case DriftOwnAI::Provider::chatGPT: return BYOProvider::chatgpt;
    case DriftOwnAI::Provider::gemini: return BYOProvider::gemini;
    }
    return BYOProvider::claude;
}

}  // namespace

std::optional<DriftOwnAI> chosen(const BYOStore& store) {
    const auto provider = store.provider.get();
    if (!provider) return std::nullopt;
    return DriftOwnAI{guardProvider(*provider), store.method.get() == BYOSettings::Method::cli, store.model(*provider)};
}

BYOEngine engine(const DriftOwnAI& ai) {
    BYOEngine made(assistantProvider(ai.provider), ai.commandLine ? BYOSettings::Method::cli : BYOSettings::Method::api,
                   ai.model);
    made.timeout = programLimit;
    made.withoutTools = true;
    return made;
}

DayAI::Remote remote() {
    return [](const DriftOwnAI& ai, std::string_view system, const std::string& prompt,
              std::function<void(std::optional<std::string>)> done) {
        platform::WorkerPool::shared().run([ai, system = std::string(system), prompt, done = std::move(done)] {
            const ChatReply reply = engine(ai).reply(system, prompt);
            std::optional<std::string> answer;
            if (const auto* text = std::get_if<std::string>(&reply)) answer = *text;
            platform::MainQueue::shared().post([done, answer = std::move(answer)] { done(answer); });
        });
    };
}

}  // namespace kettlemoor::DriftOwnAIRoad
