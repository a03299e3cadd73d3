#pragma once

#include <functional>
#include <optional>

#include "Kettlemoor/App/SocialQA/SocialQAStep.hpp"
#include "Kettlemoor/Social/Bus/SocialFriend.hpp"

// What the social test scripts share over the running program.
namespace kettlemoor::SocialQAKit {

using Verdict = std::optional<bool>;
inline constexpr Verdict undecided = std::nullopt;

inline Verdict passOrWait(bool passed) { return passed ? Verdict(true) : undecided; }

// Wall time (seconds since 1970) of the main queue's clock, for the features that keep days.
double wallNow();

// A check that waits while there is no paired friend, else gives the test's verdict about it.
SocialQAStep::Check withFriend(std::function<Verdict(const SocialFriend&)> test);
// The same for a condition: passes once it holds, else waits.
SocialQAStep::Check untilFriend(std::function<bool(const SocialFriend&)> test);

// The doodle check (SocialQAChecks::shownThenGone) over the program's doodle panel and its quiet
// rule, timed by the main queue's clock.
SocialQAStep::Check doodleCheck(std::function<bool()> arrived);

}  // namespace kettlemoor::SocialQAKit
