#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kettlemoor {

// The start and the order of one talk as it is played: the first three chunks are held and
// released in number order; after them every newer chunk goes at once, and late or repeated ones
// are dropped.
class VoiceJitter {
public:
    static constexpr std::size_t startChunks = 3;

    // The chunks' bytes to play now, in order.
    std::vector<std::string> push(std::uint32_t seq, std::string pcm);
    void reset() { *this = VoiceJitter(); }
    std::size_t waiting() const { return waiting_.size(); }
    // Late or repeated chunks dropped since the start.
    std::size_t dropped() const { return dropped_; }

private:
    std::vector<std::pair<std::uint32_t, std::string>> waiting_;
    std::optional<std::uint32_t> last_;
    bool started_ = false;
    std::size_t dropped_ = 0;
};

}  // namespace kettlemoor
