#pragma once

#include <sys/un.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kettlemoor {

// The two ends of the tool-server socket share these: the relay that an AI command-line program
// starts as its tool server, and the routines both ends read and write the socket with.
namespace AgentBridge {

// The Unix-domain address of a path; nothing for a path of more than 103 bytes.
std::optional<sockaddr_un> address(std::string_view path);

// Writes every byte, repeating interrupted writes; false when a write fails or writes nothing.
// A closed peer never raises SIGPIPE.
bool writeAll(int fd, std::string_view data);

// Equality of two texts in a time that does not depend on where they first differ.
bool same(std::string_view a, std::string_view b);

// Copies from one descriptor to the other until the input ends or a write fails.
void pump(int from, int to);

// 32 bytes of the system's secure random generator as 64 lower-case hexadecimal digits.
std::string newToken();

// The --agent-bridge process: the token comes from TESSEL_BRIDGE_TOKEN. Never returns.
[[noreturn]] void relay(const std::string& socketPath);

// Connects to the server, presents the token and then joins input and output to the socket
// both ways until either direction ends. 0 once a direction ended, 1 when the server could not
// be reached.
int relay(const std::string& socketPath, const std::string& token, int input, int output);

// Reads newline-ended lines from a descriptor, polling so that a stop request is seen within
// 200 ms. A line of 4 MiB without a line feed ends the stream.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}
    std::optional<std::string> next(const std::function<bool()>& stop);

private:
    int fd_;
    std::string buf_;
};

}  // namespace AgentBridge

}  // namespace kettlemoor
