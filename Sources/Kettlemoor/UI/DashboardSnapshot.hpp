#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "ViewKit/View.hpp"

namespace kettlemoor {

class AppSettings;
class SystemMonitor;

// The errors of writing a picture, by the numbers the program reports them with.
enum class FileError { fileWriteUnknown = 512 };
const std::error_category& fileErrorCategory();
std::error_code make_error_code(FileError error);

// The screenshot modes: every picture of a view is drawn here.
class DashboardSnapshot {
public:
    DashboardSnapshot() = delete;

    // The appearance names callers pass.
    static constexpr std::string_view aqua = "NSAppearanceNameAqua";
    static constexpr std::string_view darkAqua = "NSAppearanceNameDarkAqua";

    // Lays the view out off screen at 400 x 700 points, lets it settle and size itself to its
    // content, draws it at two pixels per point over the window background of the named
    // appearance and writes a PNG. Throws std::system_error: FileError::fileWriteUnknown when
    // there is nothing to draw or the PNG cannot be made, the file system's error when the write
    // fails. Main thread only; the Qt application must exist and its loop must not be running.
    static void snapshot(const viewkit::View& view, std::string_view appearance, const std::filesystem::path& to);

    // The body of --render-dashboard: samples the machine, then writes the group QA_ONLY names or
    // the full sequence of dashboard screens into the folder. Throws the first error of any step;
    // the images written before it stay.
    static void render(const std::filesystem::path& to);
    // The photo path the run sets: QA_PHOTO whenever it is set (empty included), else the
    // program's bundled photo, when there is one.
    static std::optional<std::string> qaPhoto();

    // The renders the run calls, each into the folder, light images before dark ones.
    // settings-update-available, dashboard-update-available: with the sample update on offer.
    static void renderUpdate(SystemMonitor& monitor, AppSettings& settings, const std::filesystem::path& to);
    // dashboard: the main page with the dog.
    static void renderPages(SystemMonitor& monitor, AppSettings& settings, const std::filesystem::path& to);
    // cleaner, cleaner-files, cleaner-dev, cleaner-agents, cleaner-result.
    static void renderCleaner(SystemMonitor& monitor, const std::filesystem::path& to);
};

}  // namespace kettlemoor

template <>
struct std::is_error_code_enum<kettlemoor::FileError> : std::true_type {};
