#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <unicode/uversion.h>

#include "Kettlemoor/Drift/Day/DayLog.hpp"

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace kettlemoor {

// The day record as a CSV file for a spreadsheet.
struct DayExport {
    // Asks the user where to save, proposing a file name; none when cancelled. The program's
    // windowed part installs it; without one nothing is exported.
    static inline std::function<std::optional<std::filesystem::path>(const std::string& name)> savePanel;

    // "하루 기록.csv" in the user's language.
    static std::string suggestedName();
    // A byte-order mark and the CSV text, UTF-8, written atomically. Throws tessel::FileError.
    static void write(const std::filesystem::path& path, const DayLog& log, const icu::Calendar& calendar);
};

}  // namespace kettlemoor
