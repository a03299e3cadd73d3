#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Kettlemoor/Services/Draws/DrawShare.hpp"

namespace kettlemoor {

// A booked draw. The sender key counts the limits: "me", "f:" + friend id, "m:" + member id.
struct DrawRecord {
    DrawShare share;
    std::string from;  // the name shown for who drew it
    std::string sender;
    double at = 0;     // seconds since 1970, when this machine booked it
    bool ended = false;

    friend bool operator==(const DrawRecord&, const DrawRecord&) = default;
};

// The draws of the last 24 hours, in memory only, with the per-sender limits: at most 3 running
// and 20 booked per hour.
struct DrawBook {
    enum class Refusal { duplicate, tooMany, tooFast };

    static constexpr int maxRunning = 3;
    static constexpr int maxPerHour = 20;
    static constexpr std::size_t maxRecords = 60;
    static constexpr double runningSeconds = 10'800;
    static constexpr double hourSeconds = 3'600;
    static constexpr double keptSeconds = 86'400;

    std::vector<DrawRecord> records;  // oldest first
    std::map<std::string, std::vector<double>> made;

    friend bool operator==(const DrawBook&, const DrawBook&) = default;

    // None when booked.
    std::optional<Refusal> add(DrawRecord record, double now);
    std::optional<Refusal> refusal(const std::string& sender, double now) const;
    int live(const std::string& sender, double now) const;
    void prune(double now);
    void end(const std::string& id);
    // The dates in `made` stay, so a removed draw still counts against the hourly limit.
    void remove(const std::string& id);
    // The winning entries of every running draw, whoever drew it.
    std::set<std::string> crowns(double now) const;

    static bool running(const DrawRecord& record, double now);
};

// The line an own refused draw shows.
std::string refusalNotice(DrawBook::Refusal refusal);

}  // namespace kettlemoor
