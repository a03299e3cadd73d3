#include "Kettlemoor/Assistant/Nudges/NudgeWriter.hpp"

#include <algorithm>
#include <vector>

#include "Kettlemoor/Assistant/Prompt/AssistantPrompt.hpp"
#include "Kettlemoor/Services/Text/Particle.hpp"

namespace kettlemoor::NudgeWriter {

namespace {

// The runs of digits in a text, in order.
std::vector<std::string> numbers(std::string_view text) {
    std::vector<std::string> found;
    std::string run;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            run += c;
        } else if (!run.empty()) {
            found.push_back(std::move(run));
            run.clear();
        }
    }
    if (!run.empty()) found.push_back(std::move(run));
    return found;
}

}  // namespace

std::string instructions(const tessel::Persona& persona, tessel::Language language) {
    std::string text = "너는 '" + persona.name + "'" + particle(persona.name, "이야", "야") +
                       ". 사용자의 컴퓨터 트레이에 사는 캐릭터야. 사용자가 묻지 않았지만 방금 생긴 일을 말풍선으로 "
                       "먼저 알려 주려고 해.\n답하는 법:\n"
                       "- [알릴 일]의 대사가 전하는 내용을 네 말로 새로 말해. 한두 문장, 60자 안쪽.\n"
                       "- 숫자와 프로그램 이름은 [알릴 일]에 적힌 그대로 써. 적히지 않은 일이나 숫자는 지어내지 마.\n"
                       "- ";
    text += tessel::rule(persona.style);
    text += "\n- 대사만 써. 따옴표, 이름표, 이모지, 별표, 괄호 속 행동 묘사, 설명은 붙이지 마.\n";
    text += AssistantPrompt::languageRule(language);
    return text;
}

std::string prompt(std::string_view setLine, double now, tessel::Language language) {
    return "[지금]\n" + AssistantPrompt::nowLine(now) + "\n\n[알릴 일] (정해 둔 대사)\n" + std::string(setLine) + "\n\n" +
           AssistantPrompt::languageBlock(language) + "\n\n새 대사만 답해.";
}

std::optional<std::string> line(std::string_view reply, std::string_view setLine, const tessel::Persona& persona) {
    const std::string said = AssistantPrompt::clean(reply, persona, longestLine, nullptr);
    if (said.empty()) return std::nullopt;
    const auto told = numbers(said);
    for (const auto& number : numbers(setLine)) {
        if (std::find(told.begin(), told.end(), number) == told.end()) return std::nullopt;
    }
    return said;
}

std::optional<std::string> write(const Ask& ask, const tessel::Persona& persona, tessel::Language language,
                                 std::string_view setLine, double now) {
    const ChatReply reply = ask(instructions(persona, language), prompt(setLine, now, language));
    const auto* text = std::get_if<std::string>(&reply);
    if (!text) return std::nullopt;
    return line(*text, setLine, persona);
}

}  // namespace kettlemoor::NudgeWriter
