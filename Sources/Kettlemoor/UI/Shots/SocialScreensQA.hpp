#pragma once

#include <filesystem>

namespace kettlemoor::SocialScreensQA {

// Pictures of the optional friend features, each in light then dark, as
// social-<screen>-<light|dark>.png: the plugins card as the weekly releases leave it today
// (plugins-closed) and with every optional feature open (plugins-open), the wardrobe, the
// nearby-friends page before and after the friend features are switched on with three sample
// friends in the shared hub (nearby-off, nearby-on), the walkie-talkie's and remote help's
// switches once switched on (walkie, remote), the office settings and board
// (office-settings, office-board), a chat with the first friend (chat), the board for eight
// (office-gathering) and for two with its party (office-party), and the friend room strip of the
// three (room). Afterwards the plugin centre keeps every feature open, the
// settings keep "social.on", "social.voice", "social.remoteHelp" and "office.on" switched on, and
// the hub is down with no friends, nobody online and no code; its own status stays on the
// restroom sample. The first picture that cannot be written ends the run with its error and leaves
// the sample hub in place.
void render(const std::filesystem::path& folder);

}  // namespace kettlemoor::SocialScreensQA
