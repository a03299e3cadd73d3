#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace kettlemoor {

// A line the character says without being asked, with the values its lines speak of.
struct Nudge {
    struct BatteryLow {
        int percent = 0;
        friend bool operator==(const BatteryLow&, const BatteryLow&) = default;
    };
    // A long busy stretch of the machine that seems to have ended.
    struct TaskDone {
        int minutes = 0;
        friend bool operator==(const TaskDone&, const TaskDone&) = default;
    };
    // A program that has used much of the processor for minutes.
    struct Runaway {
        std::string program;
        friend bool operator==(const Runaway&, const Runaway&) = default;
    };
    // An event starting in minutes; the place may be empty.
    struct Calendar {
        std::string title;
        int minutes = 0;
        std::string place;
        friend bool operator==(const Calendar&, const Calendar&) = default;
    };
    struct Reminder {
        std::string title;
        friend bool operator==(const Reminder&, const Reminder&) = default;
    };
    struct Mail {
        int count = 0;
        std::vector<std::string> senders;
        friend bool operator==(const Mail&, const Mail&) = default;
    };
    // The start of the working day; the brief of the day may be empty.
    struct Morning {
        std::string brief;
        friend bool operator==(const Morning&, const Morning&) = default;
    };
    // Minutes until the end of the working day.
    struct Leave {
        int minutes = 0;
        friend bool operator==(const Leave&, const Leave&) = default;
    };
    struct Hot {
        friend bool operator==(const Hot&, const Hot&) = default;
    };
    struct Lunch {
        friend bool operator==(const Lunch&, const Lunch&) = default;
    };

    std::variant<BatteryLow, TaskDone, Runaway, Calendar, Reminder, Mail, Morning, Leave, Hot, Lunch> kind;

    friend bool operator==(const Nudge&, const Nudge&) = default;

    // One line in both speech levels, localised and filled in.
    struct LinePair {
        std::string casual;
        std::string polite;
        friend bool operator==(const LinePair&, const LinePair&) = default;
    };

    // The slot of the user's own version of this line: "nudge." and the kind's name.
    std::string lineKey() const;
    // The placeholder values the user's own version is filled with.
    std::map<std::string, std::string> lineValues() const;
    // The canned lines, casual and polite.
    std::vector<LinePair> templatePairs() const;
    // The canned lines of one speech level, each followed by the place of an event or the brief
    // of the morning on a line of its own when there is one.
    std::vector<std::string> templates(bool polite) const;
};

}  // namespace kettlemoor
