#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Platform/RunFolder.hpp"
#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor {

// What the AI drawing clients share.
struct AICharacterClient {
    AICharacterClient() = delete;

    // Thrown when the caller cancelled a drawing; it is never shown as a failure.
    struct Cancelled : std::runtime_error {
        Cancelled() : std::runtime_error("cancelled") {}
    };

    // The picture as it goes to an AI program: its longer side at most maxPixel, over white,
    // as JPEG of quality 0.85. None when it cannot be encoded.
    static std::optional<std::string> jpeg(const tessel::RGBAImage& picture, int maxPixel);
};

// A private folder for one run of an AI program in the user's temporary folder (see
// platform::RunFolder), removed with everything in it when the value goes. Only this user can
// enter it: the user's pictures, the question or the tool server's token wait there while the AI
// program works.
class WorkFolder {
public:
    // Every prefix a work folder is made with: what a killed copy left under them is swept.
    static constexpr std::array<std::string_view, 5> prefixes = {"kettlemoor-ask-", "tessel-agent-", "marlo-agent-",
                                                                 "marlo-claude-", "marlo-chatgpt-"};

    // Throws the file system's error when the folder cannot be made.
    explicit WorkFolder(std::string_view prefix) : folder_(prefix) {}
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const std::filesystem::path& path() const { return folder_.path(); }

    // A new file of the folder holding bytes, readable by this user only. Throws the file
    // system's error; an existing file or link of that name is refused.
    void write(std::string_view name, std::string_view bytes) const;

    // The work folders in the temporary folder that a copy killed amid a run left; how many.
    static std::size_t removeLeftovers();

private:
    platform::RunFolder folder_;
};

}  // namespace kettlemoor
