#pragma once

namespace kettlemoor {
struct ChatRequest;
}

// The English detour of the on-device model: knowledge questions are asked in English and the
// answer retold in the character's voice.
namespace kettlemoor::Pivot {

// Whether the request is a knowledge question that takes the detour.
bool applies(const ChatRequest& request);

}  // namespace kettlemoor::Pivot
