// Feeds arbitrary bytes as an AI's reply: the clean-up must never crash, must keep within the
// length it is given, and must give valid UTF-8, with and without the question it answers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Kettlemoor/Assistant/Prompt/AssistantPrompt.hpp"
#include "Kettlemoor/Assistant/Prompt/ChatRequest.hpp"
#include "TesselCore/Text/Text.hpp"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

void check(const std::string& shown, int max) {
    require(tessel::text::decodeUTF8(shown) == shown);
    require(tessel::text::codePoints(shown).size() <= static_cast<std::size_t>(max));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first line is the question, the rest the reply.
    const auto newline = input.find('\n');
    const std::string_view question = input.substr(0, newline);
    const std::string_view reply = newline == std::string_view::npos ? input : input.substr(newline + 1);

    kettlemoor::ChatRequest request;
    request.persona = {"마를로", tessel::PersonaStyle::friendly, {}};
    request.question = tessel::text::decodeUTF8(question);
    request.maxCharacters = 220;
    request.facts = {"CPU: 12.0%", "메모리: 40.0% (6 GB / 16 GB, 압력 보통)"};
    check(kettlemoor::AssistantPrompt::clean(reply, request.persona, 120, nullptr), 120);
    check(kettlemoor::AssistantPrompt::clean(reply, request.persona, 220, &request), 220);
    request.persona.style = tessel::PersonaStyle::polite;
    check(kettlemoor::AssistantPrompt::clean(reply, request.persona, 220, &request), 220);
    return 0;
}
