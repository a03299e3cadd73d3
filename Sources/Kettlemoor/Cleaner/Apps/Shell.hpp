#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kettlemoor {

// Runs a system tool and reads what it prints.
struct Shell {
    struct Result {
        std::int32_t status = -1;  // the tool's exit status; -1 when it did not run to its end here
        std::string out;           // its standard output, invalid UTF-8 repaired
        friend bool operator==(const Result&, const Result&) = default;
    };
    // What the scans take instead of calling run() themselves, so tests can answer for the tools.
    using Runner = std::function<Result(const std::vector<std::string>&)>;

    // argv[0] is the tool's absolute path: no search of PATH, no shell. The tool inherits the
    // program's standard input, environment and folder; its standard error is discarded and no
    // other descriptor of the program reaches it. The call returns when the output ends; a tool
    // still printing after `timeout` seconds, or at the program's end (platform::ChildRuns), is
    // sent SIGTERM and given 2 more seconds, then the result is -1. A tool that outlives that is
    // left running but still reaped when it ends.
    static Result run(const std::vector<std::string>& argv, double timeout);
    // run() with the 60-second limit every caller uses.
    static Runner standard();
};

}  // namespace kettlemoor
