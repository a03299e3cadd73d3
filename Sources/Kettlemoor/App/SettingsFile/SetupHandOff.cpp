/*
 * Lets a starting process find the copy already running and pass its files and links over a local
 * socket. Both sides compute the same Place from the user, display, settings folder and suite. The
 * running copy keeps an flock on the mark file and writes its socket path inside; a start tests
 * that lock, reads the path and sends one message. The lock decides whether a copy runs, and the
 * socket only carries the message, so a running copy without a usable socket still stops a second
 * one.
 */
#include "Kettlemoor/App/SettingsFile/SetupHandOff.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <utility>
#include <vector>

#include "Kettlemoor/App/SettingsFile/SetupHandOffKey.hpp"
#include "Kettlemoor/App/Shell/AppDelegate.hpp"
#include "Platform/Files.hpp"
#include "Platform/PrivateSocket.hpp"

namespace kettlemoor::SetupHandOff {
namespace {

// Applies to each blocking wait on its own. A hand-over has up to three (connect, write,
// disconnect), so it can hold a start for about 6 seconds.
constexpr int waitMilliseconds = 2000;
constexpr qsizetype maxMessageBytes = 64 * 1024;
// Opens every hand-over, so a connection that says nothing (a probe) is not taken for a start.
constexpr std::string_view greeting = "kettlemoor-start";

// Null while this process is not listening, which is how listen recognises a repeated call.
std::unique_ptr<QLocalServer>& server() {
    static std::unique_ptr<QLocalServer> instance;
    return instance;
}

// Only a process of this user may hand files over.
bool fromThisUser(const QLocalSocket& socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    // The kernel supplies the peer's user id, so the sender cannot make it up. If the query fails,
    // the peer counts as a stranger.
    return ::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::getuid();
}

// The message has no length field; the sender's disconnect marks its end. It is the greeting, then
// a zero byte before each item. The greeting alone splits into one part and calls open with an
// empty list; a greeting and one path give a list of one.
void receive(QLocalSocket* socket, const std::function<void(const std::vector<std::string>&)>& open) {
    auto message = std::make_shared<QByteArray>();
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, message] {
        message->append(socket->readAll());
        // Aborting also ends in the disconnected handler, which therefore checks the size again
        // and drops the message.
        if (message->size() > maxMessageBytes) socket->abort();
    });
    QObject::connect(socket, &QLocalSocket::disconnected, socket, [socket, message, open] {
        // Picks up bytes that arrived with the disconnect and were not yet read.
        message->append(socket->readAll());
        socket->deleteLater();
        if (message->size() > maxMessageBytes) return;
        const QList<QByteArray> parts = message->split('\0');
        // Splitting an empty message still yields one empty part, so front() is valid and a silent
        // connection fails this comparison.
        if (parts.front().toStdString() != greeting) return;
        std::vector<std::string> files;
        for (qsizetype i = 1; i < parts.size(); ++i) {
            if (!parts[i].isEmpty()) files.push_back(parts[i].toStdString());
        }
        open(files);
    });
}

// The display the program shows on: its X server's socket, or the Wayland display without X.
std::string displayName() {
    // A DISPLAY that is set but empty counts as unset. The "wayland:" prefix below keeps such
    // names apart from X keys.
    if (const char* x = std::getenv("DISPLAY"); x && *x) return displayKey(x);
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return wayland ? std::string("wayland:") + wayland : std::string();
}

// The settings folder, named also where it cannot be made (a read-only home, where the program
// still runs with its settings in memory).
std::string settingsFolderKey() {
    try {
        return folderKey(platform::files::configFolder());
    } catch (const platform::files::FileError&) {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        const char* home = std::getenv("HOME");
        return (config ? folderKey(config) : std::string()) + '\0' + (home ? folderKey(home) : std::string());
    }
}

