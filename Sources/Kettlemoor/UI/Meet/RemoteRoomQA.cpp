/*
 * Draws the remote room's screens from fixed sample data and writes them as PNG snapshots.
 * render() goes through three stages: the friend room on the bottom and top edges, the collected
 * talk, and the settings page. For the room, place() computes y-up rectangles for seats and
 * bubbles and scene() turns them into top-down layers, with seats, talk and placements matched by
 * index. The talk stage uses a settings suite and a meet of its own, while the settings page draws
 * from the shared RemoteMeet, whose values are set anew before each picture.
 */
#include "Kettlemoor/UI/Meet/RemoteRoomQA.hpp"

#include <memory>
#include <string>

#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Social/FriendRoom/RoomBubbles.hpp"
#include "Kettlemoor/Social/Meet/MeetWire.hpp"
#include "Kettlemoor/Social/Meet/RemoteMeet.hpp"
#include "Kettlemoor/Social/RoomPlace/RoomPlace.hpp"
#include "Kettlemoor/Social/Bus/TalkLog.hpp"
#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/FriendRoom/RoomFriendView.hpp"
#include "Kettlemoor/UI/FriendRoom/SeatBubbleView.hpp"
#include "Kettlemoor/UI/Meet/RemoteMeetSettings.hpp"
#include "Kettlemoor/UI/RecentLog/RecentLogView.hpp"
#include "Kettlemoor/UI/Components/TodayAt.hpp"
#include "Platform/Clock.hpp"
#include "Platform/Uuid.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor::RemoteRoomQA {
namespace {

using namespace viewkit;

const std::string kNabiLine =
    "오늘 저녁 7시에 다같이 게임 어때? 지난번에 하던 거 이어서 하자\n늦으면 먼저 시작해도 돼\n간식은 내가 챙겨 갈게 🍪";

FriendLook catLook() {
    FriendLook look;
    look.character = tessel::SpriteCharacter::cat;
    const auto& cats = CatCatalog::all();
    if (!cats.empty()) look.id = cats.front()->id();
    return look;
}

const desktop::Rect kCanvas{0, 0, canvasWidth, canvasHeight};

// The order matters: sampleTalk() and place() match talk to seats by position. The id qa-a stands
// for a nearby friend, and the m: prefix marks the three meet members.
Seats sampleSeats() {
    const auto seat = [](std::string id, std::string name, FriendLook look, OfficeStatus status) {
        return std::make_shared<RoomSeat>(SocialFriend{std::move(id), std::move(name), std::move(look), status, 0}, 0);
    };
    return {
        seat("qa-a", "콩이", FriendLook{}, OfficeStatus::working),
        seat("m:b", "nabi", catLook(), OfficeStatus::working),
        seat("m:c", "두부", FriendLook{}, OfficeStatus::meal),
        seat("m:d", "호두", catLook(), OfficeStatus::off),
    };
}

Talk sampleTalk() {
    return {std::nullopt, SeatTalk::Show(MeetWire::chat(kNabiLine)), SeatTalk::Show(SeatTalk::Typing{}),
            SeatTalk::Show(std::string("나 먼저 퇴근!"))};
}

// The meet's sample talk, from nine in the morning.
void fillSampleLog(TalkLog& log) {
    // 32,400 seconds is 9 x 3600, so the offsets below count from 09:00 of the clock's current
    // day: 40 is 09:00:40 today, and -86,400 is 24 hours earlier, which gives the list a second
    // day.
    const double nine = todayAt(log.clock().now(), 32'400);
    const auto line = [&](double offset, std::string thread, std::string name, std::string text, bool mine,
                          std::optional<TalkState> state) {
        TalkEntry entry = log.entry(std::move(thread), std::move(name), std::move(text), mine, false);
        entry.date = nine + offset;
        if (state) {
            // Only the meet lines written from this side get a message id and a state; the three
            // of them cover sent, failed and pending.
            entry.msgID = platform::newUUID();
            entry.state = state;
        }
        return entry;
    };
    log.entries.set({
        line(-86'400, "meet", "nabi", tessel::L("모임에 들어왔어요"), false, std::nullopt),
        line(-86'000, "qa-a", "", "내일 회의 몇 시죠?", false, std::nullopt),
        line(0, "meet", "nabi", MeetWire::chat(kNabiLine), false, std::nullopt),
        line(40, "meet", "", "좋아! 8시까지 갈게", true, TalkState::sent),
        line(70, "meet", "", "치킨도 시킬까?", true, TalkState::failed),
        line(75, "qa-a", "", "3시요", true, std::nullopt),
        line(80, "meet", "", "아니면 피자", true, TalkState::pending),
    });
}

const std::pair<std::string_view, std::string_view> kAppearances[] = {
    {DashboardSnapshot::aqua, "light"}, {DashboardSnapshot::darkAqua, "dark"}};

}  // namespace

// Seats are placed first, because each bubble is computed from its seat's rectangle. Bubbles go
// below the seats only for the top edge. The result has one bubble slot per seat, empty where the
// seat has no talk or talk is shorter than seats.
Placement place(const Seats& seats, const Talk& talk, RoomEdge edge) {
    Placement placement;
    for (std::size_t i = 0; i < seats.size(); ++i) {
        const desktop::Size box = seats[i]->panelSize();
        const desktop::Point origin = RoomPlace::seatOrigin(kCanvas, edge, box, i);
        placement.seats.push_back({origin.x, origin.y, box.width, box.height});
    }
    const bool below = edge == RoomEdge::top;
    std::vector<desktop::Rect> bubbles;
    std::vector<std::size_t> owners;
    for (std::size_t i = 0; i < seats.size() && i < talk.size(); ++i) {
        if (!talk[i]) continue;
        const QSizeF size = SeatBubbleView(*talk[i], below).fittingSize();
        bubbles.push_back(RoomBubbles::wanted(placement.seats[i], seats[i]->spriteSize(), {size.width(), size.height()},
                                              kCanvas, below));
        // bubbles is packed without gaps, so owners remembers which seat each one came from. With
        // the sample talk owners is {1, 2, 3}: bubbles[0] goes back to seat 1 and seat 0 stays
        // empty. This relies on stacked() keeping the order.
        owners.push_back(i);
    }
    bubbles = RoomBubbles::stacked(std::move(bubbles), below);
    placement.bubbles.assign(seats.size(), std::nullopt);
    for (std::size_t k = 0; k < owners.size(); ++k) placement.bubbles[owners[k]] = bubbles[k];
    return placement;
}

View scene(const Seats& seats, const Talk& talk, RoomEdge edge) {
    const Placement placement = place(seats, talk, edge);
    // Rectangles are y-up on the canvas; the views are placed from the top.
    const auto placed = [](const View& view, const desktop::Rect& rect) {
        // Flips the axis: a box 100 high at y 0 gets the offset 300 - 0 - 100 = 200, so it stands
        // on the canvas's lower edge.
        return view.frame(rect.width, rect.height).offset(rect.x, canvasHeight - rect.y - rect.height);
    };
    std::vector<View> layers{
        Rectangle().fill(ShapeStyle::linearGradient({Color::rgb(0.8, 0.86, 0.93), Color::rgb(0.55, 0.72, 0.48)},
                                                    UnitPoint::top, UnitPoint::bottom)),
    };
    for (std::size_t i = 0; i < seats.size(); ++i) {
        layers.push_back(placed(RoomFriendView{*seats[i], 0.45}.body(), placement.seats[i]));
    }
    // A second pass, so that the bubbles lie above all the seats. A bubble rectangle exists only
    // where talk[i] holds a value, which makes *talk[i] valid here.
    for (std::size_t i = 0; i < seats.size(); ++i) {
        if (placement.bubbles[i]) {
            layers.push_back(placed(SeatBubbleView(*talk[i], edge == RoomEdge::top, 0.3).body(), *placement.bubbles[i]));
        }
    }
    return ZStack(Alignment::topLeading, std::move(layers)).frame(canvasWidth, canvasHeight, Alignment::topLeading);
}

void render(const std::filesystem::path& folder) {
    const auto seats = sampleSeats();
    const auto talk = sampleTalk();
    for (const RoomEdge edge : {RoomEdge::bottom, RoomEdge::top}) {
        for (const auto& [appearance, name] : kAppearances) {
            DashboardSnapshot::snapshot(scene(seats, talk, edge), appearance,
                                        folder / ("room-" + std::string(rawValue(edge)) + "-" + std::string(name) + ".png"));
        }
    }

    auto suite = AppDefaults::openSuite(talkSuite);
    // Empties the suite when render() ends, by return or by exception. It is declared before log
    // and room, so it is destroyed after them and also clears what they wrote.
    struct Emptied {
        std::shared_ptr<platform::SettingsStore> suite;
        ~Emptied() { suite->removeAll(); }
    } emptied{suite};
    TalkLog log(suite, platform::SystemClock::shared(), std::nullopt);
    fillSampleLog(log);
    RemoteMeet room(suite, platform::SystemClock::shared(), MeetCodeStore::memory(std::nullopt));
    room.isOn.set(true);
    room.code.set(std::string(sampleCode));
    room.phase.set(MeetPhase::live(4));
    for (const auto& [appearance, name] : kAppearances) {
        // The light picture gets the keep setting off and the dark one on, so the two cover both
        // values.
        suite->set(TalkLog::keepKey, platform::SettingsValue(appearance == DashboardSnapshot::darkAqua));
        RecentLogView recent(log, room, [](const std::string& thread) { return thread == "qa-a" ? "콩이" : "?"; },
                             "그럼 피자로");
        DashboardSnapshot::snapshot(recent.body().frame(360, 520), appearance,
                                    folder / ("recent-" + std::string(name) + ".png"));
    }

    RemoteMeet& meet = RemoteMeet::shared();
    // The page built below takes the shared meet by default, so the code store is swapped for one
    // in memory before a sample code is set.
    meet.codeStore = MeetCodeStore::memory(std::nullopt);
    for (const auto& [appearance, name] : kAppearances) {
        const auto settings = [&](bool full, const std::string& file) {
            meet.isOn.set(true);
            meet.code.set(full ? std::optional<std::string>(sampleCode) : std::nullopt);
            meet.phase.set(full ? MeetPhase::full() : MeetPhase::noRoom());
            meet.log.set({});
            // A new page for each picture starts with empty fields and copied false.
            RemoteMeetSettings page;
            DashboardSnapshot::snapshot(page.body().frame(360, std::nullopt).padding(), appearance, folder / file);
        };
        settings(true, "settings-full-" + std::string(name) + ".png");
        settings(false, "settings-noroom-" + std::string(name) + ".png");
    }
}

}  // namespace kettlemoor::RemoteRoomQA
