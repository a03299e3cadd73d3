#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

#include "ViewKit/View.hpp"

namespace kettlemoor {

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
};

}  // namespace kettlemoor

template <>
struct std::is_error_code_enum<kettlemoor::FileError> : std::true_type {};
