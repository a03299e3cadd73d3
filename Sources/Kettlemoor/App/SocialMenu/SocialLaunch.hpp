#pragma once

namespace kettlemoor::SocialLaunch {

// Gives SocialBus::shared() what it reaches at run time: the network it makes its nodes over
// (TLS with pre-shared keys, zeroconf through the Avahi daemon), the day's turn and the machine's
// wake that renew the advertisement, the own look, the friend chats, photos, room, visits, group
// draw, season reward and the character's lines. The hub itself stays down until the nearby page
// brings it up. Main thread, once the application object exists.
void install();

}  // namespace kettlemoor::SocialLaunch
