#pragma once

#include <set>

namespace kettlemoor {

// The user's working hours as a chat request carries them: minutes after midnight, weekdays with
// 1 for Sunday, and the greetings wanted.
struct WorkSchedule {
    enum class Greet { morning, lunch, leave };

    int start = 540;
    int lunch = 720;
    int end = 1080;
    std::set<int> days{2, 3, 4, 5, 6};
    std::set<Greet> greet;

    friend bool operator==(const WorkSchedule&, const WorkSchedule&) = default;
};

}  // namespace kettlemoor
