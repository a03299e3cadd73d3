/*
 * Draws the virtual office: a grid of desks for the user and the friends who are online, followed
 * by rows for the AI teammate, absent friends and the group draw. Each build reads the hub, the
 * office centre and the settings anew, first turning them into a flat list of seats and then into
 * rows of views. The signals from redraws() tell a host when to build again. Changes go back
 * through the user's status picker, while a tap on a friend's desk opens that friend's card.
 */
#include "Kettlemoor/UI/Office/OfficeBoardView.hpp"

#include <algorithm>
#include <limits>

#include "Kettlemoor/App/GroupDraw/GroupDraw.hpp"
#include "Kettlemoor/App/Office/OfficeCenter.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Wardrobe/Wardrobe.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/UI/FriendNotes/FriendCardPanel.hpp"
#include "Kettlemoor/UI/GroupDraw/DrawCanvas.hpp"
#include "Kettlemoor/UI/Season/SeasonIcon.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/RawEnum.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {
namespace {

using namespace viewkit;
using tessel::L;

constexpr std::size_t kDesksPerRow = 4;
constexpr double kDeskWidth = 76;
constexpr double kDeskHeight = 78;

// A desk with its monitor, lit while somebody sits there.
const std::vector<std::string> kDeskRows = {"..KKKKK..", ".KBBBBBK.", ".KBcccBK.", ".KBBBBBK.",
                                            "....K....", "nnnnnnnnn", "n.......n", "n.......n"};

View deskPicture(bool taken) {
    // The canvas draws later, so it keeps its own copy of the art. The picture is 9 cells wide and
    // 8 high, and 36 by 32 keeps that shape at 4 units a cell.
    const SeasonIcon::Art art{kDeskRows, Wardrobe::ink()};
    return Canvas([art, taken](QPainter& painter, QSizeF size, const Environment&) {
               SeasonIcon::draw(painter, size, art, !taken);
           })
        .frame(36, 32)
        .accessibilityHidden();
}

View caption(const std::string& text, const Color& color, double size = 11) {
    return Text(text).font(Font::system(size)).foregroundColor(color).lineLimit(1);
}

}  // namespace

OfficeBoardView::OfficeBoardView(OfficeCenter& center, SocialBus& bus, std::shared_ptr<platform::SettingsStore> saved,
                                 const AppSettings& settings, GroupDraw& draws)
    : center_(center), bus_(bus), saved_(std::move(saved)), settings_(settings), draws_(draws) {}

OfficeBoardView::OfficeBoardView()
    : OfficeBoardView(OfficeCenter::shared(), SocialBus::shared(), AppDefaults::store(), AppSettings::shared(),
                      GroupDraw::shared()) {}

std::vector<platform::Signal<>*> OfficeBoardView::redraws() const {
    return {&center_.on.didChange,     &center_.celebrating.didChange, &bus_.friends.didChange,
            &bus_.online.didChange,    &bus_.myStatus.didChange};
}

// Lists the user first, then online friends in friend-list order, then blank seats up to the
// capacity. With a capacity of 6 and two of three friends online, that gives the user, two friends
// and three blanks.
std::vector<OfficeBoardView::Desk> OfficeBoardView::desks() const {
    const auto capacity = static_cast<std::size_t>(OfficeCenter::capacity(saved_->integer(OfficeCenter::capacityKey)));
    std::vector<Desk> list{{"me", settings_.characterName(), bus_.myStatus.get()}};
    const auto& online = bus_.online.get();
    for (const SocialFriend& buddy : bus_.friends.get()) {
        // Checked before each friend, so online friends beyond the capacity get no desk.
        if (list.size() >= capacity) break;
        if (online.contains(buddy.id)) list.push_back({buddy.id, buddy.nickname, buddy.status});
    }
    while (list.size() < capacity) list.push_back({});
    return list;
}

