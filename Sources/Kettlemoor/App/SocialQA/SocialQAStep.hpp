#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kettlemoor {

// One step of a social test script. The check is polled while the step is current: true passes,
// false fails at once, no value means not decided yet.
struct SocialQAStep {
    using Check = std::function<std::optional<bool>()>;

    std::string name;  // printed in the step's result line
    double wait = 0;   // seconds before an undecided step fails
    std::function<void()> run = [] {};
    Check check{};
};

using SocialQASteps = std::vector<SocialQAStep>;

}  // namespace kettlemoor
