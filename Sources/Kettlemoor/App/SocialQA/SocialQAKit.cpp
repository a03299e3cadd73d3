/*
 * Wraps tests about the paired friend and the doodle panel as checks that can be called again and
 * again. A check looks up the friend or the panel at each call, so it follows the running program,
 * and reports undecided while there is no friend. untilFriend builds on withFriend and never fails
 * by itself: a false condition means waiting.
 */
#include "Kettlemoor/App/SocialQA/SocialQAKit.hpp"

#include <QWidget>

#include "Kettlemoor/App/SocialQA/SocialQAChecks.hpp"
#include "Kettlemoor/App/SocialQA/SocialQARun.hpp"
#include "Kettlemoor/Social/FriendVisit/FriendVisit.hpp"
#include "Kettlemoor/UI/FriendNotes/DoodleCenter.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor::SocialQAKit {

double wallNow() { return platform::MainQueue::shared().clock().now(); }

SocialQAStep::Check withFriend(std::function<Verdict(const SocialFriend&)> test) {
    return [test = std::move(test)]() -> Verdict {
        const auto buddy = SocialQARun::buddy();
        if (!buddy) return undecided;
        return test(*buddy);
    };
}

SocialQAStep::Check untilFriend(std::function<bool(const SocialFriend&)> test) {
    return withFriend([test = std::move(test)](const SocialFriend& buddy) { return passOrWait(test(buddy)); });
}

SocialQAStep::Check doodleCheck(std::function<bool()> arrived) {
    return SocialQAChecks::shownThenGone(std::move(arrived),
                                         {.shown =
                                              [] {
                                                  const auto* panel = DoodleCenter::shared().shown();
                                                  // A panel that exists but is hidden counts as gone,
                                                  // so hiding it is enough to end the measured time.
                                                  return panel && panel->isVisible();
                                              },
                                          .quiet = [] { return FriendVisit::quiet(); }},
                                         platform::MainQueue::shared().clock());
}

}  // namespace kettlemoor::SocialQAKit
