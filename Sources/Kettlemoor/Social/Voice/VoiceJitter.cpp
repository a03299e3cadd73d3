/*
 * Holds a talk's opening chunks until enough are there to sort, then lets through only numbers
 * above the last one released.
 */
#include "Kettlemoor/Social/Voice/VoiceJitter.hpp"

#include <algorithm>

namespace kettlemoor {

std::vector<std::string> VoiceJitter::push(std::uint32_t seq, std::string pcm) {
    if (last_ && *last_ >= seq) {
        ++dropped_;
        return {};
    }
    if (started_) {
        last_ = seq;
        return {std::move(pcm)};
    }
    waiting_.emplace_back(seq, std::move(pcm));
    if (waiting_.size() < startChunks) return {};
    started_ = true;
    // Arrivals 5, 3, 4 leave as 3, 4, 5 and set last_ to 5, so another 4 is dropped.
    std::ranges::stable_sort(waiting_, {}, &std::pair<std::uint32_t, std::string>::first);
    last_ = waiting_.back().first;
    std::vector<std::string> released;
    for (auto& chunk : waiting_) released.push_back(std::move(chunk.second));
    waiting_.clear();
    return released;
}

}  // namespace kettlemoor
