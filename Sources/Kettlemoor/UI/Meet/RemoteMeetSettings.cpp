/*
 * Shows the remote meet's settings and passes the user's actions on to the meet. body() picks the
 * blocks from the meet's state: nothing but the switch and a note while it is off, then either the
 * join block or the room block, depending on whether there is a room code. The text being typed
 * and the copied mark live in this object, while the phase, log and profiles are read from the
 * meet at each build. Appearing and disappearing add and remove this page as a watcher of the
 * meet.
 */
#include "Kettlemoor/UI/Meet/RemoteMeetSettings.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <limits>

#include "Kettlemoor/Services/Draws/Fortune.hpp"
#include "Kettlemoor/App/GroupDraw/GroupDraw.hpp"
#include "Kettlemoor/App/Office/OfficeCenter.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Social/Meet/MeetCode.hpp"
#include "Kettlemoor/Social/Meet/MeetWire.hpp"
#include "Kettlemoor/UI/FriendNotes/DoodleCenter.hpp"
#include "Kettlemoor/UI/FriendNotes/FriendCardPanel.hpp"
#include "Kettlemoor/UI/Throw/ThrowSettings.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Controls/TextField.hpp"
#include "ViewKit/Controls/Toggle.hpp"

namespace kettlemoor {
namespace {

using tessel::L;
using namespace viewkit;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// The page shows the newest six log entries; the log itself is left whole.
constexpr std::size_t kShownLines = 6;

View note(const std::string& text, double size = 11) {
    return Text(text).font(Font::system(size)).foregroundColor(Color::secondary);
}

// The line field counts as empty when only spaces and tabs are in it; line breaks count.
bool blank(const std::string& text) {
    // all_of is true for an empty range, so an empty string is blank as well.
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace

RemoteMeetSettings::RemoteMeetSettings(RemoteMeet& meet, SocialBus& bus) : meet_(meet), bus_(bus) {}

// The callbacks in the returned view capture this, so the page object must outlive the view.
View RemoteMeetSettings::body() {
    // Read once so that all the conditional rows of one build agree. The toggle reads the live
    // value instead, and its changes go through setOn rather than into isOn directly, which leaves
    // the switching work to the meet.
    const bool on = meet_.isOn.get();
    return VStack(8, Alignment::leading,
                  {
                      Toggle(L("원격 모임 켜기"),
                             Binding<bool>{[this] { return meet_.isOn.get(); }, [this](bool value) { meet_.setOn(value); }})
                          .controlSize(ControlSize::small),
                      note(L("켜면 상태·이모트·운세·한마디·입력 중 표시·캐릭터 모습·프로필·낙서 쪽지만 종단간 암호화해서 중계 서버를 "
                             "거쳐 보내요. 서버는 내용을 읽지 못하고 모임의 마지막 활동 24시간 뒤 지워요. 모임 친구는 친구 상주 "
                             "자리에 캐릭터로 서고, 한마디는 머리 위 말풍선으로 떠요.")),
                      when(on, [this] { return statusRow(); }),
                      when(on && !meet_.codeStore.lasts(), [] {
                          return note(L("데스크톱 키링을 쓸 수 없어서 모임 코드를 저장하지 못해요. 앱을 다시 켜면 이 모임을 "
                                        "잊어요."));
                      }),
                      when(on, [this] { return meet_.code.get() ? roomBlock() : joinBlock(); }),
                      when(on, [] { return ThrowSettings().body(); }),
                      when(on, [] { return note(L("같이 놀기와 무전기는 계속 같은 네트워크에서만 돼요.")); }),
                  })
        .font(Font::system(12))
        .onAppear([this] {
            // Registers before hurrying, so the page already counts as a watcher when hurry runs.
            // disappeared() must later erase the same token.
            meet_.watchers.insert(watcher);
            meet_.hurry();
        });
}

View RemoteMeetSettings::statusRow() const {
    return HStack(6, Alignment::center,
                  {Text(L("상태")), Text(meet_.phase.get().label()).foregroundColor(Color::secondary)});
}

// Offers the two ways into a room. A new code is made when the button is pressed, not when the
// page is built. The other button stays disabled until the typed text parses as a code, which also
// covers the Enter key.
View RemoteMeetSettings::joinBlock() {
    return VStack(6, Alignment::leading,
                  {
                      Button(L("새 모임 만들기"), [this] { meet_.join(MeetCode::make()); }).controlSize(ControlSize::small),
                      HStack(6, Alignment::center,
                             {
                                 TextField(L("받은 코드나 링크"), Binding<std::string>::to(typed)),
                                 Button(L("들어가기"), [this] { join(); })
                                     .keyboardShortcut(Key::enter)
                                     .controlSize(ControlSize::small)
                                     .disabled(!MeetCode::parse(typed)),
                             }),
                      note(L("최대 12명까지 함께해요. 초대 링크나 코드를 친구에게 보내 주세요.")),
                  });
}

// Profiles and recent lines are left out while they are empty, because their builders would
// otherwise draw a lone heading or an empty tinted box.
View RemoteMeetSettings::roomBlock() {
    return VStack(6, Alignment::leading,
                  {
                      codeRow(),
                      emoteRow(),
                      lineRow(),
                      myStatusRow(),
                      buttonsRow(),
                      note(L("사진은 근처 친구 대화에서만 보낼 수 있어요. 원격 모임은 중계 서버를 거치고 한 번에 2KB까지라 사진을 "
                             "싣지 않아요."),
                           10),
                      when(!meet_.notes.get().empty(), [this] { return profileRow(); }),
                      when(!meet_.log.get().empty(), [this] { return recentLines(); }),
                  });
}

// Needs a room code, since it dereferences the optional without a test. body() meets this by
// choosing roomBlock() only when a code is set.
View RemoteMeetSettings::codeRow() {
    return HStack(6, Alignment::center,
                  {
                      Text(L("모임 코드")),
                      Text(*meet_.code.get()).font(Font::system(12, FontWeight::semibold, FontDesign::monospaced)),
                      Spacer(0),
                      Button(copied ? L("복사했어요") : L("초대 링크 복사"), [this] { copyLink(); })
                          .controlSize(ControlSize::small),
                      Button(L("나가기"), [this] { meet_.leave(); }).controlSize(ControlSize::small),
                  });
}

View RemoteMeetSettings::emoteRow() const {
    std::vector<View> buttons;
    for (const auto& emote : MeetWire::emotes) {
        // The emote is captured by value because the press comes long after the loop variable is
        // gone.
        buttons.push_back(Button(Text(emote).font(Font::system(15)), [this, emote] { meet_.sendEmote(emote); },
                                 ButtonStyles::borderless));
    }
    // Disabling the row covers all the emote buttons at once while the meet is resting.
    return HStack(4, Alignment::center, std::move(buttons)).disabled(meet_.phase.get() == MeetPhase::resting());
}

// The binding writes through setLine() rather than into the field, so that typing can be reported
// to the meet. The send button is off for blank text, and the whole row is off while the meet is
// resting.
View RemoteMeetSettings::lineRow() {
    return HStack(6, Alignment::center,
                  {
                      TextField(L("한마디 (200자까지)"),
                                Binding<std::string>{[this] { return line; }, [this](std::string v) { setLine(std::move(v)); }}),
                      Button(L("보내기"), [this] { sendLine(); })
                          .keyboardShortcut(Key::enter)
                          .controlSize(ControlSize::small)
                          .disabled(blank(line)),
                  })
        .disabled(meet_.phase.get() == MeetPhase::resting());
}

View RemoteMeetSettings::myStatusRow() const {
    std::vector<std::pair<std::string, OfficeStatus>> options;
    for (const OfficeStatus status : tessel::allCases<OfficeStatus>()) {
        options.emplace_back(std::string(emoji(status)) + " " + label(status), status);
    }
    return HStack(6, Alignment::center,
                  {
                      Picker<OfficeStatus>(L("내 상태"),
                                           Binding<OfficeStatus>{[this] { return bus_.myStatus.get(); },
                                                                 [this](OfficeStatus status) {
                                                                     // Cleared before the new status is set, so whatever
                                                                     // reacts to the change already finds automatic
                                                                     // setting switched off.
                                                                     OfficeCenter::shared().autoSet = false;
                                                                     bus_.myStatus.set(status);
                                                                 }},
                                           std::move(options))
                          .fixedSize(),
                      Spacer(0),
                  });
}

// Resting disables only the buttons that send to the meet, the fortune and the doodle note. The
// group draw and the office stay usable.
View RemoteMeetSettings::buttonsRow() const {
    const bool resting = meet_.phase.get() == MeetPhase::resting();
    return HStack(6, Alignment::center,
                  {
                      Button(L("오늘 운세 보내기"),
                             [this] {
                                 MeetEvent fortune;
                                 fortune.kind = MeetEvent::Kind::fortune;
                                 // Worked out at the press and by the bus's clock, so a page left
                                 // open past midnight sends the fortune of the new day.
                                 fortune.text = Fortune::today(bus_.clock().now(), *AppDefaults::store()).headline;
                                 meet_.send(std::move(fortune), std::nullopt, false);
                             })
                          .controlSize(ControlSize::small)
                          .fixedSize()
                          .disabled(resting),
                      Button(L("낙서 쪽지"), [] { DoodleCenter::shared().open(DoodleTarget::meet(), L("원격 모임")); })
                          .controlSize(ControlSize::small)
                          .fixedSize()
                          .disabled(resting),
                      Button(L("그룹 뽑기"), [] { GroupDraw::shared().show(); }).controlSize(ControlSize::small).fixedSize(),
                      when(OfficeCenter::shared().on.get(), [] {
                          return Button(L("가상 오피스"), [] { OfficeCenter::shared().show(); })
                              .controlSize(ControlSize::small)
                              .fixedSize();
                      }),
                  });
}

// Copies the cards into a vector so they can be sorted by name while each keeps its member id.
// That id identifies the button, because two members may share a name. The press handler holds its
// own copy of the card and shows it as it was when the row was built.
View RemoteMeetSettings::profileRow() const {
    std::vector<std::pair<std::string, FriendCard>> cards;  // member id, card
    for (const auto& [id, card] : meet_.notes.get()) cards.emplace_back(id, card);
    // The stable sort leaves cards with equal names in the order the notes gave them, so they do
    // not trade places between builds.
    std::stable_sort(cards.begin(), cards.end(), [](const auto& a, const auto& b) { return a.second.name < b.second.name; });
    std::vector<View> row{note(L("프로필"))};
    for (const auto& [id, card] : cards) {
        row.push_back(Button(card.name, [card] { FriendCardPanel::show(card); }).controlSize(ControlSize::small).id(id));
    }
    return HStack(4, Alignment::center, std::move(row));
}

View RemoteMeetSettings::recentLines() const {
    const auto& entries = meet_.log.get();
    // The comparison guards an unsigned subtraction. With 9 entries first is 3 and entries 3 to 8
    // are shown; with 4 it is 0, where 4 - 6 would wrap round to a huge number.
    const std::size_t first = entries.size() > kShownLines ? entries.size() - kShownLines : 0;
    std::vector<View> lines;
    for (std::size_t i = first; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        // The user's own entries get the localized word for "me" instead of the stored name, and
        // the quieter colour. Long entries are held to one line.
        lines.push_back(Text((entry.mine ? L("나") : entry.name) + ": " + entry.text)
                            .font(Font::system(11))
                            .lineLimit(1)
                            .foregroundColor(entry.mine ? Color::secondary : Color::primary)
                            .id(entry.id));
    }
    return VStack(2, Alignment::leading, std::move(lines))
        .padding(6)
        .frame(FrameLimits().maxWidth(kInfinity).alignment(Alignment::leading))
        .background(RoundedRectangle(8).fill(Color::primary.opacity(0.05)));
}

// Parses again at the press, although the button is disabled for text that does not parse. On
// failure the text stays in the field to be corrected; on success the field is emptied before the
// meet joins.
void RemoteMeetSettings::join() {
    const auto code = MeetCode::parse(typed);
    if (!code) return;
    typed.clear();
    meet_.join(*code);
}

void RemoteMeetSettings::setLine(std::string value) {
    // Compared before the move, which leaves value unspecified. Only a real change to non-empty
    // text reports typing, so emptying the field or writing the same text again does not.
    const bool changed = value != line;
    line = std::move(value);
    if (changed && !line.empty()) meet_.typed();
}

void RemoteMeetSettings::sendLine() {
    if (blank(line)) return;
    // The text is cleared only when the meet accepts it, so a refused line stays in the field for
    // another try. Clearing it directly bypasses setLine().
    if (meet_.sendLine(line, std::nullopt)) line.clear();
}

void RemoteMeetSettings::copyLink() {
    const auto& code = meet_.code.get();
    // The code may have gone between building the row and the press; then the clipboard and the
    // copied mark are left alone.
    if (!code) return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(QString::fromStdString(MeetCode::link(*code)));
    copied = true;
}

// The counterpart of the onAppear step in body(); the host has to call it when the page goes away,
// or the meet keeps counting this page as a watcher.
void RemoteMeetSettings::disappeared() { meet_.watchers.erase(watcher); }

}  // namespace kettlemoor
