#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kettlemoor {

// Runs a program by its absolute path with an argument list (no shell, no search of PATH),
// with standard input and error on the null device, and collects its standard output. A program
// still running after `timeout` seconds is killed; output beyond maxOutput bytes ends the run.
// Nothing when it cannot be started, was killed, or wrote too much.
std::optional<std::string> runForOutput(const std::string& path, const std::vector<std::string>& arguments,
                                        double timeout, std::size_t maxOutput = 1 << 20);

}  // namespace kettlemoor
