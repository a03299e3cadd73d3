/*
 * Joins a command-line program's input and output to the tool server's Unix socket, and supplies
 * the low-level routines the server uses on its own side. A relay connects, sends one JSON line
 * holding the token, and then leaves the copying to two detached threads with blocking reads. The
 * server reads the same stream through LineReader, which polls instead, so that a stop request is
 * noticed between reads. Both sides write through writeAll, so short and interrupted writes are
 * dealt with in one place.
 */
#include "Kettlemoor/Agent/Loop/AgentBridge.hpp"

#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <semaphore>
#include <system_error>
#include <thread>

#include <nlohmann/json.hpp>

namespace kettlemoor::AgentBridge {

namespace {

constexpr std::size_t chunkSize = 65'536;
constexpr std::size_t longestLine = 4'194'304;
constexpr int pollMilliseconds = 200;

// MSG_NOSIGNAL turns a closed peer into an error return, but send works on sockets only. A relay's
// output may be a pipe or a terminal, where send fails with ENOTSOCK and a plain write takes over.
ssize_t writeSome(int fd, const char* data, std::size_t size) {
    const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
    if (sent < 0 && errno == ENOTSOCK) return ::write(fd, data, size);
    return sent;
}

}  // namespace

std::optional<sockaddr_un> address(std::string_view path) {
    sockaddr_un record{};
    // One byte short of the BSD record, whose length byte takes the first place.
    constexpr std::size_t longest = 103;
    // A path of 103 bytes passes and one of 104 gives nothing. Only the path's own bytes are
    // copied below; the zeroed record supplies the terminating NUL.
    if (path.size() > longest) return std::nullopt;
    record.sun_family = AF_UNIX;
    std::memcpy(record.sun_path, path.data(), path.size());
    return record;
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = writeSome(fd, data.data(), data.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        // A short write keeps the rest: if 4 of 10 bytes went out, the next round sends the last
        // 6.
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
    return difference == 0;
}

// A read of 0 bytes is the end of the input. Neither descriptor is closed here; that stays with
// the caller.
void pump(int from, int to) {
    std::array<char, chunkSize> chunk;
    for (;;) {
        const ssize_t got = ::read(from, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return;
        if (!writeAll(to, std::string_view(chunk.data(), static_cast<std::size_t>(got)))) return;
    }
}

std::string newToken() {
    std::array<unsigned char, 32> bytes;
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // getrandom may deliver fewer bytes than asked for, so each round fills only the part
        // still open.
        const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw std::system_error(errno, std::generic_category(), "getrandom");
        filled += static_cast<std::size_t>(got);
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string token;
    for (const unsigned char byte : bytes) {
        // High half first: byte 0xA7 becomes "a7".
        token += digits[byte >> 4];
        token += digits[byte & 0xF];
    }
    return token;
}

void relay(const std::string& socketPath) {
    // The plain write in writeSome has no flag against SIGPIPE, so without this a closed output
    // pipe would end the process before the relay could return its status.
    std::signal(SIGPIPE, SIG_IGN);
    const char* token = std::getenv("TESSEL_BRIDGE_TOKEN");
    if (!token || !*token) {
        std::fputs("TESSEL_BRIDGE_TOKEN 이 없어요\n", stderr);
        std::fflush(stderr);
        std::_Exit(2);
    }
    const int status = relay(socketPath, token, STDIN_FILENO, STDOUT_FILENO);
    // _Exit flushes no streams, hence the flush first. It also skips static destructors, which
    // must not run while a detached copying thread may still be blocked in a read.
    std::fflush(nullptr);
    std::_Exit(status);
}

int relay(const std::string& socketPath, const std::string& token, int input, int output) {
    const auto record = address(socketPath);
    if (!record) return 1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 1;
    const std::string hello =
        nlohmann::json{{"token", token}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&*record), sizeof *record) != 0 || !writeAll(fd, hello)) {
        ::close(fd);
        return 1;
    }

    // A copying thread may outlive this call, still blocked in a read of the input; whoever is
    // last of the two threads and this call closes the socket.
    struct Shared {
        int fd;
        // Room for two permits, because both threads release while this call acquires just once.
        std::counting_semaphore<2> ended{0};
        std::atomic<int> users{3};
        void release() {
            if (--users == 0) ::close(fd);
        }
    };
    auto shared = std::make_shared<Shared>();
    shared->fd = fd;
    std::thread([shared, input] { pump(input, shared->fd); shared->ended.release(); shared->release(); }).detach();
    std::thread([shared, output] { pump(shared->fd, output); shared->ended.release(); shared->release(); }).detach();
    // The first direction to end wakes this call; the shutdown then unblocks a thread still
    // reading or writing the socket.
    shared->ended.acquire();
    ::shutdown(fd, SHUT_RDWR);
    shared->release();
    return 0;
}

std::optional<std::string> LineReader::next(const std::function<bool()>& stop) {
    std::array<char, chunkSize> chunk;
    for (;;) {
        // The buffer is searched before the stop check, so complete lines already received are
        // still handed out after a stop. Bytes behind the line feed stay for the next call: "a\nb"
        // returns "a" and keeps "b".
        if (const auto end = buf_.find('\n'); end != std::string::npos) {
            std::string line = buf_.substr(0, end);
            buf_.erase(0, end + 1);
            return line;
        }
        if (buf_.size() >= longestLine || stop()) return std::nullopt;
        pollfd watched{fd_, POLLIN, 0};
        const int ready = ::poll(&watched, 1, pollMilliseconds);
        if (ready < 0 && errno != EINTR) return std::nullopt;
        // A timeout or an interrupted poll goes round again, which is what brings the stop check
        // back.
        if (ready <= 0) continue;
        ssize_t got;
        do got = ::read(fd_, chunk.data(), chunk.size());
        while (got < 0 && errno == EINTR);
        // At the end of the stream an unfinished last line is dropped, not returned.
        if (got <= 0) return std::nullopt;
        buf_.append(chunk.data(), static_cast<std::size_t>(got));
    }
}

}  // namespace kettlemoor::AgentBridge
