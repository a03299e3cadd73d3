/*
 * Draws six scenes in a light and a dark appearance and writes them as twelve pictures into the
 * given folder. render() first builds one Samples object, from which the scenes take their looks,
 * nicknames, sprites and screens, then builds each view and passes it straight to snapshot().
 * Shared state of the program shows in the pictures too: the app settings go into the sprites and
 * the chair centre supplies the chosen chair.
 */
#include "Kettlemoor/UI/Edges/EdgesQA.hpp"

#include <memory>
#include <string>
#include <vector>

#include "Kettlemoor/Sprite/Chairs/ChairCatalog.hpp"
#include "Kettlemoor/App/Chairs/ChairCenter.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Social/RoomPlace/ScreenSignature.hpp"
#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"
#include "Kettlemoor/UI/Chairs/ChairLayer.hpp"
#include "Kettlemoor/UI/Chairs/ChairSeatView.hpp"
#include "Kettlemoor/UI/Chairs/ChairSettings.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/Edges/HangScene.hpp"
#include "Kettlemoor/UI/Edges/PlaceScene.hpp"
#include "Kettlemoor/UI/FriendRoom/RoomFriendView.hpp"
#include "Kettlemoor/UI/FriendRoom/RoomPlaceSettings.hpp"
#include "Platform/Clock.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor::EdgesQA {
namespace {

using namespace viewkit;

// An index past the end of the catalogue is no error: the look is still a cat but keeps its
// default id. With one cat in the catalogue, catLook(0) gets that cat's id and catLook(1) the
// default one.
FriendLook catLook(std::size_t index) {
    FriendLook look;
    look.character = tessel::SpriteCharacter::cat;
    const auto& cats = CatCatalog::all();
    if (index < cats.size()) look.id = cats[index]->id();
    return look;
}

// The friend record and the seat get the same time, so neither starts ahead of the other.
std::shared_ptr<RoomSeat> seat(std::string id, std::string nickname, FriendLook look, double now) {
    return std::make_shared<RoomSeat>(SocialFriend{std::move(id), std::move(nickname), std::move(look), OfficeStatus::working, now},
                                      now);
}

// Members are initialised in the order they are declared, before the constructor body runs, so
// looks, nicknames and now must stay above what is built from them.
struct Samples {
    std::vector<FriendLook> looks{catLook(0), FriendLook{}, catLook(1)};
    std::vector<std::string> nicknames{"콩이", "보리", "호두"};
    double now = platform::SystemClock::shared().now();
    std::shared_ptr<RoomSeat> chairFriend;
    std::vector<ScreenSignature> screens{
        {1, "Built-in Retina Display", {0, 0, 1512, 982}, 2},
        {2, "U2723QE", {1512, 0, 2560, 1440}, 2},
    };
    std::shared_ptr<const DogSpriteCache> dog, cat;

    Samples() {
        // The chair is set on a copy, so looks[0] stays as it was for seats() and for the cat
        // sprite below.
        FriendLook seated = looks[0];
        seated.seat = "chair-sofa";
        chairFriend = seat("s", nicknames[0], seated, now);
        dog = std::make_shared<const DogSpriteCache>(SpriteLook(looks[1], AppSettings::shared()), RoomSeat::pixelSize);
        cat = std::make_shared<const DogSpriteCache>(SpriteLook(looks[0], AppSettings::shared()), RoomSeat::pixelSize);
    }

    // Fresh seats for every scene, so that no two pictures share one.
    std::vector<std::shared_ptr<RoomSeat>> seats() const {
        std::vector<std::shared_ptr<RoomSeat>> made;
        // The nickname doubles as the id, so two equal nicknames would give two seats one id. The
        // loop counts looks but reads nicknames as well: a fourth look needs a fourth nickname,
        // and HangScene needs at least three seats from here.
        for (std::size_t i = 0; i < looks.size(); ++i) made.push_back(seat(nicknames[i], nicknames[i], looks[i], now));
        return made;
    }
};

void snapshot(const View& view, std::string_view appearance, const std::filesystem::path& file) {
    DashboardSnapshot::snapshot(view, appearance, file);
}

// Every chair of the catalogue empty, then each with a sitter (the cat on the second, the dog on
// the others), then a friend of the room on its chair.
View chairBoard(const std::shared_ptr<const DogSpriteCache>& dog, const std::shared_ptr<const DogSpriteCache>& cat,
                const RoomSeat& chairFriend) {
    const auto& chairs = ChairCatalog::all();
    std::vector<View> empty, seated;
    for (std::size_t i = 0; i < chairs.size(); ++i) {
        empty.push_back(ChairLayer::whole(chairs[i], 2).body());
        seated.push_back(ChairSeatView{chairs[i], i == 1 ? cat : dog}.body());
    }
    return VStack(14, Alignment::leading,
                  {
                      HStack(18, Alignment::bottom, std::move(empty)),
                      HStack(18, Alignment::bottom, std::move(seated)),
                      HStack(0, Alignment::bottom,
                             {RoomFriendView{chairFriend, 0.5}.body().padding(8).background(
                                 RoundedRectangle(6).fill(Color::rgb(0.55, 0.72, 0.48)))}),
                  });
}

}  // namespace

void render(const std::filesystem::path& folder) {
    // Built once, outside the loop, so the light and dark pictures share one time and one pair of
    // sprites.
    const Samples samples;
    const std::pair<std::string_view, std::string_view> appearances[] = {
        {DashboardSnapshot::aqua, "light"}, {DashboardSnapshot::darkAqua, "dark"}};
    const std::string kiss = samples.nicknames[0] + ": " + tessel::L("다같이 뽀뽀!");
    for (const auto& [appearance, name] : appearances) {
        // The name is copied into the lambda under its own name because a structured binding could
        // not be captured directly before C++20. In the light round file("hang") gives
        // "hang-light.png" inside the folder.
        const auto file = [&, name = name](std::string_view image) {
            return folder / (std::string(image) + "-" + std::string(name) + ".png");
        };
        snapshot(PlaceScene{RoomEdge::bottom, RoomLength::full, samples.seats(), std::nullopt}.body().padding(), appearance,
                 file("place-bottom-full"));
        // The one scene with a speech line: the bubble is drawn below the first friend, and a band
        // on the top edge has the desk beneath it.
        snapshot(PlaceScene{RoomEdge::top, RoomLength::half, samples.seats(), kiss}.body().padding(), appearance,
                 file("place-top-half"));
        snapshot(PlaceScene{RoomEdge::right, RoomLength::third, samples.seats(), std::nullopt}.body().padding(), appearance,
                 file("place-right-third"));
        snapshot(HangScene{samples.seats()}.body().padding(), appearance, file("hang"));
        snapshot(chairBoard(samples.dog, samples.cat, *samples.chairFriend).padding(), appearance, file("chairs"));

        const RoomPlaceSettings place(samples.screens);
        // The pointer is null when no chair is chosen, so it is tested before its id is read.
        const ChairArt* chosen = ChairCenter::shared().chair();
        const ChairSettings chairs(chosen ? chosen->id : std::string(), {"chair-sofa"});
        snapshot(VStack(16, Alignment::leading, {place.body(), Divider(), chairs.body()}).frame(380, std::nullopt).padding(),
                 appearance, file("settings"));
    }
}

}  // namespace kettlemoor::EdgesQA
