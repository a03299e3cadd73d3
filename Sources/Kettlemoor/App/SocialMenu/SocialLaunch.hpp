#pragma once

namespace kettlemoor {
class PhotoTransfer;
class SocialChat;
}  // namespace kettlemoor

namespace kettlemoor::SocialLaunch {

// Gives SocialBus::shared() what it reaches at run time: the network it makes its nodes over
// (TLS with pre-shared keys, zeroconf through the Avahi daemon), the day's turn and the machine's
// wake that renew the advertisement, the own look, the friend chats, photos, room, visits, group
// draw, season reward and the character's lines. Main thread, once the application object exists.
void install();

// The friend chats and the photos between friends that install() made.
SocialChat& chats();
PhotoTransfer& photos();

// Brings the friend features up as stored, once the menus and the pairing answers are in place:
// the hub comes up when "social.on" is stored on and the nearby feature runs, and from then on
// follows the switch and the feature's opening at once; the remote meet takes its stored switch
// and room back; the friend room seats the friends online and the meet's members, a click on a
// friend's seat opening its chat and a right click its submenu.
void start();

}  // namespace kettlemoor::SocialLaunch
