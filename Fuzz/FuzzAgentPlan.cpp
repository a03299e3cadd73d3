// Feeds arbitrary bytes as a model's planning answer: finding the object in the reply and reading
// it into a plan must never crash, never yield a kind the planner may not propose, and never keep
// a question that brings in an address the user did not type.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Kettlemoor/Agent/Policy/AgentGuard.hpp"
#include "Kettlemoor/Agent/Loop/AgentPlanner.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kettlemoor;
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const auto answer = AgentPlanner::extractJSON(reply);
    if (!answer) return 0;
    constexpr std::string_view words = "민수님께 minsu@example.com 으로 010-1234-5678 메일";
    const AgentPlanner::Lookup lookup = [](const std::string&) { return std::vector<std::string>{"a@b.kr", "c@d.kr"}; };
    const AgentPlan plan = AgentPlanner::parse(*answer, words, std::nullopt, lookup, lookup);
    if (plan.action && plan.action->type() == AgentActionType::webStep) std::abort();
    const auto typed = AgentGuard::typedAddresses(words);
    for (const auto& question : plan.ask) {
        for (const auto& address : AgentGuard::typedAddresses(question))
            if (!typed.contains(address) && plan.contactChoices.empty() && question.find("알려 줘") == std::string::npos)
                std::abort();
    }
    if (plan.action) (void)plan.action->toJSON().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return 0;
}
