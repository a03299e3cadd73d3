#pragma once

#include <functional>
#include <ostream>
#include <string_view>

namespace kettlemoor {

// "실패: " and the reason, on one line.
void writeFailure(std::ostream& err, std::string_view description);

// Runs body: 0 when it returns, 1 after writing its failure when it throws. Our own errors carry
// the reason whole; a file system error names the system's reason and the path.
int reportingFailure(std::ostream& err, const std::function<void()>& body);

}  // namespace kettlemoor
