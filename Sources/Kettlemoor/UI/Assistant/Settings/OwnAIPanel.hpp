#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Kettlemoor/Assistant/Engines/BYOSettings.hpp"
#include "Kettlemoor/UI/Assistant/Settings/SettingsPageState.hpp"
#include "ViewKit/Binding.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The own-AI panel of the assistant settings page: which AI answers (the computer itself or the
// user's Claude, ChatGPT or Gemini), reached with an API key kept in the keyring or through the
// provider's command-line program, the model, whether personal data may go to it, and the last
// failure. A typed key reaches the keyring only after the provider has accepted it. Main thread.
class OwnAIPanel {
public:
    explicit OwnAIPanel(std::shared_ptr<SettingsPageState> state) : state_(std::move(state)) {}

    viewkit::View body() const;

    // Choosing a provider clears the last failure, the result line and the typed key.
    viewkit::Binding<std::optional<BYOProvider>> providerBinding() const;

    // "연결 확인" of the key rows: the typed key (trimmed), else the stored one.
    void verifyKey(BYOProvider provider) const;
    // "연결 확인" of the command-line rows.
    void checkProgram(BYOProvider provider) const;
    // "키 지우기".
    void deleteKey(BYOProvider provider) const;

    // The note under the engine choice: what answers when the user's AI cannot.
    static std::string fallbackNote();

private:
    viewkit::View keyRows(BYOProvider provider) const;
    viewkit::View cliRows(BYOProvider provider) const;
    viewkit::View modelRow(BYOProvider provider) const;
    viewkit::View shareNote(BYOProvider provider) const;
    void changed() const;

    std::shared_ptr<SettingsPageState> state_;
};

}  // namespace kettlemoor
