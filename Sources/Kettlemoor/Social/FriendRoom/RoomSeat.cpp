/*
 * Builds a friend's seat from the friend's data and works out its sizes on request. The sizes form
 * a chain: one sprite frame, then the drawing with its chair, then the panel around it. Each is
 * read from the current sprite cache and look rather than stored, so a changed look or cache shows
 * in the next answer.
 */
#include "Kettlemoor/Social/FriendRoom/RoomSeat.hpp"

#include "Kettlemoor/Sprite/Chairs/ChairCatalog.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"

namespace kettlemoor {

RoomSeat::RoomSeat(const SocialFriend& buddy, double now)
    : id(buddy.id),
      nickname(buddy.nickname),
      cache(std::make_shared<const DogSpriteCache>(SpriteLook(buddy.look, AppSettings::shared()), pixelSize)),
      off(buddy.status == OfficeStatus::off),
      effectStart(now),
      look(buddy.look) {}

desktop::Size RoomSeat::spriteSize() const {
    const PointSize size = cache.get()->imageSize();
    return {size.width, size.height};
}

desktop::Size RoomSeat::body() const {
    const PointSize sprite = cache.get()->imageSize();
    // Without a known chair the pointer is null and the bare sprite's size below is the answer.
    if (const ChairArt* chair = ChairCatalog::chair(look.seat)) {
        const PointSize seated = chair->layout(sprite, pixelSize).size;
        return {seated.width, seated.height};
    }
    return {sprite.width, sprite.height};
}

desktop::Size RoomSeat::panelSize() const {
    const desktop::Size drawing = body();
    // A drawing of 40 by 50 needs a panel of 70 by 94.
    return {drawing.width + extraWidth, drawing.height + extraHeight};
}

bool RoomSeat::isMeetSeat(std::string_view id) { return id.starts_with("m:"); }

}  // namespace kettlemoor
