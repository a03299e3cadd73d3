#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "Kettlemoor/Drift/Day/DayLog.hpp"
#include "Kettlemoor/Drift/DriftLog.hpp"

namespace kettlemoor {

// The guard's log, Drift.json in the program's data folder (the suite's own in a test run).
struct DriftFile {
    // While set, neither Drift.json nor Day.json is read or written (screenshot renders).
    static inline bool off = false;

    // The program's data folder, or the folder a test chose.
    static std::filesystem::path folder();
    static void setFolder(std::filesystem::path folder);  // empty: the data folder again
    static std::filesystem::path url();

    // Atomic; a failure leaves the old file and is not reported.
    static void write(const DriftLog& log);
    // The stored log, or an empty one. A file that does not decode is moved aside to
    // "<name>.corrupt" (numbered from the second copy on) so that the next write cannot replace it
    // unseen.
    static DriftLog read();
};

// The day record, Day.json beside Drift.json.
struct DayFile {
    static std::filesystem::path url();
    static void write(const DayLog& log);
    static DayLog read();
};

// drift-dry-run.log beside Drift.json: what the guard would have closed in a dry run. A line that
// would take the log past maxBytes first moves it to "drift-dry-run.log.1", over the older one.
struct DriftLogLine {
    static constexpr std::size_t maxBytes = 1024 * 1024;
    static std::filesystem::path url();
    // Appends "<UTC time> <text>\n" and echoes it to standard error; failures are not reported.
    static void write(std::string_view text);
};

}  // namespace kettlemoor
