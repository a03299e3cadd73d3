#pragma once

#include <string>
#include <vector>

namespace kettlemoor {

// One day's fortune. It is computed from the day text and the draw, never stored or sent: any
// machine with the same tables computes the same reading.
struct FortuneReading {
    struct Area {
        std::string name;  // "업무", "돈", "사람" or "간식", localised
        std::string line;
        friend bool operator==(const Area&, const Area&) = default;
    };

    std::string day;  // "%04d-%02d-%02d" of the local calendar day
    int draw = 0;     // 0 for the day's first reading, 1 after the day's redraw
    std::string headline;
    std::vector<Area> areas;  // work, money, people, snack
    std::string item;
    std::string color;  // a colour's name, shown as text
    int stars = 3;      // 3 to 5

    friend bool operator==(const FortuneReading&, const FortuneReading&) = default;
};

}  // namespace kettlemoor
