#pragma once

#include <filesystem>
#include <string_view>

// The remote meet's settings page in each of its connection states, from sample data, and the
// plugin list it opens from; no room is joined, polled or sent to.
namespace kettlemoor::MeetQA {

// A room code of the code alphabet that only these pictures show.
inline constexpr std::string_view sampleCode = "BRAMBLEWK2345";

// Writes meet-off, -noroom, -waiting, -live, -full, -resting (light), meet-live-dark and
// meet-plugins .png into the folder, in that order. The shared meet gets a code store in memory
// and keeps the last scene's state. Throws the first failure of a snapshot.
void render(const std::filesystem::path& folder);

}  // namespace kettlemoor::MeetQA
