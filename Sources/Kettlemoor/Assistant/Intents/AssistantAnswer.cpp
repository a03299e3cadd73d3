#include "Kettlemoor/Assistant/Intents/AssistantAnswer.hpp"

#include "Kettlemoor/Assistant/Prompt/AssistantPrompt.hpp"
#include "Kettlemoor/Assistant/Engines/ChatEngine.hpp"
#include "Kettlemoor/Assistant/Prompt/ChatRequest.hpp"
#include "Kettlemoor/Assistant/Engines/TemplateEngine.hpp"

namespace kettlemoor {

AssistantAnswer AssistantAnswer::make(const ChatRequest& request, ChatEngine& engine) {
    if (focus && request.resolvedIntent() == AssistantIntent::focus) {
        return {focus(request.question, request.persona), std::nullopt, std::nullopt};
    }
    if (auto fixed = TemplateEngine::fixed(request)) return {std::move(*fixed), std::nullopt, std::nullopt};
    const auto cleaned = [&](const std::string& reply) {
        return AssistantPrompt::clean(reply, request.persona, request.maxCharacters, &request);
    };
    const auto offline = [&] {
        const std::string text = TemplateEngine::offline(request);
        // The inbox report is already in the character's words, line by line: clean-up would cut
        // its list and the sentence that says where to turn contents on.
        if (request.resolvedIntent() == AssistantIntent::inbox) return text;
        const std::string tidy = cleaned(text);
        return tidy.empty() ? text : tidy;
    };
    // The built-in cheers and dances are written in both speech levels already: clean-up would
    // reword them ("춤 간다" into "춤 가"); the built-in inbox report would lose its list.
    const AssistantIntent intent = request.resolvedIntent();
    if ((intent == AssistantIntent::cheer || intent == AssistantIntent::dance || intent == AssistantIntent::inbox) &&
        dynamic_cast<TemplateEngine*>(&engine)) {
        std::string line = TemplateEngine::offline(request);
        return {line, line, std::nullopt};
    }
    ChatReply reply = engine.answer(request);
    if (const auto* error = std::get_if<ChatError>(&reply)) return {offline(), std::nullopt, *error};
    const std::string& raw = std::get<std::string>(reply);
    std::string text = cleaned(raw);
    return {text.empty() ? offline() : std::move(text), raw, std::nullopt};
}

}  // namespace kettlemoor