View OfficeBoardView::desk(const Desk& seat) const {
    // A blank id is what marks a free desk; body() counts the taken ones by the same rule.
    if (seat.id.empty()) {
        return VStack(3, Alignment::center, {deskPicture(false), caption(L("빈자리"), Color::secondary)})
            .frame(kDeskWidth, kDeskHeight);
    }
    // A friend without a known status is shown as working.
    const OfficeStatus status = seat.status.value_or(OfficeStatus::working);
    const std::string state = std::string(emoji(status)) + " " + label(status);
    // "me" is the id desks() gives the user's own seat, the only one with a picker in place of a
    // status line and without a card to open.
    if (seat.id == "me") {
        std::vector<std::pair<std::string, OfficeStatus>> options;
        for (const OfficeStatus each : tessel::allCases<OfficeStatus>()) {
            options.emplace_back(std::string(emoji(each)) + " " + label(each), each);
        }
        const Binding<OfficeStatus> mine{[this] { return bus_.myStatus.get(); },
                                         [this](OfficeStatus chosen) {
                                             // Automatic changes are turned off first, so a status
                                             // picked by hand stays, and whoever reacts to the new
                                             // status already finds autoSet false.
                                             center_.autoSet = false;
                                             bus_.myStatus.set(chosen);
                                         }};
        return VStack(3, Alignment::center,
                      {deskPicture(true), caption(seat.name + " (" + L("나") + ")", Color::primary, 12),
                       Picker<OfficeStatus>(L("내 상태"), mine, std::move(options), PickerStyle::menu)
                           .controlSize(ControlSize::mini)
                           .fixedSize()})
            .frame(kDeskWidth, kDeskHeight);
    }
    // Copied for the tap handler: seat refers into a list that body() drops when it returns, long
    // before a tap.
    const std::string id = seat.id;
    return VStack(3, Alignment::center,
                  {deskPicture(true), caption(seat.name, Color::primary, 12), caption(state, Color::secondary)})
        .frame(kDeskWidth, kDeskHeight)
        .onTapGesture([this, id] {
            // Looked up at the time of the tap; if the hub has no card for the friend, nothing
            // opens.
            if (const auto card = bus_.card(id)) FriendCardPanel::show(*card);
        })
        .help(L("프로필 카드 보기"));
}

View OfficeBoardView::body() const {
    // Taken once per build, so that the head count and the grid describe the same seats.
    const auto seats = desks();
    const int taken = static_cast<int>(std::ranges::count_if(seats, [](const Desk& d) { return !d.id.empty(); }));
    std::vector<View> rows{HStack(6, Alignment::center,
                                  {Text(L("🏢 가상 오피스")).font(Font::system(14, FontWeight::semibold)), Spacer(0),
                                   caption(L("%d/%d명", taken, static_cast<int>(seats.size())), Color::secondary, 12)})};
    if (center_.celebrating.get()) {
        rows.push_back(Text(L("🎉 자리가 다 찼어요! 다 같이 모였어요"))
                           .font(Font::system(12, FontWeight::semibold))
                           .padding(6)
                           .frame(FrameLimits().maxWidth(std::numeric_limits<double>::infinity()))
                           .background(RoundedRectangle(8).fill(Color::yellow.opacity(0.3))));
    }
    // Steps through the seats one row at a time. Six seats give a row of 0 to 3 and a row of 4 and
    // 5, where min() stops the second row at the end of the list. A full row is 4 * 76 + 3 * 6 =
    // 322 wide.
    for (std::size_t first = 0; first < seats.size(); first += kDesksPerRow) {
        std::vector<View> row;
        for (std::size_t i = first; i < std::min(seats.size(), first + kDesksPerRow); ++i) row.push_back(desk(seats[i]));
        rows.push_back(HStack(6, Alignment::top, std::move(row)));
    }
    // This row is fixed: the AI teammate takes no desk, is not part of the head count and shows as
    // working at all times.
    rows.push_back(HStack(6, Alignment::center,
                          {Text("🤖"), caption(L("AI 팀원"), Color::primary, 12),
                           caption(std::string(emoji(OfficeStatus::working)) + " " + label(OfficeStatus::working),
                                   Color::secondary)}));
    // Gathers the friends who are not online; when there are none, the row is left out altogether.
    std::vector<std::string> away;
    const auto& online = bus_.online.get();
    for (const SocialFriend& buddy : bus_.friends.get()) {
        if (!online.contains(buddy.id)) away.push_back(buddy.nickname);
    }
    if (!away.empty()) {
        std::string names;
        // The comma goes before every name but the first, so "A" and "B" become "A, B".
        for (const auto& name : away) names += (names.empty() ? "" : ", ") + name;
        rows.push_back(caption(L("자리에 없는 친구: %@", names), Color::secondary));
    }
    // The button's action refers to the group draw directly and does not need this view, but the
    // group draw must outlive the button.
    rows.push_back(HStack(6, Alignment::center,
                          {Button(L("그룹 뽑기"), [&draws = draws_] { draws.show(); }).controlSize(ControlSize::small),
                           caption(L("항목 %d개", static_cast<int>(draws_.items().size())), Color::secondary)}));
    // The note wraps: a caption's single line would cut it (the inner line limit wins).
    rows.push_back(Text(L("상태는 친구에게만 보여요. 회의·집중·자리 비움은 저절로 바뀌고, 직접 고르면 그대로 둬요."))
                       .font(Font::system(11))
                       .foregroundColor(Color::secondary)
                       .fixedSize(false, true));
    return VStack(8, Alignment::leading, std::move(rows)).font(Font::system(12));
}

}  // namespace kettlemoor
