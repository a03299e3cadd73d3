#pragma once

#include <optional>
#include <string>

#include "Kettlemoor/Sprite/Looks/FriendLook.hpp"

namespace kettlemoor {

class AppSettings;
struct SpriteLook;

// The user's own character as friends see it.
namespace OwnLook {

// The drawn look without its name; a custom character, made from the user's pictures, never
// travels and is shown as the user's dog.
FriendLook drawn(const SpriteLook& look);
// The look the settings select, sitting on the chair with id seat when there is one.
FriendLook mine(const AppSettings& settings, std::optional<std::string> seat);

}  // namespace OwnLook

}  // namespace kettlemoor
