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

// Has the user's Codex program, signed in with ChatGPT, draw the pictures of a custom character:
// pixel mode draws every slot as chibi pixel art on magenta after the bundled style guide; photo
// mode draws only the empty slots as the same individual in the picture's own style. A plain
// value; status and draw block the calling thread.
struct ChatGPTCharacterClient {
    using Environment = std::map<std::string, std::string>;
    using Photos = std::map<CustomSlot, tessel::RGBAImage>;
    // (number of the picture now being drawn, number to draw)
    using Progress = std::function<void(int, int)>;

    // The result of one child process. status is the exit code, 128 + the signal that ended it,
    // or -1 when it was not started or was stopped; out is its standard output and error as one
    // text, empty unless it ended by itself.
    struct RunResult {
        int status = -1;
        std::string out;
        bool timedOut = false;
        friend bool operator==(const RunResult&, const RunResult&) = default;
    };

    class Status {
    public:
        enum class Kind { notInstalled, ready, notLoggedIn, apiKey, unknown };

        static Status notInstalled() { return Status(Kind::notInstalled); }
        static Status ready(std::string path) { return Status(Kind::ready, std::move(path)); }
        static Status notLoggedIn() { return Status(Kind::notLoggedIn); }
        static Status apiKey() { return Status(Kind::apiKey); }
        static Status unknown() { return Status(Kind::unknown); }

        Kind kind() const { return kind_; }
        // The Codex program's path when ready, else empty.
        const std::string& path() const { return path_; }
        // What to tell the user; nothing when ready.
        std::optional<std::string> note() const;

        friend bool operator==(const Status&, const Status&) = default;

    private:
        explicit Status(Kind kind, std::string path = {}) : kind_(kind), path_(std::move(path)) {}
        Kind kind_;
        std::string path_;
    };

    std::optional<std::string> codex;
    Environment environment;
    double loginTimeout = 15;
    double timeout = 180;
    std::optional<std::filesystem::path> styleReference;

    // The client every caller makes: the process environment, the usual limits and the bundled
    // style guide.
    static ChatGPTCharacterClient standard(std::optional<std::string> codex = std::nullopt);

    static const std::string& noPicture();

    // Runs one program to its end or its time limit and collects what it printed. args[0] is
    // the program file, used as given; env is the child's whole environment; input goes to its
    // standard input (none: the null device). On time-out, cancellation or the program's end
    // (platform::ChildRuns) its process group is sent SIGTERM and, 2 s later if still running,
    // SIGKILL. The limit counts from before the start, on the clock's uptime. Blocks the calling
    // thread, which the child must not outlive.
    static RunResult run(const std::vector<std::string>& args, const Environment& env,
                         const std::optional<std::filesystem::path>& cwd, const std::optional<std::string>& input,
                         double timeout, std::stop_token cancel = {},
                         const platform::Clock& clock = platform::SystemClock::shared());

    // The chosen program when codex is set, else the first executable of the usual places.
    std::optional<std::string> codexPath() const;
    // Blocks for up to loginTimeout.
    Status status(std::stop_token cancel = {}) const;
    static Status parseLogin(std::string_view output, const std::string& codex);
    // The allow-list of environment (ChildEnvironment) with PATH led by Codex's own folder.
    Environment childEnvironment(const std::string& codex) const;
    // The style guide picture of the installed resources, or none.
    static std::optional<std::filesystem::path> bundledStyleReference();

    // The drawn pictures by slot; slots that failed are absent. Throws tessel::ArtFailure with
    // the user's message when nothing was drawn, the file system's error of the work folder, and
    // AICharacterClient::Cancelled once cancel is requested.
    Photos draw(const Photos& photos, bool real, const Progress& progress, std::stop_token cancel = {}) const;

    // What follows the program's path on a drawing run.
    static std::vector<std::string> arguments(const std::filesystem::path& workdir, const std::filesystem::path& lastMessage,
                                              const std::vector<std::filesystem::path>& images);
    static std::string prompt(CustomSlot slot);
    static std::string realPrompt(CustomSlot slot);
    static std::string instruction(CustomSlot slot, const std::filesystem::path& output);
    static std::string realInstruction(CustomSlot slot, const std::filesystem::path& output);
    // The user's message for what Codex printed, when it says something known.
    static std::optional<tessel::ArtFailure> failure(std::string_view output);
    // When a usage limit ends, as the display locale shows it.
    static std::optional<std::string> retryTime(std::string_view output);

private:
    tessel::RGBAImage drawOne(const tessel::RGBAImage& picture, CustomSlot slot,
                              const std::optional<std::filesystem::path>& style, bool real, const std::string& codex,
                              std::stop_token cancel) const;
};

}  // namespace kettlemoor
