#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace kettlemoor {

// The repeat test of the speech service: the same text from the same source is refused again
// within ten minutes unless it may repeat. In memory only; holds at most the lines accepted in the
// last ten minutes.
class BubbleGate {
public:
    static constexpr double window = 600;

    // False when the line is muted or repeats too soon; nothing is stamped then. Otherwise prunes
    // keys older than the window, stamps this one and answers true.
    bool allow(std::string_view text, std::string_view source, bool muted, double now, bool repeats);

    bool empty() const { return recent_.empty(); }
    std::size_t size() const { return recent_.size(); }

private:
    std::unordered_map<std::string, double> recent_;  // "source|text" to when it was last accepted
};

}  // namespace kettlemoor
