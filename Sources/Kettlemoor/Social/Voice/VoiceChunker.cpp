/*
 * Adds bytes to a carried remainder and cuts whole chunks off its front: 1,000 bytes give one
 * chunk of 640 and leave 360 waiting.
 */
#include "Kettlemoor/Social/Voice/VoiceChunker.hpp"

#include "Kettlemoor/Social/Voice/VoiceCodec.hpp"

namespace kettlemoor {

std::vector<std::string> VoiceChunker::push(std::string_view bytes) {
    pending_.append(bytes);
    std::vector<std::string> chunks;
    std::size_t at = 0;
    for (; pending_.size() - at >= VoiceCodec::chunkBytes; at += VoiceCodec::chunkBytes)
        chunks.emplace_back(pending_, at, VoiceCodec::chunkBytes);
    pending_.erase(0, at);
    return chunks;
}

}  // namespace kettlemoor
