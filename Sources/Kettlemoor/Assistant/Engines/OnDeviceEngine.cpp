/*
 * Stands in for a local model by refusing each request with a fixed reason, keeping no state.
 */
#include "Kettlemoor/Assistant/Engines/OnDeviceEngine.hpp"

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

OnDeviceEngine& OnDeviceEngine::shared() {
    static OnDeviceEngine engine;
    return engine;
}

std::optional<std::string> OnDeviceEngine::unavailableReason() {
    return tessel::L("이 컴퓨터에는 기기 안에서 도는 AI 모델이 없어요.");
}

// Dereferenced without a test, which holds only while unavailableReason always returns a text.
ChatReply OnDeviceEngine::answer(const ChatRequest&) { return ChatError::unavailable(*unavailableReason()); }

OnDeviceEngine::Line OnDeviceEngine::line(const tessel::Persona&, const std::string&) {
    return {std::nullopt, "no on-device language model on this system"};
}

}  // namespace kettlemoor
