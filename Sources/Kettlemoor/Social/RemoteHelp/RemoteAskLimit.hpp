#pragma once

#include <map>
#include <string>
#include <vector>

namespace kettlemoor {

// The remote-help asks of one side, per friend: at most one unanswered ask per 90 seconds and at
// most three asks in any 600 seconds. Times are seconds of uptime.
class RemoteAskLimit {
public:
    static constexpr double answerWindow = 90;
    static constexpr double askWindow = 600;
    static constexpr std::size_t asksPerWindow = 3;

    // Records an ask now; false, with nothing changed, when the limits refuse it.
    bool ask(const std::string& id, double now);
    // Whether an answer now belongs to an ask still waiting; a final answer closes that ask, and an
    // answer too late removes it.
    bool answered(const std::string& id, double now, bool final);

private:
    std::map<std::string, std::vector<double>> asks_;
    std::map<std::string, double> pending_;
};

}  // namespace kettlemoor