// A folder of this user's alone in temporary, for when the usual name is taken by someone else:
// one made before (the first by name, so every start finds the same), else a new one.
std::optional<std::filesystem::path> privateFolder(const std::filesystem::path& temporary, const std::string& base) {
    std::vector<std::filesystem::path> made;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(temporary, error)) {
        const std::string name = entry.path().filename().string();
        // The 7 is the dash and the six characters mkdtemp fills in: "kettlemoor-1000" has 15
        // characters, so a match has 22.
        if (name.size() == base.size() + 7 && name.starts_with(base + "-") &&
            platform::privatesocket::isPrivateFolder(entry.path())) {
            made.push_back(entry.path());
        }
    }
    if (!made.empty()) return *std::min_element(made.begin(), made.end());
    // mkdtemp replaces the X's in place, so the string must be writable and afterwards holds the
    // real name.
    std::string pattern = (temporary / (base + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return std::nullopt;
    return std::filesystem::path(pattern);
}

// Strictly less, to leave a byte for the terminating zero: Linux has 108 bytes there, so 107 are
// usable.
bool fitsSocketAddress(const std::string& path) { return path.size() < sizeof(sockaddr_un::sun_path); }

std::string socketIn(const std::filesystem::path& meeting, const std::string& name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A relative value would point elsewhere in each working folder, so it is treated like a
    // missing one.
    if (!runtime || runtime[0] != '/') return (meeting / name).string();
    std::string path = (std::filesystem::path(runtime) / name).string();
    if (fitsSocketAddress(path)) return path;
    std::cerr << "XDG_RUNTIME_DIR(" << runtime << ")의 경로가 너무 길어서 그 안에 연결 통로를 만들 수 없어요 ("
              << sizeof(sockaddr_un::sun_path) - 1 << "바이트까지). 대신 " << meeting.string() << "에 만들어요\n";
    return (meeting / name).string();
}

// Owns the descriptor. Closing it also drops the flock taken through it.
struct MarkFile {
    int fd = -1;
    ~MarkFile() {
        if (fd >= 0) ::close(fd);
    }
};

MarkFile& heldMark() {
    static MarkFile mark;
    return mark;
}

// The socket the copy holding the mark writes down; none when nobody holds it.
std::optional<std::string> runningCopysSocket(const std::string& mark) {
    const MarkFile file{::open(mark.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
    if (file.fd < 0) return std::nullopt;
    // Getting the shared lock proves that nobody holds the exclusive one, and the lock goes again
    // with file on return. LOCK_NB makes a held mark fail at once instead of waiting for the
    // running copy to end.
    if (::flock(file.fd, LOCK_SH | LOCK_NB) == 0) return std::nullopt;
    std::string path(4096, '\0');
    const auto got = ::pread(file.fd, path.data(), path.size(), 0);
    // An empty string differs from none: a copy holds the mark but has no socket written down.
    path.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return path;
}

bool handOver(const std::string& path, const std::string& message) {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(path));
    if (!socket.waitForConnected(waitMilliseconds)) return false;
    socket.write(message.data(), static_cast<qint64>(message.size()));
    if (!socket.waitForBytesWritten(waitMilliseconds)) return false;
    // This tells the receiver that the message is complete. True means the bytes were written, not
    // that the other copy has acted on them.
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(waitMilliseconds);
    return true;
}

void takeMark(const std::string& mark) {
    auto& held = heldMark();
    if (held.fd >= 0) return;
    held.fd = ::open(mark.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    // The order matters: truncating before the lock is held could wipe the path a running copy
    // wrote. Clearing it afterwards removes the path of an earlier copy, so a start that looks
    // before the socket is ready finds nothing rather than a stale path.
    if (held.fd >= 0 && ::flock(held.fd, LOCK_EX | LOCK_NB) == 0 && ::ftruncate(held.fd, 0) == 0) return;
    std::cerr << "다른 실행이 찾을 표시(" << mark << ")를 남기지 못했어요: " << std::strerror(errno) << "\n";
    if (held.fd >= 0) ::close(std::exchange(held.fd, -1));
}

void writeDownSocket(const std::string& socket) {
    const int fd = heldMark().fd;
    if (fd < 0) return;
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, socket.data(), socket.size(), 0) != static_cast<ssize_t>(socket.size()))
        std::cerr << "연결 통로의 위치를 적어 두지 못했어요: " << std::strerror(errno) << "\n";
}

}  // namespace

std::optional<std::filesystem::path> meetingFolder(const std::filesystem::path& userRuntime,
                                                   const std::filesystem::path& temporary) {
    if (platform::privatesocket::isPrivateFolder(userRuntime)) return userRuntime;
    const std::string base = "kettlemoor-" + std::to_string(::getuid());
    const std::filesystem::path folder = temporary / base;
    // An existing folder is fine so far, as it may be from an earlier start; the check below
    // decides whether it can be used.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
    if (platform::privatesocket::isPrivateFolder(folder)) return folder;
    const auto own = privateFolder(temporary, base);
    std::cerr << folder.string() << "은(는) 이 사용자만 쓰는 폴더(이 사용자의 것, 권한 0700)가 아니어서 "
              << (own ? own->string() + "에서 다른 실행을 찾아요\n" : std::string("다른 실행을 찾지 않아요\n"));
    return own;
}

