#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Sprite/Custom/CustomSlot.hpp"
#include "Platform/Clock.hpp"
#include "TesselCore/FrameArt.hpp"
#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor {

class AppSettings;

// Has the user's Claude Code draw a whole character as frames.json: the pictures and the style
// guide go into a private work folder, Claude Code runs locked down (only Read and Write inside
// that folder, no tool servers) and, when refine is on, improves its drawing once after seeing
// the program's own render of it. A plain value; draw blocks the calling thread.
struct ClaudeCharacterClient {
    using Environment = std::map<std::string, std::string>;
    using Photos = std::map<CustomSlot, tessel::RGBAImage>;
    // (step, number of steps), called before each drawing run.
    using Progress = std::function<void(int, int)>;

    std::optional<std::string> claude;
    Environment environment;
    // Never logged or put on a command line: it reaches Claude Code only through its environment.
    std::optional<std::string> token;
    // draw first fills a missing token from the desktop keyring.
    bool keychain = true;
    // Drawing without a token, with Claude Code's own login on this machine, is allowed.
    bool useCLILogin = false;
    // A second run improves the first drawing.
    bool refine = true;
    double versionTimeout = 15;
    double timeout = 600;
    // The clock the two time limits are counted on.
    const platform::Clock* clock = &platform::SystemClock::shared();
    int maxTurns = 8;
    std::optional<std::filesystem::path> styleReference;

    static constexpr std::string_view model = "claude-sonnet-5";

    static const std::string& noFrames();
    static const std::string& tooSlow();
    static const std::string& noSafeMode();

    // The client the program uses: the process environment, the token from the keyring, the
    // two Claude switches of the settings, the bundled style guide.
    static ClaudeCharacterClient current(const AppSettings& settings);

    // The chosen program when claude is set, else the first executable of the usual places.
    std::optional<std::string> claudePath() const;
    // The allow-list of environment (ChildEnvironment) with PATH led by Claude Code's folder,
    // and the token when there is one.
    Environment childEnvironment(const std::string& claudePath) const;

    // Every pose of the character drawn from the given pictures. Throws tessel::ArtFailure with
    // the user's message, the file system's error of the work folder, and the cancellation error
    // once cancel is requested.
    tessel::FrameArt draw(const Photos& photos, const Progress& progress, std::stop_token cancel = {}) const;

    // What follows the program's path on every drawing run; optional flags only when help
    // names them.
    static std::vector<std::string> arguments(std::string_view help, int maxTurns);
    static std::string drawPrompt(const std::vector<std::string>& photos);
    static std::string refinePrompt(const std::vector<std::string>& photos);
    // The built-in tan cat's first walk frame, one row per line.
    static const std::string& example();
    static std::string png(const tessel::RGBAImage& image);
    // The user's message for what Claude Code printed, when it says something known.
    static std::optional<tessel::ArtFailure> failure(std::string_view output, bool token);
    // When a usage limit ends, as the display locale shows it.
    static std::optional<std::string> resetTime(std::string_view output);
};

}  // namespace kettlemoor
