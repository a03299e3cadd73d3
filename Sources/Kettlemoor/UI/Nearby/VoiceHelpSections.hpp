#pragma once

#include <functional>
#include <memory>

#include "Platform/Settings/SettingsStore.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The walkie-talkie's and remote help's switches, as the plugins page shows those features.
struct VoiceHelpSections {
    static constexpr std::string_view voiceKey = "social.voice";
    static constexpr std::string_view remoteKey = "social.remoteHelp";

    std::shared_ptr<platform::SettingsStore> store;
    // Called when the walkie-talkie is switched off (it ends the talk under way).
    std::function<void()> voiceOff;

    viewkit::View walkie() const;
    viewkit::View remote() const;

private:
    viewkit::View switchRow(const std::string& title, std::string_view key, std::function<void(bool)> changed) const;
    viewkit::View socialOffNote() const;
};

}  // namespace kettlemoor
