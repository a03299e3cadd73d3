/*
 * Lists the paired friends and asks before removing one. body() makes a row per friend from the
 * bus's lists; a row's delete button starts askRemoval(), which keeps the friend and raises the
 * question, and answer() ends it. The object must outlive an open question, as the callback holds
 * this.
 */
#include "Kettlemoor/UI/Nearby/FriendListSection.hpp"

#include "Kettlemoor/App/Hotkeys/HotkeyRun.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {
namespace {

using tessel::L;
using namespace viewkit;

}  // namespace

FriendListSection::FriendListSection(SocialBus& bus, Confirm confirm) : bus_(bus), confirm_(std::move(confirm)) {}

std::string FriendListSection::statusText(OfficeStatus status, bool online) {
    if (!online) return L("오프라인");
    return std::string(emoji(status)) + " " + label(status);
}

View FriendListSection::body() {
    const auto& online = bus_.online.get();
    std::vector<View> rows{Text(L("친구")).font(Font::system(12, FontWeight::semibold))};
    for (const SocialFriend& buddy : bus_.friends.get()) rows.push_back(row(buddy, online.contains(buddy.id)));
    return VStack(6, Alignment::leading, std::move(rows));
}

View FriendListSection::row(const SocialFriend& buddy, bool online) {
    // The chat button keeps this copy, since buddy is only a reference and may be gone by the time
    // of the click.
    const std::string id = buddy.id;
    return HStack(6, Alignment::center,
                  {
                      Circle().fill(online ? Color::green : Color::secondary.opacity(0.4)).frame(7, 7),
                      Text(buddy.nickname),
                      Text(statusText(buddy.status, online)).font(Font::system(11)).foregroundColor(Color::secondary),
                      Spacer(),
                      Button(L("대화하기"), [id] { HotkeyTargets::shared().openFriendWindow(id); })
                          .controlSize(ControlSize::small),
                      Button(L("삭제"), [this, buddy] { askRemoval(buddy); }).controlSize(ControlSize::small),
                  })
        .id(id);
}

void FriendListSection::askRemoval(const SocialFriend& buddy) {
    // Stored before the question is raised, because the callback may answer at once and answer()
    // reads removing_.
    removing_ = buddy;
    if (confirm_) confirm_([this](bool remove) { answer(remove); });
}

void FriendListSection::answer(bool remove) {
    // A second answer finds removing_ empty and removes nobody.
    if (remove && removing_) bus_.forget(removing_->id, true);
    removing_.reset();
}

}  // namespace kettlemoor
