/*
 * Relays between the browser's pipes and the program's Unix socket in one poll loop on one thread.
 * Browser bytes are gathered in frames_ and program bytes in lines_, so a message may arrive in
 * pieces, and both directions pass through compactObject before they are written on. program_ is
 * -1 while there is no connection, and nextTry_ then sets when run tries again. Bad input from the
 * browser ends the host, while trouble on the program's side costs at most that connection.
 */
#include "TabHost/TabHostRelay.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>

#include <nlohmann/json.hpp>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "TesselCore/JsonDepth.hpp"

namespace tabhost {

namespace {

// To the program's socket with send(), which reports a closed peer instead of raising SIGPIPE.
bool writeAll(int fd, std::string_view bytes, bool socket) {
    // One call may take only part of the bytes, so the rest is offered again until nothing is
    // left.
    while (!bytes.empty()) {
        const auto n = socket ? ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) : ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A message's compact form, which holds no line break; none when it is not a JSON object or nests
// deeper than any message of the extension or the program does.
std::optional<std::string> compactObject(std::string_view text) {
    const auto message = tessel::jsondepth::parse(text).value;
    if (message.is_discarded() || !message.is_object()) return std::nullopt;
    // Line breaks inside strings come out escaped, so the newline added by the caller is the only
    // one. The replace handler substitutes invalid UTF-8 where dump would otherwise throw.
    return message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

TabHostRelay::TabHostRelay(int fromBrowser, int toBrowser, std::filesystem::path socket, TabExtension::Family family,
                           pid_t browser, std::chrono::milliseconds retry)
    : fromBrowser_(fromBrowser), toBrowser_(toBrowser), socket_(std::move(socket)), retry_(retry) {
    // For example {"hello":{"family":"firefox","pid":1234}} and a newline.
    hello_ = nlohmann::json{{"hello", {{"family", TabExtension::name(family)}, {"pid", browser}}}}.dump() + "\n";
}

TabHostRelay::~TabHostRelay() { dropProgram(); }

void TabHostRelay::connectProgram() {
    // Set before anything can fail, so that each early return below still waits a full retry
    // period.
    nextTry_ = std::chrono::steady_clock::now() + retry_;
    // The socket lies in a folder only this user can enter; anything else is not our program's.
    if (!TabExtension::privateFolder(socket_.parent_path(), false)) return;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const auto& path = socket_.native();
    // The path must leave room for its terminator: with a 108-byte sun_path, 107 bytes fit.
    if (path.size() >= sizeof address.sun_path) return;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    // The greeting is sent before program_ is set, so no relayed message can come ahead of it.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || !writeAll(fd, hello_, true)) {
        ::close(fd);
        return;
    }
    program_ = fd;
}

void TabHostRelay::dropProgram() {
    if (program_ < 0) return;
    ::close(program_);
    program_ = -1;
    // Half a line from the old connection must not be joined to the first line of the next one.
    lines_.clear();
    nextTry_ = std::chrono::steady_clock::now() + retry_;
}

bool TabHostRelay::fromBrowser() {
    char chunk[65536];
    const auto n = ::read(fromBrowser_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) return true;
    if (n <= 0) {
        browserEnded_ = true;
        // An end between frames is a normal close; an end inside a frame returns false, and run
        // then treats it as damage.
        return !frames_.midFrame();
    }
    frames_.feed({chunk, static_cast<std::size_t>(n)});
    std::string message;
    // One read may complete several frames, or none.
    for (auto step = frames_.next(message); step != NativeFrameReader::Step::more; step = frames_.next(message)) {
        if (step == NativeFrameReader::Step::damaged) return false;
        const auto line = compactObject(message);
        if (!line) return false;
        // After a failed write the remaining messages are still checked, but no longer sent.
        if (program_ >= 0 && !writeAll(program_, *line + "\n", true)) dropProgram();
    }
    return true;
}

void TabHostRelay::fromProgram() {
    char chunk[65536];
    const auto n = ::read(program_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) return;
    if (n <= 0) {
        dropProgram();
        return;
    }
    lines_.append(chunk, static_cast<std::size_t>(n));
    for (auto end = lines_.find('\n'); end != std::string::npos; end = lines_.find('\n')) {
        // A line longer than a browser takes ends the program's connection.
        if (end > NativeFrame::toBrowserLimit) break;
        const auto line = compactObject(std::string_view(lines_).substr(0, end));
        lines_.erase(0, end + 1);
        const auto frame = line ? NativeFrame::encode(*line) : std::nullopt;
        if (frame && !writeAll(toBrowser_, *frame, false)) {
            browserEnded_ = true;
            return;
        }
    }
    // Without a newline, find gives npos and the minimum is the size of the unfinished line, so a
    // line that never ends cannot grow lines_ without bound.
    if (std::min(lines_.find('\n'), lines_.size()) > NativeFrame::toBrowserLimit) dropProgram();
}

int TabHostRelay::run() {
    connectProgram();
    while (!browserEnded_) {
        pollfd watched[2] = {{fromBrowser_, POLLIN, 0}, {program_, POLLIN, 0}};
        int timeout = -1;
        // With the program connected, poll waits without a limit; otherwise it wakes for the next
        // attempt. An overdue attempt gives 0, because a negative timeout would mean waiting
        // forever.
        if (program_ < 0) {
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextTry_ - std::chrono::steady_clock::now());
            timeout = static_cast<int>(std::max<std::int64_t>(0, wait.count()));
        }
        const int ready = ::poll(watched, program_ >= 0 ? 2 : 1, timeout);
        if (ready < 0 && errno != EINTR) break;
        if (watched[0].revents != 0 && !fromBrowser()) {
            std::cerr << "kettlemoor-tab-host: the browser sent a damaged message; closing\n";
            dropProgram();
            return 1;
        }
        // program_ is tested again because fromBrowser may just have closed it.
        if (program_ >= 0 && watched[1].revents != 0) fromProgram();
        if (program_ < 0 && std::chrono::steady_clock::now() >= nextTry_) connectProgram();
    }
    dropProgram();
    return 0;
}

}  // namespace tabhost
