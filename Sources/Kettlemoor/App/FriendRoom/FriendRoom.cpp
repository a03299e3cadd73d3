// App/FriendRoom holds the friend room on the desktop: its seats and their windows, motion, talk and throws.
#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"

#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Social/FriendVisit/FriendVisit.hpp"
#include "Kettlemoor/Social/RoomPlace/RoomPlace.hpp"
#include "Kettlemoor/UI/FriendRoom/DesktopRoomScreens.hpp"
#include "Kettlemoor/UI/FriendRoom/OverlayRoomPanel.hpp"
#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {
namespace {

// Keeps the order of the screens, so an index that RoomPlace::match finds in this list is valid in
// the screen list too.
std::vector<ScreenSignature> signatures(const std::vector<RoomScreen>& screens) {
    std::vector<ScreenSignature> list;
    list.reserve(screens.size());
    for (const RoomScreen& screen : screens) list.push_back(screen.signature);
    return list;
}

}  // namespace

// The queue, the screens and the panels are held by reference and must outlive the room.
FriendRoom::FriendRoom(std::shared_ptr<platform::SettingsStore> defaults, platform::MainQueue& queue,
                       const RoomScreens& screens, RoomPanels& panels)
    : defaults_(std::move(defaults)), queue_(queue), screens_(screens), panels_(panels) {}

FriendRoom& FriendRoom::shared() {
    static DesktopRoomScreens screens;
    static OverlayRoomPanels panels(platform::MainQueue::shared());
    static FriendRoom& room = []() -> FriendRoom& {
        // Built after screens and panels, so it is destroyed before them at exit. The hooks are
        // set inside the initialiser, so no caller gets the room without them.
        static FriendRoom made(AppDefaults::store(), platform::MainQueue::shared(), screens, panels);
        made.quietTest = [] { return FriendVisit::quiet(); };
        made.windows = WindowSource::desktop();
        return made;
    }();
    return room;
}

std::shared_ptr<RoomSeat> FriendRoom::seat(std::string_view id) const {
    for (const auto& seat : seats) {
        // With duplicate ids the seat in the lowest slot wins.
        if (seat->id == id) return seat;
    }
    return nullptr;
}

bool FriendRoom::on() const { return defaults_->boolean(onKey).value_or(true); }

RoomEdge FriendRoom::edge() const {
    const auto raw = defaults_->string(edgeKey);
    // A stored value that names no known edge falls back just as a missing one does.
    return raw ? tessel::fromRawValue<RoomEdge>(*raw).value_or(RoomEdge::bottom) : RoomEdge::bottom;
}

RoomLength FriendRoom::length() const {
    const auto raw = defaults_->string(lengthKey);
    return raw ? tessel::fromRawValue<RoomLength>(*raw).value_or(RoomLength::full) : RoomLength::full;
}

std::optional<ScreenSignature> FriendRoom::screen() const {
    const auto data = defaults_->data(screenKey);
    if (!data) return std::nullopt;
    // Stored bytes that do not parse as a signature also come back as none.
    return ScreenSignature::fromJSON(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
}

void FriendRoom::setScreen(const std::optional<ScreenSignature>& signature) {
    // None removes the key, so screen() then reports no remembered screen.
    if (!signature) {
        defaults_->remove(screenKey);
        return;
    }
    const std::string json = signature->json();
    defaults_->set(screenKey, platform::SettingsValue::Data(json.begin(), json.end()));
}

// Unlike visible(), this does not fall back to another screen: a remembered screen that is
// detached gives -1.
int FriendRoom::screenChoice() const {
    const auto index = RoomPlace::match(screen(), signatures(screens_.screens()));
    return index ? static_cast<int>(*index) : -1;
}

desktop::Rect FriendRoom::visible() const {
    // Read once, so that the matched index and the frame come from the same list.
    const std::vector<RoomScreen> attached = screens_.screens();
    // With no screen attached the result is an empty rectangle, which callers have to expect.
    if (attached.empty()) return {};
    if (const auto index = RoomPlace::match(screen(), signatures(attached))) return attached[*index].visibleFrame;
    const auto main = screens_.mainScreen();
    // The main screen's index is checked against the list: with two screens, index 1 is used,
    // while index 2 or none falls back to the first screen.
    return attached[main && *main < attached.size() ? *main : 0].visibleFrame;
}

}  // namespace kettlemoor
