/*
 * Builds the nearby-friends page and joins the settings store to the social bus. The switches and
 * the name live in the store, friends and codes in the bus, while the edited line, its day and the
 * last discovery result are kept here. A store change emits changed, and redraws() lists that
 * signal with the bus's own for the host to watch. appeared() renews what may have gone stale
 * while the page was away.
 */
#include "Kettlemoor/UI/Nearby/NearbySettings.hpp"

#include "Kettlemoor/App/SocialMenu/SocialPairing.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Pet/LocalCalendar.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/UI/Components/RemovalQuestion.hpp"
#include "Kettlemoor/UI/FriendRoom/RoomPlaceSettings.hpp"
#include "Kettlemoor/UI/Nearby/LocalDiscovery.hpp"
#include "Kettlemoor/UI/Nearby/NearbyNote.hpp"
#include "Kettlemoor/UI/Throw/ThrowSettings.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Binding.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Controls/TextField.hpp"
#include "ViewKit/Controls/Toggle.hpp"

namespace kettlemoor {
namespace {

using tessel::L;
using namespace viewkit;

}  // namespace

// Hands the shared services to the other constructor. dialogParent is held as a bare pointer until
// a removal is asked for, so it must live as long as the page can ask.
NearbySettings::NearbySettings(QWidget* dialogParent)
    : NearbySettings(Parts{SocialBus::shared(), SocialPairing::shared(), AppDefaults::store(),
                           [] { return RoomPlaceSettings().body(); }, [] { return ThrowSettings().body(); },
                           [dialogParent](std::function<void(bool)> answered) {
                               askRemoval(L("친구를 삭제할까요?"),
                                          L("서로의 친구 목록에서 빠져요. 다시 친구가 되려면 코드를 새로 넣어야 해요."),
                                          L("삭제"), std::move(answered), dialogParent);
                           },
                           LocalDiscovery::running}) {}

// Members are initialised in the order the class declares them, so discoveryRuns_ must be declared
// before discovery_, and store_ before storeChanges_. discoveryRuns is called here and must not be
// empty, while roomPlace and throwing may be. With LocalDiscovery::running the call can block for
// up to half a second.
NearbySettings::NearbySettings(Parts parts)
    : addFriend(parts.bus, parts.pairing),
      friendList(parts.bus, std::move(parts.confirmRemoval)),
      bus_(parts.bus),
      store_(std::move(parts.store)),
      roomPlace_(std::move(parts.roomPlace)),
      throwing_(std::move(parts.throwing)),
      discoveryRuns_(std::move(parts.discoveryRuns)),
      discovery_(discoveryRuns_()),
      storeChanges_(store_->changed.connect([this](const std::string&) { changed.emit(); })) {
    refreshLine();
}

std::vector<platform::Signal<>*> NearbySettings::redraws() {
    return {&changed,           &bus_.isOn.didChange, &bus_.friends.didChange, &bus_.online.didChange,
            &bus_.nearby.didChange, &bus_.code.didChange, &bus_.willChange};
}

std::string NearbySettings::title() { return tessel::L("근처 친구"); }

// Unset means off here, whereas roomOn() takes unset as on.
bool NearbySettings::socialOn() const { return store_->boolean(onKey).value_or(false); }

void NearbySettings::setSocialOn(bool on) {
    // Stored first, so that sync() runs with the new value already in place.
    store_->set(onKey, on);
    bus_.sync();
}

bool NearbySettings::roomOn() const { return store_->boolean(roomKey).value_or(true); }

void NearbySettings::saveLine() { bus_.setTodayLine(line, bus_.clock().now()); }

void NearbySettings::appeared() {
    // The service may have started or stopped since the page was last shown.
    discovery_ = discoveryRuns_();
    bus_.sync();
    // Reloading only on a new day keeps an unsaved line: typed on day 100, it survives reopening
    // on day 100 and is replaced by the bus's line on day 101.
    if (LocalCalendar::system().dayNumber(bus_.clock().now()) != lineDay_) refreshLine();
}

void NearbySettings::refreshLine() {
    // One reading of the clock serves both, so line and lineDay_ belong to the same day even
    // around midnight.
    const double now = bus_.clock().now();
    line = bus_.todayLine(now);
    lineDay_ = LocalCalendar::system().dayNumber(now);
}

// The lower rows follow bus_.isOn, the bus's own state, and not the stored switch that socialOn()
// reads.
View NearbySettings::body() {
    return VStack(8, Alignment::leading,
                  {
                      Toggle(L("근처 친구 켜기"), Binding<bool>{[this] { return socialOn(); },
                                                                [this](bool on) { setSocialOn(on); }})
                          .controlSize(ControlSize::small),
                      when(!discovery_,
                           [] {
                               return nearbyNote(L("이 컴퓨터에서 Avahi(mDNS) 서비스가 돌고 있지 않아서, 켜 두어도 같은 네트워크의 "
                                                   "친구를 찾을 수 없고 이 컴퓨터도 보이지 않아요. avahi-daemon이 돌면 찾을 수 있어요."));
                           }),
                      nearbyNote(L("같은 네트워크의 컴퓨터끼리 코드로 친구를 맺고 대화해요. 켠 동안만 이 컴퓨터가 보이고, 친구가 아닌 컴퓨터는 "
                                   "메시지도 목소리도 보낼 수 없어요. 로그인이나 인터넷 친구는 아직 없어요.")),
                      when(bus_.isOn.get(), [this] { return linkedRows(); }),
                  })
        .font(Font::system(12))
        .controlSize(ControlSize::small)
        .onAppear([this] { appeared(); });
}

// The room's placement needs both the switch on and a roomPlace_ function. The friend list and its
// divider appear only with at least one friend.
View NearbySettings::linkedRows() {
    const bool hasFriends = !bus_.friends.get().empty();
    return VStack(8, Alignment::leading,
                  {
                      nameRow(),
                      lineRow(),
                      nearbyNote(L("친구 이름표를 누르면 한마디, 오늘 운세, 오늘 점심이 담긴 프로필 카드가 보여요. 내 상태를 퇴근한 "
                                   "척으로 두면 친구에겐 퇴근 팻말이 보여요.")),
                      Toggle(L("친구 캐릭터가 내 화면에 머물기"),
                             Binding<bool>{[this] { return roomOn(); }, [this](bool on) { store_->set(roomKey, on); }})
                          .controlSize(ControlSize::small),
                      nearbyNote(L("온라인인 친구가 작업 표시줄 위에 머물러요(퇴근이면 팻말을 들어요). 오른쪽 클릭으로 다같이 뽀뽀·똥을 "
                                   "보내고, 잡고 휙 던지면 친구 화면에도 날아가요. 회의나 화면 녹화 중엔 장난을 쉬어요.")),
                      when(roomOn() && roomPlace_, [this] { return roomPlace_().padding(Edges::leading, 12); }),
                      when(bool(throwing_), [this] { return throwing_(); }),
                      Divider(),
                      addFriend.body(),
                      when(hasFriends, [] { return Divider(); }),
                      when(hasFriends, [this] { return friendList.body(); }),
                  });
}

// An edit goes straight to the store; an unset name shows as an empty field, labelled with the
// bus's nickname.
View NearbySettings::nameRow() {
    return HStack(nearbyRowSpacing, Alignment::center,
                  {
                      Text(L("내 이름")),
                      TextField(bus_.nickname(), Binding<std::string>{[this] { return store_->string(nicknameKey).value_or(""); },
                                                                      [this](std::string name) {
                                                                          store_->set(nicknameKey, std::move(name));
                                                                      }})
                          .frame(FrameLimits().maxWidth(160)),
                  });
}

// Unlike the name, edits stay in line until the button or Enter saves them; the button is disabled
// while line equals what the bus already has for today.
View NearbySettings::lineRow() {
    return HStack(nearbyRowSpacing, Alignment::center,
                  {
                      Text(L("오늘 한마디")),
                      TextField(L("40자까지, 친구에게만"), Binding<std::string>::to(line)),
                      Button(L("저장"), [this] { saveLine(); })
                          .keyboardShortcut(Key::enter)
                          .controlSize(ControlSize::small)
                          .disabled(line == bus_.todayLine(bus_.clock().now())),
                  });
}

}  // namespace kettlemoor
