#pragma once

namespace kettlemoor::FeatureHooks {

// Connects the character menu and the hot keys to the features this program has: the daily
// fortune, the season board, the group draw and the collected talk. Main thread, once at launch.
void install();

}  // namespace kettlemoor::FeatureHooks
