#pragma once

namespace kettlemoor::FeatureHooks {

// Connects the character menu and the hot keys to the features this program has: the daily
// fortune, focus sessions and the breathing break, the sponsor friend, the season board, the group
// draw and the collected talk; starts the weather orb and the calendar's alerts. Main thread, once
// at launch.
void install();

// Steps of install(), each in a file of its own.
// The hot keys' targets, then the stored hot keys (FeatureHooksHotkeys.cpp).
void installHotkeys();
// The distraction guard and the day record with their card, cat and tray ring, sampling from the
// stored switches, and the focus timer's sessions (FeatureHooksGuard.cpp).
void startGuard();
// The pet and its reading of the machine once a minute (FeatureHooksPet.cpp).
void startPetSample();

}  // namespace kettlemoor::FeatureHooks
