#include "Kettlemoor/App/SettingsFile/SetupHandOff.hpp"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "Kettlemoor/App/Shell/AppDelegate.hpp"
#include "Platform/Files.hpp"

namespace kettlemoor::SetupHandOff {
namespace {

constexpr int waitMilliseconds = 2000;
constexpr qsizetype maxMessageBytes = 64 * 1024;
// Opens every hand-over, so a connection that says nothing (a probe) is not taken for a start.
constexpr std::string_view greeting = "kettlemoor-start";

std::unique_ptr<QLocalServer>& server() {
    static std::unique_ptr<QLocalServer> instance;
    return instance;
}

// Only a process of this user may hand files over.
bool fromThisUser(const QLocalSocket& socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::getuid();
}

void receive(QLocalSocket* socket, const std::function<void(const std::vector<std::string>&)>& open) {
    auto message = std::make_shared<QByteArray>();
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, message] {
        message->append(socket->readAll());
        if (message->size() > maxMessageBytes) socket->abort();
    });
    QObject::connect(socket, &QLocalSocket::disconnected, socket, [socket, message, open] {
        message->append(socket->readAll());
        socket->deleteLater();
        if (message->size() > maxMessageBytes) return;
        const QList<QByteArray> parts = message->split('\0');
        if (parts.front().toStdString() != greeting) return;
        std::vector<std::string> files;
        for (qsizetype i = 1; i < parts.size(); ++i) {
            if (!parts[i].isEmpty()) files.push_back(parts[i].toStdString());
        }
        open(files);
    });
}

// The display the program shows on, without its screen number (":1.0" and ":1" are one display).
std::string displayName() {
    if (const char* x = std::getenv("DISPLAY"); x && *x) {
        std::string name = x;
        const auto colon = name.rfind(':');
        const auto dot = name.find('.', colon == std::string::npos ? 0 : colon);
        if (colon != std::string::npos && dot != std::string::npos) name.erase(dot);
        return name;
    }
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return wayland ? std::string("wayland:") + wayland : std::string();
}

// The settings folder, named also where it cannot be made (a read-only home, where the program
// still runs with its settings in memory).
std::string settingsFolderKey() {
    try {
        return platform::files::configFolder().string();
    } catch (const platform::files::FileError&) {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        const char* home = std::getenv("HOME");
        return std::string(config ? config : "") + '\0' + (home ? home : "");
    }
}

// Where the sockets go when the session names no runtime folder: "kettlemoor-<uid>" in the
// temporary folder, made 0700, and used only while it is a folder (not a link) of this user that
// nobody else may enter, since anyone can make names in /tmp first.
std::optional<std::filesystem::path> privateFolder() {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error || !base.is_absolute()) base = "/tmp";
    const auto folder = base / ("kettlemoor-" + std::to_string(::getuid()));
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid() ||
        (status.st_mode & 077) != 0) {
        std::cerr << folder.string() << "은(는) 이 사용자만 쓰는 폴더가 아니어서 다른 실행을 찾지 않아요\n";
        return std::nullopt;
    }
    return folder;
}

std::optional<std::filesystem::path> socketFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') return runtime;
    return privateFolder();
}

}  // namespace

std::optional<std::string> socketPath(std::string_view suite) {
    const auto folder = socketFolder();
    if (!folder) return std::nullopt;
    const std::string key = displayName() + '\0' + settingsFolderKey() + '\0' + std::string(suite);
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray(key.data(), static_cast<qsizetype>(key.size())), QCryptographicHash::Sha256);
    return (*folder / ("kettlemoor-" + digest.toHex().left(24).toStdString())).string();
}

bool handToRunningInstance(const std::string& path, const std::vector<std::string>& arguments) {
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

    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(path));
    if (!socket.waitForConnected(waitMilliseconds)) return false;
    socket.write(message.data(), static_cast<qint64>(message.size()));
    if (!socket.waitForBytesWritten(waitMilliseconds)) return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(waitMilliseconds);
    return true;
}

void listen(const std::string& path, std::function<void(const std::vector<std::string>&)> open) {
    if (server()) return;
    auto local = std::make_unique<QLocalServer>();
    local->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = QString::fromStdString(path);
    if (!local->listen(name)) {
        // A socket left by a program that ended without closing it: nobody answers there.
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(waitMilliseconds)) return;
        QLocalServer::removeServer(name);
        if (!local->listen(name)) return;
    }
    QLocalServer* raw = local.get();
    QObject::connect(raw, &QLocalServer::newConnection, raw, [raw, open = std::move(open)] {
        while (QLocalSocket* socket = raw->nextPendingConnection()) {
            if (fromThisUser(*socket)) {
                receive(socket, open);
            } else {
                socket->abort();
                socket->deleteLater();
            }
        }
    });
    server() = std::move(local);
}

void stopListening() { server().reset(); }

}  // namespace kettlemoor::SetupHandOff