std::optional<Place> place(std::string_view suite) {
    const auto meeting = meetingFolder("/run/user/" + std::to_string(::getuid()), "/tmp");
    if (!meeting) return std::nullopt;
    // The zero bytes keep the parts apart, so that "ab" with "c" and "a" with "bc" give different
    // keys.
    const std::string key = displayName() + '\0' + settingsFolderKey() + '\0' + std::string(suite);
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray(key.data(), static_cast<qsizetype>(key.size())), QCryptographicHash::Sha256);
    // 24 hex digits of the digest keep the name at 35 characters, leaving most of the socket
    // address for the folder.
    const std::string name = "kettlemoor-" + digest.toHex().left(24).toStdString();
    const std::string base = (*meeting / name).string();
    return Place{.lock = base + ".lock", .mark = base + ".run", .socket = socketIn(*meeting, name)};
}

std::optional<int> handToRunningInstance(const Place& place, const std::vector<std::string>& arguments) {
    const auto socket = runningCopysSocket(place.mark);
    if (!socket) return std::nullopt;
    std::vector<std::string> candidates;
    for (const auto& argument : arguments) {
        // The running program has another working folder.
        const bool relative = !argument.empty() && argument.front() != '/' && argument.find(':') == std::string::npos;
        candidates.push_back(relative ? std::filesystem::absolute(argument).string() : argument);
    }
    std::string message(greeting);
    if (const auto file = AppDelegate::firstSetupFile(candidates)) message += '\0' + file->string();
    for (const auto& candidate : candidates) {
        if (AppDelegate::isProgramURL(candidate)) message += '\0' + candidate;
    }
    // An empty path is not tried. Failure returns 1 rather than none, because none would let the
    // caller start a second copy beside the one holding the mark.
    if (!socket->empty() && handOver(*socket, message)) return 0;
    std::cerr << "브램블윅이 이미 이 화면과 설정으로 실행 중이지만 "
              << (socket->empty() ? std::string("연결 통로를 열지 못해서") : *socket + "에 닿지 못해서")
              << " 이번 실행을 넘겨주지 못했어요. 두 번째로 켜지는 않아요.\n";
    return 1;
}

void listen(const Place& place, std::function<void(const std::vector<std::string>&)> open) {
    if (server()) return;
    takeMark(place.mark);
    auto local = std::make_unique<QLocalServer>();
    // Set before listen, since it decides the access rights the socket is created with.
    local->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = QString::fromStdString(place.socket);
    if (!local->listen(name)) {
        // A socket left by a program that ended without closing it: nobody answers there.
        QLocalSocket probe;
        probe.connectToServer(name);
        // Somebody answers, so their socket is left alone. This copy keeps its mark with no path
        // in it. The probe sends nothing, so the other side discards it for lack of a greeting.
        if (probe.waitForConnected(waitMilliseconds)) return;
        QLocalServer::removeServer(name);
        if (!local->listen(name)) {
            std::cerr << "다른 실행을 넘겨받을 연결 통로(" << place.socket
                      << ")를 열지 못했어요: " << local->errorString().toStdString() << "\n";
            return;
        }
    }
    // Written only once the socket listens, so a path found in the mark leads to a socket that was
    // opened.
    writeDownSocket(place.socket);
    QLocalServer* raw = local.get();
    QObject::connect(raw, &QLocalServer::newConnection, raw, [raw, open = std::move(open)] {
        // One signal may stand for several waiting connections, so take them until none is left.
        while (QLocalSocket* socket = raw->nextPendingConnection()) {
            if (fromThisUser(*socket)) {
                receive(socket, open);
            } else {
                socket->abort();
                socket->deleteLater();
            }
        }
    });
    // Only the owner changes: raw still points to the same object, and its connections go when it
    // is destroyed.
    server() = std::move(local);
}

void stopListening() {
    // The socket closes before the mark is released, so the copy that takes the mark next finds
    // the path free. Calling this twice does nothing more.
    server().reset();
    auto& held = heldMark();
    if (held.fd >= 0) ::close(std::exchange(held.fd, -1));
}

}  // namespace kettlemoor::SetupHandOff
