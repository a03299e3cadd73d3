#pragma once

namespace kettlemoor {

// The command-line modes "--metrics-dump" and "--speed-test". Each prints its report and returns
// the process's exit status. Both need the program's main queue installed
// (platform::MainQueue::setShared) and run on its thread.
int runMetricsDump();
int runSpeedTest();

}  // namespace kettlemoor
