#pragma once

#include <filesystem>
#include <string>

#include "Kettlemoor/Cleaner/Security/SecurityReport.hpp"

namespace kettlemoor {

class DashboardRenderRun;
class SystemMonitor;

// The security screens of the dashboard render run.
struct SecurityQA {
    // security, security-full (the live scan, the second at its whole height), security-sample
    // (whole height) and dashboard-security-alert (the sample report): a read-only scan of this
    // machine, drawn through the run's dashboard pages. The shared centre ends without a report,
    // also when a picture fails.
    static void render(DashboardRenderRun& run, SystemMonitor& monitor, const std::filesystem::path& to);
    // The same over a scan already made.
    static void render(DashboardRenderRun& run, SystemMonitor& monitor, const std::filesystem::path& to,
                       const SecurityReport& live);

    // The live report with sample findings that fill every part of the page: the automatic login
    // row at danger, three sample items before the scanned ones.
    static SecurityReport sample(SecurityReport live, const std::string& home);
};

}  // namespace kettlemoor
