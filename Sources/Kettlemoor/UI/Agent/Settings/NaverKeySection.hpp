#pragma once

#include <memory>
#include <string>

#include "ViewKit/View.hpp"

namespace platform {
class SecretStore;
}

namespace kettlemoor {

struct AgentPanelState;

// The price-check key: the user's own Naver shopping-search id and secret, saved to the keyring.
// The fields never show a stored key.
namespace NaverKeySection {

// Spaces and tabs cut from both ends; line breaks stay.
std::string trimmed(const std::string& text);
// Saves the typed id and secret: on success the fields empty and the note says so; on failure
// the fields keep what was typed.
void save(platform::SecretStore& keyring, AgentPanelState& state);

viewkit::View body(platform::SecretStore& keyring, std::shared_ptr<AgentPanelState> state);

}  // namespace NaverKeySection

}  // namespace kettlemoor
