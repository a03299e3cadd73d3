#pragma once

#include <string>
#include <vector>

#include "Kettlemoor/App/SocialQA/SocialQALines.hpp"

namespace kettlemoor {

// Captures the run's printed lines (without their "QA " prefix) for the life of the fixture.
struct CapturedQALines {
    CapturedQALines() {
        SocialQALines::setSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~CapturedQALines() { SocialQALines::setSink({}); }
    CapturedQALines(const CapturedQALines&) = delete;
    CapturedQALines& operator=(const CapturedQALines&) = delete;

    std::vector<std::string> lines;
};

}  // namespace kettlemoor
