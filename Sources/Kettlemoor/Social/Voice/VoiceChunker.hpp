#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kettlemoor {

// Cuts captured sound into whole chunks of the link's size; what does not fill one waits.
class VoiceChunker {
public:
    // The complete chunks, in order, once the bytes are added.
    std::vector<std::string> push(std::string_view bytes);
    void clear() { pending_.clear(); }
    std::size_t pending() const { return pending_.size(); }

private:
    std::string pending_;
};

}  // namespace kettlemoor
