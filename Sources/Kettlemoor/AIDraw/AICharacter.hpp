#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Platform/ChildRuns.hpp"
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

// A private folder for one drawing, "<prefix><UUID>" in the user's temporary folder, removed
// with everything in it when the value goes, or by an end that gives up on the run. Only this
// user can enter it: the user's pictures wait there while the AI program works.
class WorkFolder {
public:
    // Throws the file system's error when the folder cannot be made.
    explicit WorkFolder(std::string_view prefix);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // A new file of the folder holding bytes, readable by this user only. Throws the file
    // system's error; an existing file or link of that name is refused.
    void write(std::string_view name, std::string_view bytes) const;

private:
    std::filesystem::path path_;
    platform::ChildRuns::Entry listed_;
};

}  // namespace kettlemoor
