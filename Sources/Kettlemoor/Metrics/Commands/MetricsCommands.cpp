/*
 * Runs one metrics task per call, prints to standard output and turns the outcome into an exit
 * status.
 */
#include "Kettlemoor/Metrics/Commands/MetricsCommands.hpp"

#include <iostream>

#include "Kettlemoor/Metrics/Commands/MetricsCLI.hpp"
#include "Kettlemoor/Metrics/Commands/SpeedRow.hpp"
#include "Kettlemoor/Metrics/Commands/SpeedTest.hpp"

namespace kettlemoor {

int runMetricsDump() {
    MetricsCLI::run(std::cout, platform::MainQueue::shared());
    return 0;
}

int runSpeedTest() {
    // Measures on the calling thread, without SpeedTest::run(). A failure's own text is replaced
    // by a short message on standard error; a success is stored before it is printed.
    const auto result = SpeedTest::measure(SpeedTest::Tool::standard(), platform::MainQueue::shared().clock());
    const auto* reading = std::get_if<SpeedTest::Reading>(&result);
    if (!reading) {
        std::cerr << "측정 실패\n";
        return 1;
    }
    SpeedTest::shared().save(*reading);
    std::cout << "다운로드 " << SpeedRow::number(reading->downMbps) << " Mbps · 업로드 " << SpeedRow::number(reading->upMbps)
              << " Mbps\n";
    return 0;
}

}  // namespace kettlemoor
