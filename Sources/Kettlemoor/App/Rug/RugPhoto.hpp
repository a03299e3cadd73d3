#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <QImage>

namespace kettlemoor {

// The user's own picture printed on the rug: checked, cut out when the cut is clear, scaled down
// and stored as one PNG in the data folder.
struct RugPhoto {
    enum class Problem { tooBig, notImage, tooSmall, tooLarge, unreadable, unsaved };

    static constexpr std::size_t maxBytes = 30'000'000;
    static constexpr long long maxPixels = 100'000'000;
    static constexpr int minSide = 16;
    static constexpr int loadSide = 2048;
    static constexpr int storedSide = 1024;

    // The stored photo: "RugPhoto.png" in the program's data folder.
    static std::filesystem::path url();
    // Checks, prepares and stores the picked file; none means stored. Any thread.
    static std::optional<Problem> save(const std::filesystem::path& from);
    static std::optional<Problem> save(const std::filesystem::path& from, const std::filesystem::path& to);
    // The picture to store, from the file's bytes.
    static std::variant<QImage, Problem> prepare(std::string_view data, bool useVision);
    // When the stored photo last changed; none without one.
    static std::optional<std::filesystem::file_time_type> stamp();
    static std::optional<std::filesystem::file_time_type> stamp(const std::filesystem::path& file);
    // The text shown for a problem, localised.
    static std::string message(Problem problem);
};

}  // namespace kettlemoor
