#pragma once

#include <optional>
#include <string>

#include "Kettlemoor/Assistant/Engines/ChatEngine.hpp"
#include "TesselCore/Persona.hpp"

namespace kettlemoor {

// The model that would run on this computer. Linux desktops offer no system language model, so
// it is always unavailable and says why.
class OnDeviceEngine : public ChatEngine {
public:
    static OnDeviceEngine& shared();
    // None when the model can be used, else the reason in Korean.
    static std::optional<std::string> unavailableReason();

    bool strong() const override { return false; }
    ChatReply answer(const ChatRequest& request) override;
    struct Line {
        std::optional<std::string> text;
        std::string failure;  // a plain technical description when there is no text
    };
    // One short line about the situation in the persona's voice.
    Line line(const tessel::Persona& persona, const std::string& situation);
};

}  // namespace kettlemoor
