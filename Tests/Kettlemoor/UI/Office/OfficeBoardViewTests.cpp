/*
 * Checks who sits at the office board for a given capacity, both in the desk list and in the
 * labels drawn from it. Each case gets a new board with friends a and b online and c offline. Only
 * the capacity setting varies, and from it follow the seats, the vacant desks and the celebration
 * when no desk is left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Kettlemoor/App/GroupDraw/GroupDraw.hpp"
#include "Kettlemoor/Services/Draws/Lunch.hpp"
#include "Kettlemoor/App/Office/OfficeCenter.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/UI/Office/OfficeBoardView.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/HostLabels.hpp"
#include "Support/LastingQueue.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor {
namespace {

// Sets just the fields the board tests care about and leaves the others at their defaults.
SocialFriend buddy(std::string id, std::string nickname, OfficeStatus status) {
    SocialFriend made;
    made.id = std::move(id);
    made.nickname = std::move(nickname);
    made.status = status;
    return made;
}

// A board over a hub of its own with three friends, two of them online.
struct Board {
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    platform::ManualQueue queue;
    Lunch lunch{store};
    SocialBus bus{store, lunch, queue};
    OfficeCenter center{store, bus, queue, {}};
    // The comma expression installs the lasting queue before shared() is called. The shared draw
    // outlives this board and its ManualQueue, so it must not depend on the queue declared above.
    GroupDraw& draws = (installLastingQueue(), GroupDraw::shared());
    OfficeBoardView board{center, bus, store, AppSettings::shared(), draws};
    viewkit::ViewHost host{[this] { return board.body(); }};

    Board() {
        qtTestApp();
        store->set(OfficeCenter::onKey, true);
        bus.friends.set({buddy("a", "하루", OfficeStatus::meal), buddy("b", "보리", OfficeStatus::focus),
                         buddy("c", "멀리", OfficeStatus::working)});
        bus.online.set({"a", "b"});
        host.setSize({360, 600});
    }

    // Desk ids in seating order: "me" is the user and an empty id is a vacant desk.
    std::vector<std::string> seated() const {
        std::vector<std::string> ids;
        for (const auto& desk : board.desks()) ids.push_back(desk.id);
        return ids;
    }
    long vacant() {
        // Rebuilt here so that a capacity stored after the board was made is reflected in the
        // labels counted.
        host.rebuild();
        const auto labels = hostlabels::labels(host);
        return std::ranges::count(labels, std::string("빈자리"));
    }
};

TEST(OfficeBoardView, SeatsTheUserThenTheFriendsOnlineUpToTheCapacity) {
    struct Case {
        std::optional<std::int64_t> capacity;
        std::vector<std::string> seated;
        long vacant;
        bool party;
    };
    // With no capacity stored there are four desks: the user, a, b and one vacant. Eight desks
    // leave 8 - 3 = 5 vacant. With two, a takes the last desk, b goes without, and the full board
    // celebrates.
    const Case cases[] = {
        {std::nullopt, {"me", "a", "b", ""}, 1, false},
        {8, {"me", "a", "b", "", "", "", "", ""}, 5, false},
        {2, {"me", "a"}, 0, true},
    };
    for (const auto& c : cases) {
        Board b;
        if (c.capacity) b.store->set(OfficeCenter::capacityKey, *c.capacity);
        EXPECT_EQ(b.seated(), c.seated) << c.capacity.value_or(0);
        EXPECT_EQ(b.vacant(), c.vacant) << c.capacity.value_or(0);
        EXPECT_EQ(b.center.celebrating.get(), c.party) << c.capacity.value_or(0);
        const auto labels = hostlabels::labels(b.host);
        EXPECT_EQ(std::ranges::count(labels, std::string("🎉 자리가 다 찼어요! 다 같이 모였어요")), c.party ? 1 : 0);
        // Compared as a whole label, so in the case with two desks it also shows that b, online
        // but without a seat, is not named among the absent.
        EXPECT_EQ(std::ranges::count(labels, std::string("자리에 없는 친구: 멀리")), 1) << "the friend offline";
        EXPECT_EQ(std::ranges::count(labels, std::string("🍚 식사")), 1) << "the first friend's status";
    }
}

}  // namespace
}  // namespace kettlemoor
