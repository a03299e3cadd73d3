#pragma once

#include <functional>
#include <optional>

#include "Kettlemoor/Social/Bus/SocialFriend.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class SocialBus;

// The paired friends on the nearby-friends page: one row per friend with its online dot and
// status, its chat, and its removal after a confirmation.
class FriendListSection {
public:
    // Raises the removal question and calls back once with the answer.
    using Confirm = std::function<void(std::function<void(bool remove)> answered)>;

    FriendListSection(SocialBus& bus, Confirm confirm);

    viewkit::View body();

    // The friend whose removal awaits its confirmation.
    const std::optional<SocialFriend>& removing() const { return removing_; }
    void askRemoval(const SocialFriend& buddy);
    // Removes the friend awaiting confirmation, telling it, when remove is true; the question is
    // over either way.
    void answer(bool remove);

    // The row's status text: emoji and label while online, else "오프라인".
    static std::string statusText(OfficeStatus status, bool online);

private:
    viewkit::View row(const SocialFriend& buddy, bool online);

    SocialBus& bus_;
    Confirm confirm_;
    std::optional<SocialFriend> removing_;
};

}  // namespace kettlemoor
